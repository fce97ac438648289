#pragma once
// The main board's event box: the event-item rows and their triggers, and the pending event
// items kept in the save record's contents section.

#include <cstdint>
#include <vector>

#include "game/data/tables/EventItemData.h"

namespace game {

class EventItemManager {
public:
    explicit EventItemManager(const EventItemData& data) : data_(data) {}

    // The rows, in table order, and the first whose trigger matches (null when none does).
    const std::vector<EventItemProperty>& Props() const { return data_.properties; }
    const EventItemProperty* GetPropAtUserLv(int32_t level) const;
    const EventItemProperty* GetPropAtOrderNum(int32_t originGroup, int32_t orderNum) const;
    const EventItemProperty* GetPropAtBuildNum(int32_t buildNum) const;

    // The box: adding records the item and raises OnAddedEventItem; the queries read what is
    // pending.
    void AddEventItem(int32_t group, int32_t value);
    int32_t GetHighestValueOnEventBox(int32_t group) const;
    int32_t GetHighestValueCount(int32_t group, int32_t value) const;

private:
    const EventItemData& data_;
};

} // namespace game
