#pragma once
// The stock of one season event: its items waiting to be thrown onto the event board, counted
// by level in the order they first came. The next item is the last entry with a positive count.
// It is kept in the save record's board section under the theme's name; an older form under
// the same key in the persistent store is moved over once.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/event/Event.h"

namespace game {

class EventBoardItemDisplay {
public:
    struct EventItemKey {
        int32_t Group = 0;
        int32_t Value = 0;
        friend bool operator==(const EventItemKey&, const EventItemKey&) = default;
    };
    using Entry = std::pair<EventItemKey, int32_t>;

    // `contentsGroup` is the theme's value, also the group of its items.
    explicit EventBoardItemDisplay(int32_t contentsGroup);

    // Loads once; later calls do nothing.
    void InitializeDisplay();
    bool IsLoaded() const { return isLoad_; }

    // Adds qty of an item of the event's own group (others are ignored), then saves.
    void SetEventItem(int32_t itemGroup, int32_t itemValue, int32_t qty);
    // The next item to throw, or none when the stock is empty.
    std::optional<EventItemKey> GetEventItem() const;
    // Takes one of the next item, then saves.
    void ConsumeItem();
    void CreateEventItem(int32_t itemGroup, int32_t itemValue, int32_t qty);
    // Empties the stock and forgets its saved forms.
    void ResetData();

    const std::vector<Entry>& EventItems() const { return eventItems_; }
    int32_t ContentsGroup() const { return contentsGroup_; }
    int32_t Total() const;
    const std::string& SaveKey() const { return eventKey_; }

    // Raised with the total count whenever the stock changes or is shown.
    engine::Event<int32_t> OnValentineUpdateQuantity{"EventBoardItemDisplay.OnUpdateQuantity"};

private:
    void LoadData();
    void Save();

    int32_t contentsGroup_;
    std::string eventKey_;
    std::vector<Entry> eventItems_;
    bool isLoad_ = false;
};

} // namespace game
