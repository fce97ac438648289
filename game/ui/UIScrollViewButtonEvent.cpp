#include "game/ui/UIScrollViewButtonEvent.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {
// Held by the button whose drag set it, so a game that ends mid-drag leaves nothing behind.
engine::Ref<UIScrollViewButtonEvent>& ScrollingBy() {
    static engine::Ref<UIScrollViewButtonEvent> by;
    return by;
}

void SetScrolling(UIScrollViewButtonEvent* by) {
    ScrollingBy() = by;
}
} // namespace

bool UIScrollViewButtonEvent::scrolling() {
    return ScrollingBy().alive();
}

void UIScrollViewButtonEvent::ReleaseScroll() {
    SetScrolling(nullptr);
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
    SetScrolling(nullptr);
    if (auto* list = List()) {
        list->OnInitializePotentialDrag(e);
    }
}

void UIScrollViewButtonEvent::OnBeginDrag(engine::PointerEventData& e) {
    dragging_ = true;
    SetScrolling(nullptr);
    StopRelease();
    if (auto* list = List()) {
        list->OnBeginDrag(e);
    }
}

void UIScrollViewButtonEvent::OnDrag(engine::PointerEventData& e) {
    SetScrolling(this);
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
                     .AppendCallback([] { SetScrolling(nullptr); })
                     .SetUpdate(engine::TimeKind::Real);
    if (auto* list = List()) {
        list->OnEndDrag(e);
    }
}

} // namespace game
