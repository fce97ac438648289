/*
 * Keeps a list of named callbacks on the running engine and gathers their results into one JSON
 * object on request. Add appends an entry and returns a handle that removes it by id, so two
 * sections of the same name can end separately. Collect works on a copy of that list.
 */
#include "engine/json/StateReport.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

Subscription StateReport::Add(std::string name, Section section) {
    auto* engine = Engine::TryCurrent();
    if (engine == nullptr) {
        return {};
    }
    auto entries = engine->Module<StateReport>().entries_;
    uint64_t id = entries->nextId++;
    entries->list.push_back({id, std::move(name), std::move(section)});
    std::weak_ptr<Entries> weak = entries;
    return Subscription([weak, id] {
        if (auto held = weak.lock()) {
            std::erase_if(held->list, [id](const Entry& e) { return e.id == id; });
        }
    });
}

nlohmann::ordered_json StateReport::Collect() {
    nlohmann::ordered_json report = nlohmann::ordered_json::object();
    auto* engine = Engine::TryCurrent();
    if (engine == nullptr) {
        return report;
    }
    // A copy, so that a section may add or end sections while it is asked.
    std::vector<Entry> entries = engine->Module<StateReport>().entries_->list;
    for (const Entry& entry : entries) {
        try {
            report[entry.name] = entry.section();
        } catch (const std::exception& e) {
            Log::Error("StateReport", "section {} failed: {}", entry.name, e.what());
            // Null also overwrites a value that an earlier section of the same name put here.
            report[entry.name] = nullptr;
        }
    }
    return report;
}

} // namespace engine
