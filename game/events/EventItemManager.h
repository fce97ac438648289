#pragma once
// The main board's event box: the event-item rows and their triggers, and the stack of pending
// event items kept in the save record's contents section (bottom first, the last is the top).
// A generator that sits in the box at level 3 or more is an order origin at once, so customers
// may ask for its chain before it is placed.

#include <cstdint>
#include <vector>

#include "game/data/ContentsData.h"
#include "game/data/tables/EventItemData.h"

namespace game {

class OrderManager;

class EventItemManager {
public:
    // The level from which a boxed generator counts as an order origin.
    static constexpr int32_t kOriginValue = 3;

    // `orders` takes the boxed generators' origins (null: nobody does).
    explicit EventItemManager(const EventItemData& data, OrderManager* orders = nullptr);

    // The rows, in table order, and the first whose trigger matches (null when none does).
    const std::vector<EventItemProperty>& Props() const { return data_.properties; }
    const EventItemProperty* GetPropAtUserLv(int32_t level) const;
    const EventItemProperty* GetPropAtOrderNum(int32_t originGroup, int32_t orderNum) const;
    const EventItemProperty* GetPropAtBuildNum(int32_t buildNum) const;
    const EventItemProperty* GetPropAtAddItemGroup(int32_t itemGroup) const;
    // The extra spawn group of the last row (0 for an empty table).
    int32_t GetMaxAddItemGroupValue() const;

    // The saved stack, bottom first.
    static const std::vector<ContentsData::EventItem>& EventItems();
    // Adding puts the item on top, raises OnAddedEventItem and registers boxed generators;
    // popping takes the top ({0, 0} when the box is empty).
    void AddEventItem(int32_t group, int32_t value);
    ContentsData::EventItem PopEventItem();
    // The first item of the group from the bottom at level 3 or more, as the count from the
    // top (1 = the top item); -1 when there is none.
    int32_t HasEventItem(int32_t group) const;
    int32_t GetHighestValueOnEventBox(int32_t group) const;
    int32_t GetHighestValueCount(int32_t group, int32_t value) const;

    // Registers every boxed generator at level 3 or more as an order origin once the board
    // knows its items; before that (at start-up) the registration waits for the next call
    // that finds the board, which the game controller makes when the board is ready.
    void AddOrigin(int32_t group, int32_t value);
    // Registers the whole box now if the board is up (the start-up call).
    void RegisterBoxedOrigins();

private:
    void CheckOriginItem(int32_t group, int32_t value);

    const EventItemData& data_;
    OrderManager* orders_ = nullptr;
};

} // namespace game
