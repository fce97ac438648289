#pragma once
// The rules of a magic pot: which items it takes, the points they are worth, its gauge of 48
// points kept in the save under the pot's id, and the spawn that throws out a new item (a tool
// or a reward box picked from the pot's row and level) when a feed would fill the gauge. The
// consume and spawn animations run on the pot's item; the screens' input stays locked while the
// pot spawns and is released when the last spawn ends, however it ends.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/event/Event.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "game/data/MergeItemType.h"

namespace game {

class BoardController;
class BoardItemBehaviour;
class BoardMagicPotItemBehaviour;

class BoardMagicPot {
public:
    static constexpr int32_t kMaxPoint = 48;
    // A feed of a pot at most this level that brings it to the points below offers the portal pack.
    static constexpr int32_t kPortalOfferLevel = 2;
    static constexpr int32_t kPortalOfferPoint = 35;
    static constexpr float kThrowRise = 0.3f;
    static constexpr float kSpawnSpeed = 9;

    BoardMagicPot(BoardMagicPotItemBehaviour& item, MergeItemType mergeItemType, int64_t originId);
    ~BoardMagicPot();
    BoardMagicPot(const BoardMagicPot&) = delete;
    BoardMagicPot& operator=(const BoardMagicPot&) = delete;

    // The save's key of a pot's points, and the older store's key read once at set-up.
    static std::string PointKey(int64_t originId);
    static std::string PreviousPointKey(int64_t originId);

    int32_t CurrentPoint() const { return currentPoint_; }
    int32_t MaxPoint() const { return kMaxPoint; }
    bool IsSpawning() const { return isSpawning_; }

    // Whether the pot takes the item: no currencies, tools, pots, event or season items, no
    // self-destroying generator and never the player's last generator at its chain's top.
    bool IsPotMergeable(const BoardItemBehaviour& item) const;
    // What the item is worth: its value, twice that for a generator.
    static int32_t PointsOf(const BoardItemBehaviour& item);
    // Feeds the item: it leaves its cell and its points go into the gauge, through a spawn when
    // they fill it.
    void HandleCastingPot(BoardItemBehaviour& targetItem);
    // Adds points, wrapping once past the maximum, and saves them.
    void AddPoint(int32_t value);
    // The pot's reaction to a feed that stays below the maximum.
    void ConsumeItem();
    // Throws out one item; `onSuccess` runs at the end in every case, told whether an item came
    // out (a spawn cancelled by a newer one places none).
    engine::Task<> SpawnItem(std::function<void(bool spawned)> onSuccess);
    engine::Task<> SpawnAnimation(engine::CancellationToken token);
    engine::Task<> ConsumeAnimation(engine::CancellationToken token);
    // The (group, value) the next spawn throws out, from the pot's row and level.
    std::pair<int32_t, int32_t> PickSpawn() const;

    // Raised after every change of the points.
    engine::Event<> OnAdded{"BoardMagicPot.OnAdded"};

private:
    bool IsMergeableOrigin(const BoardItemBehaviour& item) const;
    void ResetLook();

    BoardMagicPotItemBehaviour& item_;
    BoardController* ctr_;
    MergeItemType mergeItemType_;
    int64_t originId_;
    int32_t currentPoint_ = 0;
    bool isSpawning_ = false;
    engine::CancellationTokenSource spawnCts_;
    engine::CancellationTokenSource consumeCts_;
    // Counts the spawns begun, so only the newest one settles the pot and the input lock; the
    // count outlives the pot for a spawn ended by the pot's removal.
    std::shared_ptr<uint64_t> spawnRun_ = std::make_shared<uint64_t>(0);
};

} // namespace game
