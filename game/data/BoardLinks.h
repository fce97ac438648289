#pragma once
// What the board reaches in subsystems built on top of it: the orders (the first open one
// steers a generator's spawns; a new generator opens its orders), the daily quests and the
// season pass that count what the player does, the event pass that marks new items, and the
// notification service's reminders of a generator's unlock and recharge. The run's wiring files
// the answering side as the run's IBoardLinks; with none, the board goes without them.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/time/DateTime.h"
#include "game/data/EventPassType.h"
#include "game/data/GameActionType.h"
#include "game/data/GameRun.h"

namespace game {

struct Order;
struct BoardItemProperty;

class IBoardLinks {
public:
    virtual ~IBoardLinks() = default;

    // Orders: the first shown order that cannot be delivered yet (or nullptr), and the
    // generator group that starts ordering, announced.
    virtual const Order* FirstOpenOrder() = 0;
    virtual void AddOrderOrigin(int32_t group) = 0;
    // The player made the top item of a chain: the order bar offers its one-time reward.
    virtual void OfferHighLevelReward(int32_t group, int32_t value) = 0;

    // Customer quests: the chain a generator spawns for the running quest this time (its
    // chance rolled), or none; and a finished quest item the player hands in, flying from
    // `from` (a screen point). True when a running quest counted it (the item then leaves the
    // board); false leaves it where it is.
    virtual std::optional<int32_t> CurrentCustomQuestGroup() { return std::nullopt; }
    virtual bool HandInQuestItem(const BoardItemProperty&, engine::Vec3) { return false; }

    // A low magic pot fed to its offer's points: the portal pack may open for that pot level.
    virtual void OfferPortalPack(int32_t potLevel) {}

    // Quest counters.
    virtual void SetDailyQuestProgress(GameActionType type, int32_t amount) = 0;
    virtual void AddSeasonPassQuestProgress(GameActionType type, int32_t amount) = 0;

    // Whether an event pass is active at `now`, and which.
    virtual bool TryGetActiveEventPass(EventPassType& type, engine::DateTime now) = 0;

    // Reminders, one per item name: a new one replaces the name's earlier one.
    virtual bool RemindersGranted() = 0;
    virtual void PushReminder(const std::string& id, const std::string& itemName,
                              int64_t seconds) = 0;
    virtual void ClearReminder(const std::string& itemName) = 0;
    virtual void ClearAllReminders() = 0;

    // The run's, or nullptr.
    static IBoardLinks* Current() { return GameRun::FindCurrent<IBoardLinks>(); }
};

} // namespace game
