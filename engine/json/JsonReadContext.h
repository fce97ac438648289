#pragma once
// What a read carries along: where in the document it is (for error messages such as
// "Asset.Energy: expected an integer, got string") and the entries it had to skip.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonTypes.h"

namespace engine {

// Thrown inside a read and turned into a JsonStatus at the boundary; callers never see it.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonReadContext {
public:
    // Path bookkeeping: a member name or an array index entered and left again.
    class Scope {
    public:
        Scope(JsonReadContext& ctx, std::string step) : ctx_(ctx) {
            ctx_.path_.push_back(std::move(step));
        }
        ~Scope() { ctx_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        JsonReadContext& ctx_;
    };
    Scope Member(std::string_view name) { return Scope(*this, std::string(name)); }
    Scope Index(size_t index) { return Scope(*this, "[" + std::to_string(index) + "]"); }

    // The dotted path of the value being read ("" at the root).
    std::string Path() const;

    // Ends the read: the document does not fit the type.
    [[noreturn]] void Fail(std::string_view what) const;
    // Fails with "expected <what>, got <the value's JSON type>".
    [[noreturn]] void Expected(std::string_view what, const Json& got) const;
    // Notes an entry that was skipped; the read goes on. Logged once the read ends.
    void Skip(std::string_view what);
    const std::vector<std::string>& skipped() const { return skipped_; }

private:
    std::vector<std::string> path_;
    std::vector<std::string> skipped_;
};

} // namespace engine
