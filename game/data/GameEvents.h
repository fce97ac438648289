#pragma once
// The hub through which subsystems tell each other what happened in the game. Each event is
// reached as GameEvents::OnMerged() and so on; the events themselves belong to the running
// engine, so every run and every test starts with no handlers. Handlers run synchronously in
// subscription order; one that throws is logged and the handlers after it still run.

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/event/Event.h"
#include "engine/time/TimeSpan.h"
#include "game/data/EventPassType.h"
#include "game/data/GameActionType.h"
#include "game/data/GameMode.h"
#include "game/data/GameRun.h"

namespace engine {
class Transform;
} // namespace engine

namespace game {

struct BoardItemProperty;
class BoardItemBehaviour;
struct Order;
struct SavedItemInfo;
class SeasonPassQuest;

// Declares the event `name` with its payload and its static accessor.
#define QUILLORY_GAME_EVENT(name, ...)                                                             \
public:                                                                                            \
    static engine::Event<__VA_ARGS__>& name() {                                                    \
        return Hub().name##_;                                                                      \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    engine::Event<__VA_ARGS__> name##_{#name};

class GameEvents {
public:
    // The board
    QUILLORY_GAME_EVENT(OnGenerateBoardItem, const BoardItemProperty&)
    QUILLORY_GAME_EVENT(OnMovedBoardItem, BoardItemBehaviour&)
    QUILLORY_GAME_EVENT(OnRemovedBoardItem)
    QUILLORY_GAME_EVENT(OnBubbleOrderReCheck, const BoardItemProperty&)
    // Orders (origin groups)
    QUILLORY_GAME_EVENT(OnNewOrderAppear, int32_t)
    // A merge, with the merged item's group
    QUILLORY_GAME_EVENT(OnMerged, int32_t)
    // Origin group, spawned group
    QUILLORY_GAME_EVENT(OnAddedEventSpawn, int32_t, int32_t)
    QUILLORY_GAME_EVENT(OnOrderStart, const Order&)
    QUILLORY_GAME_EVENT(OnOrderComplete, const Order&)
    QUILLORY_GAME_EVENT(OnFixedOrderComplete, int32_t)
    QUILLORY_GAME_EVENT(OnAddedOrderOrigin, int32_t)
    // Level and wallet: the new level, whether a level-up can be taken, the amounts now held
    QUILLORY_GAME_EVENT(OnUserLevelUp, int32_t)
    QUILLORY_GAME_EVENT(OnLevelUpAvailable, bool)
    QUILLORY_GAME_EVENT(OnChangedGold, int64_t)
    QUILLORY_GAME_EVENT(OnChangedDia, int64_t)
    QUILLORY_GAME_EVENT(OnChangedEnergy, int64_t)
    // Inventory: item count, capacity
    QUILLORY_GAME_EVENT(OnChangedInventory, int32_t, int32_t)
    QUILLORY_GAME_EVENT(OnAddedEventItem)
    QUILLORY_GAME_EVENT(OnCompleteDailyQuest)
    QUILLORY_GAME_EVENT(OnCompletePossibleDailyQuest)
    // The build id
    QUILLORY_GAME_EVENT(OnAddedOutGameBuild, int32_t)
    // A decoration was bought and placed: its floor's id and its index on the floor.
    QUILLORY_GAME_EVENT(OnDecoPurchased, int32_t, int32_t)
    QUILLORY_GAME_EVENT(OnNextDay)
    QUILLORY_GAME_EVENT(OnChangedPowerMode, bool)
    QUILLORY_GAME_EVENT(OnChangedPass)
    QUILLORY_GAME_EVENT(OnChangedCollectionSet)
    // Character ids
    QUILLORY_GAME_EVENT(OnAddedCustomerQuest, int32_t)
    QUILLORY_GAME_EVENT(OnRemovedCustomerQuest, int32_t)
    QUILLORY_GAME_EVENT(OnGppPopup)
    QUILLORY_GAME_EVENT(OnRewardAvailable)
    QUILLORY_GAME_EVENT(OnRemainingTimeChanged, engine::TimeSpan)
    QUILLORY_GAME_EVENT(OnUpdateQuest, GameActionType)
    // The hired manager's view
    QUILLORY_GAME_EVENT(OnHireManager, engine::Transform&)
    QUILLORY_GAME_EVENT(OnSwitchInOut, GameMode)
    QUILLORY_GAME_EVENT(SelectItem)
    QUILLORY_GAME_EVENT(OnPurchase, const SavedItemInfo&)
    QUILLORY_GAME_EVENT(OnRefresh)
    // Start point, group, value, icon count, delay, speed
    QUILLORY_GAME_EVENT(OnFadeIn, engine::Vec3, int32_t, int32_t, int32_t, float, float)
    QUILLORY_GAME_EVENT(OnHideOutGame, bool)
    QUILLORY_GAME_EVENT(OnPlayAutoCat)
    QUILLORY_GAME_EVENT(OnCompleteInitGame)
    QUILLORY_GAME_EVENT(OnOrderCellUpdate)
    QUILLORY_GAME_EVENT(OnGetBoardItem, BoardItemBehaviour&)
    QUILLORY_GAME_EVENT(OnChangeOutMetaReward)
    QUILLORY_GAME_EVENT(OnInAppPurchased, GameMode)
    // Passes
    QUILLORY_GAME_EVENT(OnEventPassLevelUp)
    QUILLORY_GAME_EVENT(OnEventPassActivate)
    QUILLORY_GAME_EVENT(OnEventPassDeActivate, EventPassType)
    // The selected event-board item's value, or -1
    QUILLORY_GAME_EVENT(OnEventBoardSelected, int32_t)
    QUILLORY_GAME_EVENT(OnSeasonPassStart)
    QUILLORY_GAME_EVENT(OnSeasonPassReset)
    QUILLORY_GAME_EVENT(OnUpdateSeasonPassQuest, GameActionType)
    // Whether the quest reached its goal, and the quest (null when the season-pass screen closes)
    QUILLORY_GAME_EVENT(OnSeasonPassProgress, bool, SeasonPassQuest*)
    QUILLORY_GAME_EVENT(OnUpdateOrderListCell)

private:
    static GameEvents& Hub() { return GameRun::Current().Get<GameEvents>(); }
};

#undef QUILLORY_GAME_EVENT

} // namespace game
