/*
 * Places a text bubble at a world point and scales it up from zero. Build leaves the object
 * inactive, and Show relies on that state to tell a fresh appearance, which gets the growing
 * tween, from a bubble already up.
 */
#include "game/ui/InGameBubbleMessage.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/ui/UIFactory.h"

namespace game {

void InGameBubbleMessage::Show(float x, float y, float z, const std::string& text) {
    if (txtMsg) {
        txtMsg->SetText(text);
    }
    auto& t = transform();
    // Must be read before SetActive(true) below, after which it would always be true.
    if (!gameObject().activeSelf()) {
        engine::Tweens::Kill(&t);
        engine::Tweens::Scale(t, 1.f, 0.3f).SetEase(engine::Ease::OutBack).SetDelay(0.1f);
    }
    gameObject().SetActive(true);
    t.SetPosition({x, y + kLift, z});
    t.SetLocalScale({0, 0, 0});
}

void InGameBubbleMessage::Hide() {
    gameObject().SetActive(false);
}

InGameBubbleMessage* InGameBubbleMessage::Build(engine::Transform* parent) {
    // Layout: a 260 x 90 bubble with its text inset by 12.
    auto* go = UIFactory::Rect("bubbleMessage", parent, {260, 90});
    UIFactory::Panel(go, engine::Color::FromRgba8(255, 252, 244));
    auto* bubble = go->AddComponent<InGameBubbleMessage>();
    // The label size follows from the bubble's: 260 - 2 * 12 = 236 and 90 - 2 * 12 = 66, so change
    // them together.
    bubble->txtMsg = UIFactory::Label("txtMsg", &go->transform(), {236, 66}, {}, "", 24);
    go->SetActive(false);
    return bubble;
}

} // namespace game
