#pragma once
// The reading side of a record's Describe(visitor): a member present in the text is read into
// its field; an absent member leaves the field as constructed; other members are ignored.

#include <string_view>

#include "engine/json/JsonReadContext.h"
#include "engine/json/JsonTypes.h"

namespace engine {

class JsonReader {
public:
    JsonReader(const Json& object, JsonReadContext& ctx) : object_(object), ctx_(ctx) {}
    static constexpr bool reading = true;

    template <class T>
    void Field(std::string_view name, T& value) {
        auto it = object_.find(name);
        if (it == object_.end()) {
            return;
        }
        auto scope = ctx_.Member(name);
        JsonCodec<T>::Read(*it, value, ctx_);
    }
    template <class F>
    void Computed(std::string_view, F&&) {}

private:
    const Json& object_;
    JsonReadContext& ctx_;
};

} // namespace engine
