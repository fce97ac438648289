#pragma once
// The guard on a button inside a scroll list: a drag that begins on the button still scrolls
// the list (each drag notification is passed on to it), and while any guarded list is dragged,
// and for 0.05 s after, `scrolling()` is true; list cells ignore their clicks meanwhile:
//
//   if (UIScrollViewButtonEvent::scrolling()) return;  // first line of a cell's click

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class UIScrollViewButtonEvent : public engine::Component,
                                public engine::IInitializePotentialDragHandler,
                                public engine::IBeginDragHandler,
                                public engine::IDragHandler,
                                public engine::IEndDragHandler {
public:
    static constexpr double kReleaseDelay = 0.05;

    // One flag for the whole game.
    static bool scrolling();
    static void ReleaseScroll();
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    engine::ScrollRect* List();
    void StopRelease();

    bool dragging_ = false;
    bool looked_ = false;
    engine::Ref<engine::ScrollRect> sc_;
    engine::SequenceHandle coRelease_;
};

} // namespace game
