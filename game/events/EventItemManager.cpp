/*
 * Keeps the box of pending event items as a stack in the save record and answers lookups on the
 * event-item table. Adding pushes to the back of the vector and popping takes from the back, while
 * the searches count within the same vector. Each added item of level 3 or more triggers a pass
 * over the whole box that hands its generators to the order manager. That pass does nothing until
 * the board is initialized, so it has to be run again once the board is up.
 */
#include "game/events/EventItemManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "game/board/BoardController.h"
#include "game/board/BoardManager.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameEvents.h"
#include "game/data/UserAPI.h"
#include "game/orders/OrderManager.h"

namespace game {

namespace {

constexpr const char* kSource = "EventItemManager";

// The result points into the table's own vector, so it is valid only as long as the rows stay in
// place.
template <class Match>
const EventItemProperty* FirstRow(const std::vector<EventItemProperty>& rows, Match match) {
    auto it = std::find_if(rows.begin(), rows.end(), match);
    return it == rows.end() ? nullptr : &*it;
}

} // namespace

// Covers a board that is already up; otherwise this call returns without effect.
EventItemManager::EventItemManager(const EventItemData& data, OrderManager* orders)
    : data_(data), orders_(orders) {
    RegisterBoxedOrigins();
}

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

const EventItemProperty* EventItemManager::GetPropAtAddItemGroup(int32_t itemGroup) const {
    return FirstRow(Props(), [itemGroup](const auto& r) { return r.addItemGroup == itemGroup; });
}

// Takes the last row, not a computed maximum, so it relies on the table being sorted by this
// column: 3, 7, 5 would give 5.
int32_t EventItemManager::GetMaxAddItemGroupValue() const {
    return Props().empty() ? 0 : Props().back().addItemGroup;
}

const std::vector<ContentsData::EventItem>& EventItemManager::EventItems() {
    return UserAPI::GetContentsData().EventItems;
}

// The item is in the box before the event is raised, so listeners already see it. The change is
// made in memory; no save is requested here.
void EventItemManager::AddEventItem(int32_t group, int32_t value) {
    UserAPI::GetContentsData().EventItems.push_back({group, value});
    GameEvents::OnAddedEventItem().Raise();
    AddOrigin(group, value);
}

ContentsData::EventItem EventItemManager::PopEventItem() {
    auto& items = UserAPI::GetContentsData().EventItems;
    if (items.empty()) {
        return {};
    }
    auto top = items.back();
    items.pop_back();
    return top;
}

// The result is the number of pops that brings the item out. With four items and a match at index
// 1 it is 4 - 1 = 3; if index 3 matches too, the deeper one still wins.
int32_t EventItemManager::HasEventItem(int32_t group) const {
    const auto& items = EventItems();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].group == group && items[i].value >= kOriginValue) {
            return static_cast<int32_t>(items.size() - i);
        }
    }
    return -1;
}

// Gives 0 when the group is not in the box. Passing the result to GetHighestValueCount tells how
// many items share that top level.
int32_t EventItemManager::GetHighestValueOnEventBox(int32_t group) const {
    int32_t highest = 0;
    for (const auto& item : EventItems()) {
        if (item.group == group) {
            highest = std::max(highest, item.value);
        }
    }
    return highest;
}

int32_t EventItemManager::GetHighestValueCount(int32_t group, int32_t value) const {
    const auto& items = EventItems();
    return static_cast<int32_t>(std::count_if(items.begin(), items.end(), [&](const auto& i) {
        return i.group == group && i.value == value;
    }));
}

// An item below level 3 cannot add an origin, so the pass is skipped. Otherwise the whole box is
// gone through, which also picks up items added before the board was ready; the same group may
// thus be registered repeatedly.
void EventItemManager::AddOrigin(int32_t, int32_t value) {
    if (value < kOriginValue) {
        return;
    }
    RegisterBoxedOrigins();
}

void EventItemManager::RegisterBoxedOrigins() {
    // Whether an item is a generator is known only from the board's item table, hence the wait for
    // an initialized board.
    if (auto* board = BoardController::Current();
        !UserAPI::IsLoaded() || board == nullptr || !board->IsInitialized()) {
        return;
    }
    // A copy: a registration may put new orders on the bar, which may push event items.
    auto items = EventItems();
    for (const auto& item : items) {
        if (item.value >= kOriginValue) {
            CheckOriginItem(item.group, item.value);
        }
    }
}

// Items without a row and items that are not generators are passed over silently. Exceptions are
// caught per item, so one failed registration does not stop the rest of the box.
void EventItemManager::CheckOriginItem(int32_t group, int32_t value) {
    try {
        auto* board = BoardController::Current();
        const auto* prop =
            board && board->IsInitialized() ? board->Mgr().GetItemProp(group, value) : nullptr;
        if (prop == nullptr || prop->mergeItemType != MergeItemType::Origin) {
            return;
        }
        if (orders_ == nullptr) {
            engine::Log::Warn(kSource, "GameContents Instance Order is Null");
            return;
        }
        orders_->AddOrderOrigin(group, true);
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "CheckOriginItemLater : {}\n", e.what());
        ExceptionLogger::LogException(e);
    }
}

} // namespace game
