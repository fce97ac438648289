/*
 * Compares the base list's state around its own handlers and raises events only on a change.
 */
#include "game/outgame/SnapScrollRect.h"

namespace game {

void SnapScrollRect::OnBeginDrag(engine::PointerEventData& e) {
    ScrollRect::OnBeginDrag(e);
    if (isDragging()) {
        onScroll.Raise(true);
    }
}

void SnapScrollRect::OnEndDrag(engine::PointerEventData& e) {
    bool was = isDragging();
    ScrollRect::OnEndDrag(e);
    if (was && !isDragging()) {
        onScroll.Raise(false);
    }
}

void SnapScrollRect::LateUpdate() {
    ScrollRect::LateUpdate();
    auto v = velocity();
    // Compares squares to avoid a root: at threshold 100, velocity (80, 70) gives 11300 > 10000
    // and counts as moving.
    bool moving = isDragging() || v.x * v.x + v.y * v.y > scrollThreshold * scrollThreshold;
    if (moving != moving_) {
        moving_ = moving;
        onScrolling.Raise(moving);
    }
}

} // namespace game
