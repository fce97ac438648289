#pragma once
// Named sections of game state for the test driver's dump: what a player can read off the
// screen (the board's cells, the wallet), in a form a script can check without a window.
// Sections are added by the objects that own the state and end with the handle they get back.
// The sections belong to the running engine (a module of it), so nothing outlives its engine.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/event/Event.h"

namespace engine {

class StateReport : public EngineModule {
public:
    using Section = std::function<nlohmann::ordered_json()>;

    explicit StateReport(Engine&) {}

    // Adds a section under `name` to the running engine's report; it is reported until the
    // returned handle ends. A later section of the same name replaces the earlier one in the
    // report while both live. Without a running engine nothing is added.
    [[nodiscard]] static Subscription Add(std::string name, Section section);

    // Every live section of the running engine by name, in the order they were added. A
    // section that throws is logged and reported as null, so one broken reporter never hides
    // the others.
    static nlohmann::ordered_json Collect();

private:
    struct Entry {
        uint64_t id;
        std::string name;
        Section section;
    };
    // Shared with the handles, which may outlive the module.
    struct Entries {
        std::vector<Entry> list;
        uint64_t nextId = 1;
    };
    std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
};

} // namespace engine
