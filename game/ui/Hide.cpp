/*
 * Moves four HUD edges between remembered resting positions and fixed offsets from them, and
 * switches a group of further objects on and off alongside. OnClick and InstantHide go through
 * Slide, which picks the direction from the flags; OnScrollingHide moves only the left and right
 * edges itself and leaves their return to the delayed AutomaticShow. The resting positions must be
 * captured before the first move, so the entry points call Remember when nobody has yet.
 */
#include "game/ui/Hide.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/task/Tasks.h"
#include "engine/tween/Tweens.h"
#include "game/data/GameEvents.h"

namespace game {

namespace {

// Edges are laid out by their anchors; they move by their anchored positions.
engine::Vec2 PositionOf(const engine::Ref<engine::GameObject>& edge) {
    auto* rt = edge ? edge->transform().rectTransform() : nullptr;
    return rt ? rt->anchoredPosition() : engine::Vec2{};
}

} // namespace

void Hide::Remember() {
    remembered_ = true;
    topPosition_ = PositionOf(top);
    leftPosition_ = PositionOf(left);
    rightPosition_ = PositionOf(right);
    bottomPosition_ = PositionOf(bottom);
}

void Hide::OnDisable() {
    isHide_ = false;
}

// Kill finds running tweens by their target, so SetTarget is what lets the next move replace this
// one instead of fighting it. Real time keeps the slide going when game time is stopped.
void Hide::MoveEdge(engine::GameObject* edge, engine::Vec2 to, float seconds) {
    auto* rt = edge ? edge->transform().rectTransform() : nullptr;
    if (rt == nullptr) {
        return;
    }
    engine::Tweens::Kill(rt);
    engine::Tweens::AnchorPos(*rt, to, seconds)
        .SetEase(engine::Ease::InOutQuad)
        .SetUpdate(engine::TimeKind::Real)
        .SetTarget(*rt);
}

void Hide::SetGroup(bool active, bool includeFirst) {
    for (size_t i = includeFirst ? 0 : 1; i < hideGroup.size(); ++i) {
        if (hideGroup[i]) {
            hideGroup[i]->SetActive(active);
        }
    }
}

void Hide::OnClick() {
    if (!remembered_) {
        Remember();
    }
    if (isScrollHiding_) {
        return;
    }
    isHide_ = !isHide_;
    Slide(false);
    // Raises true when the edges are coming back and false when they go out.
    GameEvents::OnHideOutGame().Raise(!isHide_);
}

void Hide::Slide(bool instant) {
    if (isScrollHiding_) {
        return;
    }
    // `instant` gives the direction of a temporary hide, not its speed: true sends the edges out.
    // Otherwise isHide_ decides and the argument has no effect.
    const bool out = isTemporaryHide_ ? instant : isHide_;
    // Out from the resting place, so a second slide out does not push the edges further.
    auto shifted = [](engine::Vec2 p, float dx, float dy) {
        return engine::Vec2{p.x + dx, p.y + dy};
    };
    MoveEdge(top.get(), out ? shifted(topPosition_, 0, kTopOut) : topPosition_, duration);
    MoveEdge(left.get(), out ? shifted(leftPosition_, kLeftOut, 0) : leftPosition_, duration);
    MoveEdge(right.get(), out ? shifted(rightPosition_, kRightOut, 0) : rightPosition_, duration);
    MoveEdge(bottom.get(), out ? shifted(bottomPosition_, 0, kBottomOut) : bottomPosition_,
             duration);
    SetGroup(isTemporaryHide_ ? !instant : !isHide_, false);
}

// Does nothing while the player's own hide is on, so ending a temporary hide cannot bring back
// edges the player put away.
void Hide::InstantHide(bool on) {
    if (!remembered_) {
        Remember();
    }
    if (isHide_) {
        return;
    }
    isTemporaryHide_ = on;
    if (on) {
        Slide(true);
        return;
    }
    Slide(false);
    InitializeHide();
}

void Hide::InitializeHide() {
    // Before any slide the edges stand at their resting places: they are what it puts back.
    if (!remembered_) {
        Remember();
    }
    isHide_ = false;
    isScrollHiding_ = false;
    isTemporaryHide_ = false;
    const std::pair<engine::Ref<engine::GameObject>*, engine::Vec2> edges[] = {
        {&top, topPosition_},
        {&left, leftPosition_},
        {&right, rightPosition_},
        {&bottom, bottomPosition_}};
    for (auto& [edge, at] : edges) {
        if (auto* rt = *edge ? (*edge)->transform().rectTransform() : nullptr) {
            // A tween still running would overwrite the position set on the next line.
            engine::Tweens::Kill(rt);
            rt->SetAnchoredPosition(at);
        }
    }
    scrollHideCts_.Cancel();
}

// InitializeHide has to come first: it clears the scroll flag, which would make Slide return
// early, and isHide_, which would send the edges out. Slide then switches the group back on, which
// InitializeHide does not do.
void Hide::ForceOffHide() {
    InitializeHide();
    Slide(false);
}

void Hide::OnScrollingHide(bool isScrolling) {
    if (!remembered_) {
        Remember();
    }
    if (isHide_) {
        return;
    }
    // Either call drops a pending return: a new scroll keeps the sides out, and a repeated stop
    // starts the wait again from zero.
    scrollHideCts_.Cancel();
    if (isScrolling) {
        isScrollHiding_ = true;
        MoveEdge(left.get(), {leftPosition_.x + kLeftOut, leftPosition_.y}, kScrollSlideSeconds);
        MoveEdge(right.get(), {rightPosition_.x + kRightOut, rightPosition_.y},
                 kScrollSlideSeconds);
        SetGroup(false, true);
        return;
    }
    // The old source has just been cancelled, so the new wait needs a fresh one.
    scrollHideCts_ = engine::CancellationTokenSource();
    StartTask(*this, AutomaticShow(scrollHideCts_.Token()));
}

engine::Task<> Hide::AutomaticShow(engine::CancellationToken token) {
    if (!isScrollHiding_) {
        co_return;
    }
    bool waited =
        co_await engine::Tasks::Delay(Scroll_Hide_Duration, engine::TimeKind::Game, token);
    // The flag is checked again because InitializeHide may have cleared it during the wait and
    // already put the edges back.
    if (!waited || !isScrollHiding_) {
        co_return;
    }
    MoveEdge(left.get(), leftPosition_, kScrollSlideSeconds);
    MoveEdge(right.get(), rightPosition_, kScrollSlideSeconds);
    SetGroup(true, true);
    isScrollHiding_ = false;
}

} // namespace game
