#pragma once
// The writing side of a record's Describe(visitor): each field becomes one member, in the
// order Describe lists them.

#include <string_view>
#include <utility>

#include "engine/json/JsonTypes.h"

namespace engine {

class JsonWriter {
public:
    explicit JsonWriter(Json& object) : object_(object) {}
    // For the few records that read in another order than they write.
    static constexpr bool reading = false;

    // A field that is written and read back.
    template <class T>
    void Field(std::string_view name, const T& value) {
        AppendMember(object_, std::string(name), JsonCodec<T>::Write(value));
    }
    // A value computed from the record: written for other readers, ignored when reading.
    template <class F>
    void Computed(std::string_view name, F&& compute) {
        auto value = std::forward<F>(compute)();
        AppendMember(object_, std::string(name), JsonCodec<decltype(value)>::Write(value));
    }

private:
    Json& object_;
};

} // namespace engine
