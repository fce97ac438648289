#pragma once
// One cell of a season event's board: at most one item, its four neighbours and its grid place.
// Every change of its item is written to the cell's record in the board section.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace game {

class EventBoardController;
class EventItemBehaviour;

class EventCellBehaviour : public engine::Component {
public:
    static constexpr const char* kTag = "eventCell";
    // A thrown item's speed in screen points per second, and the screen's width in points.
    static constexpr float kThrowSpeed = 640;
    static constexpr float kScreenWidth = 720;

    struct NearbyCell {
        engine::Ref<EventCellBehaviour> left;
        engine::Ref<EventCellBehaviour> right;
        engine::Ref<EventCellBehaviour> top;
        engine::Ref<EventCellBehaviour> bottom;
    };

    // Where it sits; set once (a second call is ignored).
    int32_t X() const { return x_; }
    int32_t Y() const { return y_; }
    void SetPos(int32_t x, int32_t y);
    NearbyCell Nearby;

    EventItemBehaviour* Item() const { return item_.get(); }
    bool IsEmpty() const { return item_.get() == nullptr; }
    // Makes the item this cell's (and the cell the item's); saves the cell when asked.
    void SetItem(EventItemBehaviour* item, bool isSave);
    // Places the item on the cell at once.
    void PinItem(EventItemBehaviour* item);
    // Takes the item (saved at once) and flies it from a screen point to the cell on a curve
    // bent by curveRange (0: a random 0.2 to 0.4 of the way's length), twice its size at the
    // start; tweenType 1 eases in, others in and out.
    void ThrowItem(EventItemBehaviour* item, engine::Vec2 startScreen, float curveRange,
                   int tweenType);
    // Empties the cell and saves it; RemoveItem also destroys its item.
    void ReleaseItem();
    void RemoveItem();
    // An empty neighbour: top or right first (a coin flip), then bottom, then left.
    EventCellBehaviour* SearchNearestEmptyCell() const;
    void VisibleMergeEffect(bool visible);

    EventBoardController& Board() const { return *board_; }
    engine::Ref<EventBoardController> board_;
    engine::Ref<engine::Image> sprCell;
    engine::Ref<engine::Image> goMergeAvailableEff;

private:
    int32_t x_ = -1;
    int32_t y_ = -1;
    engine::Ref<EventItemBehaviour> item_;
};

} // namespace game
