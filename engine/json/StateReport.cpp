#include "engine/json/StateReport.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct Entry {
    uint64_t id;
    std::string name;
    StateReport::Section section;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

Subscription StateReport::Add(std::string name, Section section) {
    static uint64_t nextId = 1;
    uint64_t id = nextId++;
    Entries().push_back({id, std::move(name), std::move(section)});
    return Subscription([id] {
        auto& entries = Entries();
        std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
    });
}

nlohmann::ordered_json StateReport::Collect() {
    nlohmann::ordered_json report = nlohmann::ordered_json::object();
    // A copy, so that a section may add or end sections while it is asked.
    std::vector<Entry> entries = Entries();
    for (const Entry& entry : entries) {
        try {
            report[entry.name] = entry.section();
        } catch (const std::exception& e) {
            Log::Error("StateReport", "section {} failed: {}", entry.name, e.what());
            report[entry.name] = nullptr;
        }
    }
    return report;
}

} // namespace engine
