#pragma once
// The street's horizontal scroll list: a scroll list that also tells when a drag begins and
// ends, and when the row starts and stops moving (dragged, or gliding faster than the
// threshold).

#include "engine/event/Event.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class SnapScrollRect : public engine::ScrollRect {
public:
    // True when a drag begins, false when it ends.
    engine::Event<bool> onScroll{"SnapScrollRect.onScroll"};
    // The moving state, raised when it changes.
    engine::Event<bool> onScrolling{"SnapScrollRect.onScrolling"};
    // Units per second above which a glide counts as moving.
    float scrollThreshold = 100;

    bool IsMoving() const { return moving_; }

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    void LateUpdate() override;

private:
    bool moving_ = false;
};

} // namespace game
