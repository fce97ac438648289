/*
 * Plays a modal's entrance in two steps that share the target, its canvas group and its laid-out
 * scale. TweenSet must run first: it saves the scale before zeroing it, and PlayTween scales back
 * to that saved value.
 */
#include "game/ui/ModalAction.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"

namespace game {

using engine::Ease;
using engine::Tweens;

void ModalAction::TweenSet(engine::GameObject& target) {
    target_ = &target;
    group_ = target.GetOrAddComponent<engine::CanvasGroup>();
    auto& t = target.transform();
    scale_ = t.localScale();
    t.SetLocalScale({0, 0, 0});
    group_->SetAlpha(0);
}

void ModalAction::PlayTween(std::function<void()> complete) {
    // With no target to animate, `complete` is still called, at once, so a caller waiting for it
    // can go on.
    if (!target_ || !group_) {
        if (complete) {
            complete();
        }
        return;
    }
    auto& t = target_->transform();
    auto seq = Tweens::Sequence();
    // The appended steps add up to the length: 0.2 + 0.06 + 0.06 + 0.08 = 0.4 s. The inserted turn
    // (over at 0.24 s) and fade (0.2 s) run alongside without lengthening it.
    seq.Append(Tweens::Scale(t, scale_ * 1.05f, 0.2f).SetEase(Ease::OutBack, 1.2f));
    seq.Append(Tweens::Scale(t, scale_ * 0.98f, 0.06f).SetEase(Ease::InSine));
    seq.Append(Tweens::Scale(t, scale_ * 1.02f, 0.06f).SetEase(Ease::OutSine));
    seq.Append(Tweens::Scale(t, scale_, 0.08f).SetEase(Ease::InOutSine));
    seq.Insert(0.f, Tweens::LocalRotate(t, {0, 0, 2}, 0.12f).SetEase(Ease::OutQuad));
    seq.Insert(0.12f, Tweens::LocalRotate(t, {0, 0, 0}, 0.12f).SetEase(Ease::InOutSine));
    seq.Insert(0.f, engine::UITweens::Fade(*group_, 1, 0.2f).SetEase(Ease::OutQuad));
    seq.SetTarget(t).SetUpdate(engine::TimeKind::Real).OnComplete(std::move(complete));
}

} // namespace game
