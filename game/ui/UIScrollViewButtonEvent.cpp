#include "game/ui/UIScrollViewButtonEvent.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {
bool scrollingFlag = false;
} // namespace

bool UIScrollViewButtonEvent::scrolling() {
    return scrollingFlag;
}

void UIScrollViewButtonEvent::ReleaseScroll() {
    scrollingFlag = false;
}

engine::ScrollRect* UIScrollViewButtonEvent::List() {
    if (!looked_) {
        looked_ = true;
        sc_ = gameObject().GetComponentInParent<engine::ScrollRect>();
    }
    return sc_.get();
}

void UIScrollViewButtonEvent::StopRelease() {
    coRelease_.Kill();
}

void UIScrollViewButtonEvent::OnInitializePotentialDrag(engine::PointerEventData& e) {
    scrollingFlag = false;
    if (auto* list = List()) {
        list->OnInitializePotentialDrag(e);
    }
}

void UIScrollViewButtonEvent::OnBeginDrag(engine::PointerEventData& e) {
    dragging_ = true;
    scrollingFlag = false;
    StopRelease();
    if (auto* list = List()) {
        list->OnBeginDrag(e);
    }
}

void UIScrollViewButtonEvent::OnDrag(engine::PointerEventData& e) {
    scrollingFlag = true;
    if (auto* list = List()) {
        list->OnDrag(e);
    }
}

void UIScrollViewButtonEvent::OnEndDrag(engine::PointerEventData& e) {
    dragging_ = false;
    StopRelease();
    // Not linked to the button: the flag must clear even when the button is hidden or gone.
    coRelease_ = engine::Tweens::Sequence()
                     .AppendInterval(static_cast<float>(kReleaseDelay))
                     .AppendCallback([] { scrollingFlag = false; })
                     .SetUpdate(engine::TimeKind::Real);
    if (auto* list = List()) {
        list->OnEndDrag(e);
    }
}

} // namespace game
