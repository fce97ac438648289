#pragma once
// Named sections of game state for the test driver's dump: what a player can read off the
// screen (the board's cells, the wallet), in a form a script can check without a window.
// Sections are added by the objects that own the state and end with the handle they get back.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/event/Event.h"

namespace engine {

class StateReport {
public:
    using Section = std::function<nlohmann::ordered_json()>;

    // Adds a section under `name`; it is reported until the returned handle ends. A later
    // section of the same name replaces the earlier one in the report while both live.
    [[nodiscard]] static Subscription Add(std::string name, Section section);

    // Every live section by name, in the order they were added. A section that throws is
    // logged and reported as null, so one broken reporter never hides the others.
    static nlohmann::ordered_json Collect();
};

} // namespace engine
