#pragma once
// The backend's realtime database: a JSON tree reached by slash-separated paths, with one-time
// reads, writes, partial updates, removals and listeners. Access rules decide what the game may
// touch: only what lies under the signed-in player's id (and the records this installation
// created), never the fields an operator or a partner writes. A write whose value holds a key
// that a path could not hold, text that is not UTF-8, or nesting deeper than the JSON reader
// takes is refused as a whole with "invalid_value".

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/event/Event.h"

namespace engine {

using DatabaseValue = nlohmann::ordered_json;

// The answer to a request: ok with the value (null when nothing is there), or an error.
struct DatabaseResult {
    bool ok = false;
    std::string error; // "permission_denied", "invalid_path", "invalid_value", "disconnected",
                       // "write_failed"
    DatabaseValue value;
    bool exists() const { return ok && !value.is_null(); }
};

class IRealtimeDatabase {
public:
    virtual ~IRealtimeDatabase() = default;
    using Answer = std::function<void(const DatabaseResult&)>;

    // Each request answers once, on a later frame.
    virtual void Get(const std::string& path, Answer answer) = 0;
    virtual void Set(const std::string& path, const DatabaseValue& value, Answer answer) = 0;
    // Writes the given children of the path and leaves the others.
    virtual void Update(const std::string& path, const DatabaseValue& children, Answer answer) = 0;
    virtual void Remove(const std::string& path, Answer answer) = 0;
    // The value now (on a later frame) and after every change, until the subscription ends.
    [[nodiscard]] virtual Subscription Listen(const std::string& path, Answer onValue) = 0;

    // Written in place of a value, the database puts its own time (milliseconds since 1970).
    static DatabaseValue ServerTimestamp() { return DatabaseValue{{".sv", "timestamp"}}; }
};

} // namespace engine
