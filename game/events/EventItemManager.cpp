#include "game/events/EventItemManager.h"

#include <algorithm>

#include "game/data/GameEvents.h"
#include "game/data/UserAPI.h"

namespace game {

namespace {

template <class Match>
const EventItemProperty* FirstRow(const std::vector<EventItemProperty>& rows, Match match) {
    auto it = std::find_if(rows.begin(), rows.end(), match);
    return it == rows.end() ? nullptr : &*it;
}

} // namespace

const EventItemProperty* EventItemManager::GetPropAtUserLv(int32_t level) const {
    return FirstRow(Props(), [level](const auto& r) { return r.triggerUserLv == level; });
}

const EventItemProperty* EventItemManager::GetPropAtOrderNum(int32_t originGroup,
                                                             int32_t orderNum) const {
    return FirstRow(Props(), [originGroup, orderNum](const auto& r) {
        return r.triggerOriginGroup == originGroup && r.triggerOrderNum == orderNum;
    });
}

const EventItemProperty* EventItemManager::GetPropAtBuildNum(int32_t buildNum) const {
    return FirstRow(Props(), [buildNum](const auto& r) { return r.triggerBuildNum == buildNum; });
}

void EventItemManager::AddEventItem(int32_t group, int32_t value) {
    UserAPI::GetContentsData().EventItems.push_back({group, value});
    GameEvents::OnAddedEventItem().Raise();
}

int32_t EventItemManager::GetHighestValueOnEventBox(int32_t group) const {
    int32_t highest = 0;
    for (const auto& item : UserAPI::GetContentsData().EventItems) {
        if (item.group == group) {
            highest = std::max(highest, item.value);
        }
    }
    return highest;
}

int32_t EventItemManager::GetHighestValueCount(int32_t group, int32_t value) const {
    const auto& items = UserAPI::GetContentsData().EventItems;
    return static_cast<int32_t>(std::count_if(items.begin(), items.end(), [&](const auto& i) {
        return i.group == group && i.value == value;
    }));
}

} // namespace game
