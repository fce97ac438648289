#pragma once
// What main-board merges need of the season event above the board: which event's stock they
// feed now, where the fed icons fly and the stock that each arriving icon adds to. The season
// event files its answer as the run's IEventStockLinks; with none, merges feed nothing.

#include <cstdint>

#include "game/data/GameRun.h"

namespace engine {
class Transform;
}

namespace game {

class IEventStockLinks {
public:
    virtual ~IEventStockLinks() = default;

    // The item group of the open, unlocked season event whose stock merges feed; 0 for none.
    virtual int32_t FeedingEventGroup() = 0;
    // Where the fed icons fly (the event's button), or nullptr.
    virtual engine::Transform* StockTarget() = 0;
    // One icon arrived: qty items of (group, value) join the event's stock.
    virtual void AddStockItem(int32_t group, int32_t value, int32_t qty) = 0;

    // The run's, or nullptr.
    static IEventStockLinks* Current() { return GameRun::FindCurrent<IEventStockLinks>(); }
};

} // namespace game
