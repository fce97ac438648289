/*
 * Brings a popup up from one screen height below, tilted and transparent, to its laid-out
 * position, where it bounces briefly. TweenSet saves that position before moving the target away,
 * so it must run before PlayTween, which heads back to it. If the target or group is gone,
 * PlayTween calls `complete` at once.
 */
#include "game/ui/PopupAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"

namespace game {

using engine::Ease;
using engine::Tweens;

void PopupAction::TweenSet(engine::GameObject& target) {
    target_ = &target;
    group_ = target.GetOrAddComponent<engine::CanvasGroup>();
    auto& t = target.transform();
    origin_ = t.localPosition();
    t.SetLocalPosition({0, -static_cast<float>(engine::Screen::Get().height), 0});
    t.SetLocalEulerAngles({0, 0, -2});
    group_->SetAlpha(0);
}

void PopupAction::PlayTween(std::function<void()> complete) {
    if (!target_ || !group_) {
        if (complete) {
            complete();
        }
        return;
    }
    auto& t = target_->transform();
    float y = origin_.y;
    auto seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMove(t, origin_, 0.3f).SetEase(Ease::Linear));
    // Each step is measured from the resting height, not from the last one: for y = 100 it goes to
    // 110, 95, 102.5 and 100. The final 0 offset puts the popup exactly in place, 0.3 + 4 * 0.05 =
    // 0.5 s after the start.
    for (float offset : {10.f, -5.f, 2.5f, 0.f}) {
        seq.Append(Tweens::LocalMoveY(t, y + offset, 0.05f).SetEase(Ease::OutQuad));
    }
    seq.Insert(0.f, Tweens::LocalRotate(t, {0, 0, 1}, 0.0625f).SetEase(Ease::OutSine));
    seq.Insert(0.1f, Tweens::LocalRotate(t, {0, 0, -0.5f}, 0.0625f).SetEase(Ease::OutSine));
    // The last turn ends level at 0.2625 s, before the bounce begins at 0.3 s.
    seq.Insert(0.2f, Tweens::LocalRotate(t, {0, 0, 0}, 0.0625f).SetEase(Ease::OutSine));
    seq.Insert(0.f, engine::UITweens::Fade(*group_, 1, 0.1875f).SetEase(Ease::OutQuad));
    seq.SetTarget(t).SetUpdate(engine::TimeKind::Real).OnComplete(std::move(complete));
}

} // namespace game
