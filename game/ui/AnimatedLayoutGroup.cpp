/*
 * Animates the children of a layout group when their order or number changes. The public methods
 * wrap their work in Guarded, which lets one animation run at a time and drops requests made
 * meanwhile. Moving, swapping and inserting go through ExecuteLayoutAnimation: it notes where the
 * children stand, applies the change, lets the layout compute the new places, switches the layout
 * off and slides each child from old to new. The position maps, the tween list and the
 * cancellation source are shared by these steps; disabling completes what is running, destroying
 * cancels it.
 */
#include "game/ui/AnimatedLayoutGroup.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/task/Tasks.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UITweens.h"

namespace game {

namespace {
constexpr const char* kLog = "AnimatedLayoutGroup";
}

engine::Task<> AnimatedLayoutGroup::Done() {
    // An already finished task, for the methods that are not coroutines themselves and have
    // nothing to animate.
    co_return;
}

void AnimatedLayoutGroup::Awake() {
    DetectLayoutGroup();
    // Until this exists Alive is false, so animations asked for before Awake end without doing
    // anything.
    cancellationTokenSource_.emplace();
    cachedChildren_.reserve(32);
    activeTweens_.reserve(32);
}

void AnimatedLayoutGroup::OnDisable() {
    // Finishes the tweens at their end values, so the group does not come back with children
    // halfway.
    CompleteAnimation();
}

void AnimatedLayoutGroup::OnDestroy() {
    CleanupResources();
}

void AnimatedLayoutGroup::DetectLayoutGroup() {
    horizontalLayout_ = GetComponent<engine::HorizontalLayoutGroup>();
    verticalLayout_ = GetComponent<engine::VerticalLayoutGroup>();
    gridLayout_ = GetComponent<engine::GridLayoutGroup>();
    contentSizeFitter_ = GetComponent<engine::ContentSizeFitter>();
    // Only a warning: each layout pointer is tested where it is used, so the component goes on
    // without one.
    if (!horizontalLayout_ && !verticalLayout_ && !gridLayout_) {
        engine::Log::Warn(kLog, "No supported layout group found on {}", gameObject().name());
    }
}

bool AnimatedLayoutGroup::Alive() const {
    return cancellationTokenSource_ && !cancellationTokenSource_->IsCancellationRequested();
}

engine::CancellationToken AnimatedLayoutGroup::Token() const {
    return cancellationTokenSource_ ? cancellationTokenSource_->Token()
                                    : engine::CancellationToken{};
}

void AnimatedLayoutGroup::SetLayoutEnabled(bool on) {
    // An enabled layout group sets its children's positions itself and would fight the tweens. The
    // size fitter is left alone, as it does not place the children.
    if (horizontalLayout_) {
        horizontalLayout_->SetEnabled(on);
    }
    if (verticalLayout_) {
        verticalLayout_->SetEnabled(on);
    }
    if (gridLayout_) {
        gridLayout_->SetEnabled(on);
    }
}

void AnimatedLayoutGroup::SafeForceLayoutUpdate() {
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    try {
        engine::Canvas::ForceUpdateCanvases();
        if (contentSizeFitter_ && contentSizeFitter_->enabled()) {
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*transform().rectTransform());
        }
        if (auto* rect = transform().rectTransform()) {
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        }
        // The parent comes last: its fitter takes its size from this group, which has to be
        // rebuilt first.
        if (auto* parent = transform().parent()) {
            auto* fitter = parent->gameObject().GetComponent<engine::ContentSizeFitter>();
            if (fitter && fitter->enabled() && parent->rectTransform()) {
                engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*parent->rectTransform());
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Warn(kLog, "SafeForceLayoutUpdate failed: {}", e.what());
    }
}

void AnimatedLayoutGroup::StoreCurrentPositions() {
    originalPositions_.clear();
    cachedChildren_.clear();
    auto& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        auto& child = t.GetChild(i)->gameObject();
        // The Ref tells later whether the child still exists. The raw pointer serves only as the
        // key in the position maps and is not followed from there.
        cachedChildren_.emplace_back(&child);
        originalPositions_[&child] = child.transform().localPosition();
    }
}

void AnimatedLayoutGroup::StoreTargetPositions() {
    // cachedChildren_ is left as it was, so a child that joined after StoreCurrentPositions gets a
    // target here but is not animated.
    targetPositions_.clear();
    auto& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        auto& child = t.GetChild(i)->gameObject();
        targetPositions_[&child] = child.transform().localPosition();
    }
}

void AnimatedLayoutGroup::RestoreOriginalPositions() {
    for (auto& child : cachedChildren_) {
        if (child) {
            if (auto it = originalPositions_.find(child.get()); it != originalPositions_.end()) {
                child->transform().SetLocalPosition(it->second);
            }
        }
    }
}

void AnimatedLayoutGroup::TrackTween(const engine::TweenHandle& tween) {
    // Ended tweens are dropped at each addition, which keeps the list from growing over the life
    // of the group.
    std::erase_if(activeTweens_, [](const engine::TweenHandle& h) { return !h.IsActive(); });
    activeTweens_.push_back(tween);
}

void AnimatedLayoutGroup::KillAllTrackedTweens() {
    for (auto it = activeTweens_.rbegin(); it != activeTweens_.rend(); ++it) {
        if (it->IsActive()) {
            it->Kill();
        }
    }
    activeTweens_.clear();
}

// Finds tweens by the transform they act on and not through activeTweens_. Completing moves them
// to their end values, killing stops them where they are.
void AnimatedLayoutGroup::KillTweensOnChildren(bool complete) {
    auto& t = transform();
    if (complete) {
        engine::Tweens::Complete(&t);
    } else {
        engine::Tweens::Kill(&t);
    }
    for (int i = 0; i < t.childCount(); ++i) {
        auto* child = t.GetChild(i);
        if (complete) {
            engine::Tweens::Complete(child);
        } else {
            engine::Tweens::Kill(child);
        }
    }
}

engine::Task<> AnimatedLayoutGroup::AnimateToTargetPositions() {
    if (!Alive()) {
        co_return;
    }
    std::vector<engine::TweenHandle> running;
    for (auto& child : cachedChildren_) {
        if (!child) {
            continue;
        }
        auto target = targetPositions_.find(child.get());
        // The child was present before the change but has no new place under this group, so there
        // is nowhere to move it.
        if (target == targetPositions_.end()) {
            continue;
        }
        auto& t = child->transform();
        auto move =
            engine::Tweens::LocalMove(t, target->second, animationDuration).SetEase(animationEase);
        TrackTween(move);
        running.push_back(move);
        if (useScaleAnimation) {
            const float half = scaleAnimationDuration / 2;
            auto pulse = engine::Tweens::Sequence();
            // Half the time goes to the pulse scale and half to the way back: 0.2 seconds make two
            // parts of 0.1. The scale to return to is read now, before the first part has changed
            // it.
            pulse.Append(engine::Tweens::Scale(t, scaleAnimationTarget, half))
                .Append(engine::Tweens::Scale(t, t.localScale(), half))
                .SetTarget(t);
            TrackTween(pulse);
            running.push_back(pulse);
        }
    }
    // Awaited by name: temporaries inside a co_await expression are not safe with every
    // compiler we build with.
    auto token = Token();
    // The test owns a copy of the handles, so it stays valid while it waits. With nothing to
    // animate the list is empty, none_of is true and the wait ends at once.
    std::function<bool()> ended = [running] {
        return std::none_of(running.begin(), running.end(),
                            [](const engine::TweenHandle& h) { return h.IsActive(); });
    };
    auto all = engine::Tasks::WaitUntil(std::move(ended), token);
    co_await std::move(all);
}

engine::Task<> AnimatedLayoutGroup::ExecuteLayoutAnimation(std::function<void()> layoutChange) {
    if (!Alive()) {
        co_return;
    }
    engine::Ref<AnimatedLayoutGroup> self(this);
    // Has to precede the change, as the old places are lost once the layout has run. Take rows at
    // 0, -50 and -100 whose last one moves to the front: its old place is -100 and its target 0.
    // It is put back to -100 and then slides to 0, while the other two slide down by 50.
    StoreCurrentPositions();
    if (layoutChange) {
        layoutChange();
    }
    auto token = Token();
    auto frame = engine::Tasks::EndOfFrame(token);
    const bool waited = co_await std::move(frame);
    // The group may have been destroyed during the wait, so self is tested before any member is
    // used. Leaving here is harmless to the layout, which has not been switched off yet.
    if (!self || !waited) {
        co_return;
    }
    SafeForceLayoutUpdate();
    StoreTargetPositions();
    // Must stand between the two position steps: the targets need the layout's result, while the
    // restored places would be overwritten if the layout were still on.
    SetLayoutEnabled(false);
    RestoreOriginalPositions();
    auto animate = AnimateToTargetPositions();
    co_await std::move(animate);
    // Tested again, since the slide takes many frames and the group can go away during it.
    if (self) {
        SetLayoutEnabled(true);
    }
}

// The body is taken by value so that it stays in this coroutine's frame. Calling it starts another
// coroutine whose captures live inside that body object, so it has to outlast the wait.
engine::Task<> AnimatedLayoutGroup::Guarded(engine::Ref<AnimatedLayoutGroup> self, Body body) {
    if (!self || self->isAnimating_ || !self->Alive()) {
        co_return;
    }
    self->isAnimating_ = true;
    try {
        auto run = body();
        co_await std::move(run);
    } catch (...) {
        // Without this reset an exception would leave the flag set and the group would refuse
        // later animations. The exception still reaches the caller.
        if (self) {
            self->isAnimating_ = false;
        }
        throw;
    }
    if (self) {
        self->isAnimating_ = false;
    }
}

engine::Task<> AnimatedLayoutGroup::MoveToIndexWithAnimation(engine::Transform* target,
                                                             int targetIndex) {
    // Only direct children can be moved; anything else gets a finished task and no change.
    if (!target || target->parent() != &transform()) {
        return Done();
    }
    engine::Ref<engine::GameObject> child(&target->gameObject());
    engine::Ref<AnimatedLayoutGroup> self(this);
    return Guarded(self, [self, child, targetIndex]() -> engine::Task<> {
        const int last = self->transform().childCount() - 1;
        // With five children an index of 9 becomes 4 and -1 becomes 0. The inner max keeps the
        // upper bound from falling below the lower one, which std::clamp does not allow.
        const int index = std::clamp(targetIndex, 0, std::max(last, 0));
        auto run = self->ExecuteLayoutAnimation([child, index] {
            if (child) {
                child->transform().SetSiblingIndex(index);
            }
        });
        co_await std::move(run);
    });
}

engine::Task<> AnimatedLayoutGroup::MoveToLastWithAnimation(engine::Transform* target) {
    // The running animation is checked early here, though Guarded would turn the request down as
    // well.
    if (isAnimating_ || !target || target->parent() != &transform()) {
        return Done();
    }
    return MoveToIndexWithAnimation(target, transform().childCount() - 1);
}

engine::Task<> AnimatedLayoutGroup::SwapWithAnimation(engine::Transform* obj1,
                                                      engine::Transform* obj2) {
    if (!obj1 || !obj2) {
        return Done();
    }
    engine::Ref<engine::GameObject> a(&obj1->gameObject());
    engine::Ref<engine::GameObject> b(&obj2->gameObject());
    engine::Ref<AnimatedLayoutGroup> self(this);
    return Guarded(self, [self, a, b]() -> engine::Task<> {
        // Both indices are read before anything moves, because the first move shifts the other
        // child. In w, a, x, b the indices are 1 and 3: moving a to 3 gives w, x, b, a, and moving
        // b to the saved 1 gives w, b, x, a.
        const int index1 = a->transform().GetSiblingIndex();
        const int index2 = b->transform().GetSiblingIndex();
        auto run = self->ExecuteLayoutAnimation([a, b, index1, index2] {
            if (a && b) {
                a->transform().SetSiblingIndex(index2);
                b->transform().SetSiblingIndex(index1);
            }
        });
        co_await std::move(run);
    });
}

engine::Task<> AnimatedLayoutGroup::InsertWithAnimation(engine::Transform* newChild,
                                                        int targetIndex) {
    if (!newChild) {
        return Done();
    }
    engine::Ref<engine::GameObject> child(&newChild->gameObject());
    engine::Ref<AnimatedLayoutGroup> self(this);
    return Guarded(self, [self, child, targetIndex]() -> engine::Task<> {
        auto& t = child->transform();
        t.SetParent(&self->transform(), false);
        // The child starts at the end and goes to its index inside the layout change, so the
        // others are recorded in their old places and slide apart to make room.
        t.SetAsLastSibling();
        const engine::Vec3 scale = t.localScale();
        // Hidden by a zero scale while the others move; the scale it came with is kept for the
        // growth afterwards.
        t.SetLocalScale({0, 0, 0});
        auto run = self->ExecuteLayoutAnimation([child, targetIndex] {
            if (child) {
                child->transform().SetSiblingIndex(targetIndex);
            }
        });
        co_await std::move(run);
        // Either one may have been destroyed during the slide, and the growth needs both.
        if (!self || !child) {
            co_return;
        }
        auto grow = engine::Tweens::Scale(child->transform(), scale, self->scaleAnimationDuration)
                        .SetEase(engine::Ease::OutBack);
        self->TrackTween(grow);
        auto token = self->Token();
        auto done = grow.WaitForCompletion(token);
        co_await std::move(done);
    });
}

engine::Task<> AnimatedLayoutGroup::RemoveWithAnimation(engine::Transform* target) {
    if (!target || target->parent() != &transform()) {
        return Done();
    }
    engine::Ref<engine::GameObject> child(&target->gameObject());
    engine::Ref<AnimatedLayoutGroup> self(this);
    return Guarded(self, [self, child]() -> engine::Task<> {
        std::vector<engine::TweenHandle> running;
        if (child) {
            auto shrink =
                engine::Tweens::Scale(child->transform(), 0.f, self->scaleAnimationDuration)
                    .SetEase(engine::Ease::InBack);
            self->TrackTween(shrink);
            running.push_back(shrink);
            // The fade is optional: a child without a CanvasGroup only shrinks.
            if (auto* group = child->GetComponent<engine::CanvasGroup>()) {
                auto fade = engine::UITweens::Fade(*group, 0, self->scaleAnimationDuration);
                self->TrackTween(fade);
                running.push_back(fade);
            }
        }
        auto token = self->Token();
        std::function<bool()> ended = [running] {
            return std::none_of(running.begin(), running.end(),
                                [](const engine::TweenHandle& h) { return h.IsActive(); });
        };
        auto gone = engine::Tasks::WaitUntil(std::move(ended), token);
        co_await std::move(gone);
        // The child is destroyed whether its tweens ran to the end or were cut short by
        // CompleteAnimation.
        if (child) {
            engine::GameObject::Destroy(child.get());
        }
        auto frame = engine::Tasks::EndOfFrame(token);
        // The layout is rebuilt only after the frame has ended, so that it can settle without the
        // destroyed child. The remaining children take their new places at once, without a slide.
        const bool waited = co_await std::move(frame);
        if (self && waited) {
            self->SafeForceLayoutUpdate();
        }
    });
}

void AnimatedLayoutGroup::CompleteAnimation() {
    // Completing has to come before killing, or the children would stop halfway. The kill then
    // ends tracked tweens that are still active and empties the list.
    KillTweensOnChildren(true);
    KillAllTrackedTweens();
    SetLayoutEnabled(true);
    // Lets a new animation start as soon as the group is enabled again.
    isAnimating_ = false;
}

void AnimatedLayoutGroup::CleanupResources() {
    if (cancellationTokenSource_ && !cancellationTokenSource_->IsCancellationRequested()) {
        // Cancelled before the source is dropped, so that waits holding its token are told to
        // stop. Once it is gone Alive is false and no new animation starts.
        cancellationTokenSource_->Cancel();
    }
    cancellationTokenSource_.reset();
    KillAllTrackedTweens();
    // Nothing is completed here, as the end positions no longer matter for a group that is going
    // away.
    KillTweensOnChildren(false);
    originalPositions_.clear();
    targetPositions_.clear();
    cachedChildren_.clear();
    SetLayoutEnabled(true);
    isAnimating_ = false;
}

engine::Task<> AnimatedLayoutExtensions::AnimatedSetAsLastSibling(engine::Transform& child) {
    auto* parent = child.parent();
    auto* group = parent ? parent->gameObject().GetComponent<AnimatedLayoutGroup>() : nullptr;
    // Under a parent without an animated group the move is immediate. With one, a request made
    // during another animation is dropped and the child keeps its place.
    if (!group) {
        child.SetAsLastSibling();
        return AnimatedLayoutGroup::Done();
    }
    return group->MoveToLastWithAnimation(&child);
}

void AnimatedLayoutExtensions::ForceEnableLayout(engine::Transform& child) {
    auto* parent = child.parent();
    if (auto* group = parent ? parent->gameObject().GetComponent<AnimatedLayoutGroup>() : nullptr) {
        // Switching off and on again makes sure the group passes through a real change of state,
        // even if it was already on. It ends switched on, so during an animation the layout takes
        // the positions back from the tweens.
        group->SetLayoutEnabled(false);
        group->SetLayoutEnabled(true);
    }
}

} // namespace game
