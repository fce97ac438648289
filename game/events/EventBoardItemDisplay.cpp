/*
 * Keeps an ordered list of item levels with their counts and mirrors it into the save record.
 * InitializeDisplay must come before any change: a later load clears the list, and an early save
 * would overwrite the stored stock. A throw reads the next item with GetEventItem and takes it
 * with ConsumeItem; both search from the end, so they agree as long as nothing changes the list in
 * between.
 */
#include "game/events/EventBoardItemDisplay.h"

#include <algorithm>
#include <numeric>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/EnumNames.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/ContentsType.h"
#include "game/data/UserAPI.h"

namespace game {

namespace {

constexpr const char* kSource = "EventBoardItemDisplay";

} // namespace

// The enum's name is the key in both stores, so renaming a theme's constant would lose sight of
// its saved stock.
EventBoardItemDisplay::EventBoardItemDisplay(int32_t contentsGroup)
    : contentsGroup_(contentsGroup),
      eventKey_(engine::EnumToString(static_cast<ContentsType>(contentsGroup))) {}

void EventBoardItemDisplay::InitializeDisplay() {
    if (isLoad_) {
        return;
    }
    LoadData();
}

// The older form is read only when the save record has no entries for this event. The flag is set
// first, so a listener that calls InitializeDisplay during the final raise does not start a second
// load.
void EventBoardItemDisplay::LoadData() {
    isLoad_ = true;
    eventItems_.clear();
    auto& saved = UserAPI::GetBoardData().eventBoardSpawnItems;
    if (auto it = saved.find(eventKey_); it != saved.end() && !it->second.empty()) {
        for (const auto& entry : it->second) {
            eventItems_.push_back({{entry.group, entry.value}, entry.quantity});
        }
    } else if (auto old = engine::PlayerPrefs::GetString(eventKey_); !old.empty()) {
        // The older form: {"Items": [{"Group", "Value", "Quantity"}]}.
        auto json = nlohmann::json::parse(old, nullptr, false);
        // Parsing runs without exceptions and marks bad text as discarded. Such text stays in the
        // store, and the stock starts empty.
        if (json.is_discarded() || !json.is_object() || !json.contains("Items") ||
            !json["Items"].is_array()) {
            engine::Log::Error(kSource, "the stored stock of {} cannot be read: {}", eventKey_,
                               old.substr(0, 80));
        } else {
            for (const auto& item : json["Items"]) {
                eventItems_.push_back(
                    {{item.value("Group", 0), item.value("Value", 0)}, item.value("Quantity", 0)});
            }
            // The stock is put in the new record before the old key goes. If the key stayed, a
            // stock used up later would leave an empty list, and the next load would bring the old
            // items back.
            Save();
            engine::PlayerPrefs::DeleteKey(eventKey_);
            engine::PlayerPrefs::Save();
        }
    }
    OnValentineUpdateQuantity.Raise(Total());
}

// Writes the whole list in its order, which decides the next item. An empty key writes nothing.
void EventBoardItemDisplay::Save() {
    if (eventKey_.empty()) {
        return;
    }
    std::vector<BoardData::EventBoardItemEntry> list;
    for (const auto& [key, qty] : eventItems_) {
        list.push_back({key.Group, key.Value, qty});
    }
    UserAPI::GetBoardData().eventBoardSpawnItems.insert_or_assign(eventKey_, std::move(list));
}

int32_t EventBoardItemDisplay::Total() const {
    return std::accumulate(eventItems_.begin(), eventItems_.end(), 0,
                           [](int32_t sum, const Entry& e) { return sum + e.second; });
}

// Adds to the count in place, so a known level keeps its turn while a new one goes last and
// becomes next. Adding 2 of level 1 to {1: 2, 3: 1} gives {1: 4, 3: 1}, and level 3 is still next.
void EventBoardItemDisplay::SetEventItem(int32_t itemGroup, int32_t itemValue, int32_t qty) {
    if (itemGroup != contentsGroup_ || qty <= 0) {
        return;
    }
    auto it = std::find_if(eventItems_.begin(), eventItems_.end(),
                           [&](const Entry& e) { return e.first.Value == itemValue; });
    if (it == eventItems_.end()) {
        eventItems_.push_back({{itemGroup, itemValue}, qty});
    } else {
        it->second += qty;
    }
    Save();
    OnValentineUpdateQuantity.Raise(Total());
}

std::optional<EventBoardItemDisplay::EventItemKey> EventBoardItemDisplay::GetEventItem() const {
    for (auto it = eventItems_.rbegin(); it != eventItems_.rend(); ++it) {
        if (it->second > 0) {
            return EventItemKey{contentsGroup_, it->first.Value};
        }
    }
    return std::nullopt;
}

void EventBoardItemDisplay::ConsumeItem() {
    for (auto it = eventItems_.rbegin(); it != eventItems_.rend(); ++it) {
        if (it->second > 0) {
            if (--it->second <= 0) {
                // A reverse iterator's base lies one element further on, so it is advanced first
                // to erase this very entry. The erase invalidates the iterator, hence the return
                // without another loop step.
                eventItems_.erase(std::next(it).base());
            }
            Save();
            OnValentineUpdateQuantity.Raise(Total());
            return;
        }
    }
}

// Sets the count instead of adding, and takes any group or quantity. It neither saves nor raises
// the event; the entry reaches the record with the next call that saves.
void EventBoardItemDisplay::CreateEventItem(int32_t itemGroup, int32_t itemValue, int32_t qty) {
    EventItemKey key{itemGroup, itemValue};
    auto it = std::find_if(eventItems_.begin(), eventItems_.end(),
                           [&](const Entry& e) { return e.first == key; });
    if (it == eventItems_.end()) {
        eventItems_.push_back({key, qty});
    } else {
        it->second = qty;
    }
}

// The loaded flag stays set, so InitializeDisplay does not read the stores again after a reset.
void EventBoardItemDisplay::ResetData() {
    eventItems_.clear();
    UserAPI::GetBoardData().eventBoardSpawnItems.erase(eventKey_);
    if (!eventKey_.empty()) {
        engine::PlayerPrefs::DeleteKey(eventKey_);
        engine::PlayerPrefs::Save();
    }
    OnValentineUpdateQuantity.Raise(0);
}

} // namespace game
