#pragma once
// One cell of the board grid: at most one item, a level lock with its badge, a booking flag
// for an item reserved elsewhere, its four neighbours, and the moves that bring an item onto
// it (appear, throw on an arc, pin after a drop). Every change of its item is written to the
// cell's save record.

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class BoardController;
class BoardItemBehaviour;

class BoardCellBehaviour : public engine::Component {
public:
    // The side of a cell's overlap area in its own units, the tag dragged items look for, and
    // the speeds (units per second) of an item pinned back fast or slow.
    static constexpr float COLLIDE_SIZE = 0.09f;
    static constexpr const char* kTag = "boardCell";
    static constexpr float kPinFast = 23;
    static constexpr float kPinSlow = 11;

    struct NearbyCell {
        engine::Ref<BoardCellBehaviour> left;
        engine::Ref<BoardCellBehaviour> right;
        engine::Ref<BoardCellBehaviour> top;
        engine::Ref<BoardCellBehaviour> bottom;
    };

    // Where it sits; set once.
    int32_t X() const { return x_; }
    int32_t Y() const { return y_; }
    void SetPos(int32_t x, int32_t y);
    void SetNearby(NearbyCell nearby) { Nearby = std::move(nearby); }

    // Its item
    BoardItemBehaviour* Item() const { return item_.get(); }
    bool IsEmpty() const { return item_.get() == nullptr; }
    bool HasMergeableItem() const;
    bool HasDraggableItem() const;

    // Placing and removing items. Saving writes the cell's record.
    void SetItem(BoardItemBehaviour* item, bool isSave);
    void GenerateItem(BoardItemBehaviour* item, bool tween, bool isSave);
    void ThrowItem(BoardItemBehaviour* item, engine::Vec3 startWorldPos, float curveRange,
                   int order);
    void PinItem(BoardItemBehaviour* item, bool fastSpd, const std::function<void()>& onFinish);
    void ReleaseItem();
    void RemoveItem();
    // An empty, unlocked neighbour: right or top first (by a coin flip), then bottom, then left.
    BoardCellBehaviour* SearchNearestEmptyCell() const;

    // Locks
    void SetLock(bool value, bool load, int32_t unlockLevel);
    void SetAddedBoardLock(bool value);
    void ShowUnlockEffect();

    // Looks
    void ClearBox();
    void CheckOrderItem();
    void VisibleHighlight(bool value);
    void VisibleMergeEffect(bool visible);
    void SetCellType(int idx);

    bool IsLock = false;
    int32_t UnlockLevel = 0;
    bool Booking = false;
    NearbyCell Nearby;
    engine::Ref<BoardCellBehaviour> ForceMergeTarget;
    engine::Ref<BoardController> Board;

    // Views, made by the grid builder.
    engine::Ref<engine::SpriteRenderer> sprCell;
    engine::Ref<engine::GameObject> highlight;
    engine::Ref<engine::GameObject> mergeEffect;
    engine::Ref<engine::GameObject> lockBadge;
    engine::Ref<engine::SpriteRenderer> lockBadgeSprite;
    engine::Ref<engine::GameObject> unlockEffect;

    // Builds a cell object under the parent.
    static BoardCellBehaviour* Build(BoardController& board, engine::Transform& parent);

protected:
    void OnDestroy() override;

private:
    void Unlock();
    void ShowBadge(bool shown);

    int32_t x_ = -1;
    int32_t y_ = -1;
    engine::Ref<BoardItemBehaviour> item_;
    engine::Subscription levelUp_;
    bool listening_ = false;
};

// Answers a tap on a locked cell with the board's "locked" message.
class BoardCellLockClickHandler : public engine::Component {
public:
    void OnPointerClick();
    engine::Ref<BoardCellBehaviour> cell;
};

} // namespace game
