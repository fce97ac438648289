/*
 * Moves the floors' row with one button that alternates between the two ends. OnClick asks
 * NextTarget for the x, tweens the content there with the input locked, then flips the direction
 * for the next tap. A tap does nothing while the cat is flying or when there is no content.
 */
#include "game/outgame/ElevatorScroll.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/outgame/HolyCat.h"
#include "game/outgame/OutGameController.h"
#include "game/ui/InputSwitch.h"
#include "game/ui/UIFactory.h"

namespace game {

// firstScroll wins over isRightSequence. With 3 floors the far end is 3 * -kFrameWidth, and the
// start is 0.
float ElevatorScroll::NextTarget(int count) const {
    const float end = static_cast<float>(count) * -OutGameController::kFrameWidth;
    return firstScroll || !isRightSequence ? 0.f : end;
}

void ElevatorScroll::OnClick() {
    auto* content = ctr ? ctr->Content() : nullptr;
    // The cat's flight moves the row itself.
    if (!content || (ctr->Cat() != nullptr && ctr->Cat()->isPlaying())) {
        return;
    }
    const float target = NextTarget(ctr->BuildCount());
    // A move still running ends first (its end releases the input), then this one holds it.
    engine::Tweens::Kill(content, !firstScroll);
    InputSwitch::Lock();
    // The kill callback releases the input too, so a move cut short does not leave the game
    // locked.
    engine::Tweens::AnchorPosX(*content, target, kScrollSeconds)
        .SetEase(engine::Ease::OutQuad)
        .SetTarget(*content)
        .OnComplete([] { InputSwitch::Release(); })
        .OnKill([] { InputSwitch::Release(); });
    if (firstScroll) {
        // The first scroll went to the start; the taps alternate from here on.
        isRightSequence = target == 0;
        firstScroll = false;
    } else {
        // From the defaults the targets run far end, start, far end, and so on.
        isRightSequence = !isRightSequence;
    }
}

ElevatorScroll* ElevatorScroll::Build(engine::Transform* parent, OutGameController& controller) {
    auto* button = UIFactory::Button("btnElevator", parent, {84, 84}, {-70, 66}, "",
                                     engine::Color::FromRgba8(250, 226, 180));
    auto& rt = *button->transform().rectTransform();
    rt.SetAnchors({1, 0}, {1, 0});
    rt.SetAnchoredPosition({-70, 66});
    button->transform()
        .Find("txtLabel")
        ->gameObject()
        .GetComponent<engine::Text>()
        ->SetText("\u21C4");
    auto* elevator = button->gameObject().AddComponent<ElevatorScroll>();
    elevator->ctr = &controller;
    // The click subscription is held by the component it calls.
    elevator->click_ = UIFactory::OnClick(button, elevator, &ElevatorScroll::OnClick);
    return elevator;
}

} // namespace game
