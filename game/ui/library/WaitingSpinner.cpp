/*
 * Blocks input while shown and offers a confirm button on request. The work hangs on the panel's
 * enable and disable: showing turns on the touch blocker and the layer blocking, and hiding turns
 * both off and clears the message and the button's action. ActivateBtn only stores what the button
 * will do; OnClick runs it.
 */
#include "game/ui/library/WaitingSpinner.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Button.h"
#include "game/data/PlatformServices.h"
#include "game/ui/UIContinuousRotation.h"
#include "game/ui/UIFactory.h"

namespace game {

void WaitingSpinner::OnEnable() {
    UI_Base::OnEnable();
    if (confirm) {
        // Each show starts without the button, so ActivateBtn has to be called after the spinner
        // has been opened.
        confirm->gameObject().SetActive(false);
    }
    if (blocker) {
        blocker->SetRaycastTarget(true);
    }
    BlockLayers(true);
}

void WaitingSpinner::OnDisable() {
    UI_Base::OnDisable();
    if (blocker) {
        blocker->SetRaycastTarget(false);
    }
    BlockLayers(false);
    // Cleared so that the next show inherits neither the old action nor the old text.
    confirmAction_ = nullptr;
    if (localizeTMP && localizeTMP->TMP()) {
        localizeTMP->TMP()->SetText("");
    }
}

void WaitingSpinner::BlockLayers(bool block) {
    for (int layer = 0; layer < 32; ++layer) {
        // Each set bit names a layer: a mask of 5 picks layers 0 and 2, and the default 0 picks
        // none. Hiding walks the mask again to undo the blocking, so the mask and the source layer
        // must not change while the spinner shows.
        if (layersToBlock & (1u << layer)) {
            engine::Physics2D::IgnoreLayerCollision(raycastSourceLayer, layer, block);
        }
    }
}

void WaitingSpinner::Message(const std::string& message) {
    if (localizeTMP) {
        engine::StartTask(*this, localizeTMP->ManualMessage(message));
    }
}

void WaitingSpinner::ActivateBtn(bool result) {
    engine::Ref<WaitingSpinner> self(this);
    if (result) {
        // The action replaces an earlier one, so the last call decides what the button does.
        confirmAction_ = [self] {
            if (self) {
                self->RestartApplication();
            }
        };
    } else {
        confirmAction_ = [self] {
            if (self) {
                self->Close();
            }
        };
    }
    if (confirm) {
        confirm->gameObject().SetActive(true);
    }
}

void WaitingSpinner::OnClick() {
    // Runs a copy, because closing the spinner leads to OnDisable, which clears confirmAction_
    // while the action is still running.
    if (auto action = confirmAction_) {
        action();
    }
}

void WaitingSpinner::RestartApplication() {
    // A desktop game starts itself again rather than relaunching an activity.
    engine::Log::Info("WaitingSpinner", "restarting the game");
    PlatformServices::Instance().device().Relaunch();
}

WaitingSpinner* WaitingSpinner::Build(engine::Transform* parent) {
    // Layout: a full-screen dim, a ring of 8 dots of 22 on a radius of 46 at the middle, the
    // message 110 below it and the confirm button 220 below.
    constexpr float kRadius = 46;
    constexpr engine::Vec2 kDot{22, 22};
    constexpr engine::Vec2 kMessage{600, 60};
    constexpr float kMessageY = -110;
    constexpr engine::Vec2 kConfirm{220, 84};
    constexpr float kConfirmY = -220;

    auto* root = UIFactory::Fill("WaitingSpinner", parent);
    root->SetActive(false);
    auto* view = root->AddComponent<WaitingSpinner>();
    view->tweenType = TweenType::None;
    // The spinner has its own full-screen blocker, so it asks for no pooled backdrop.
    view->useDim = false;

    auto* blocker = UIFactory::Fill("blocker", &root->transform());
    auto* dim = blocker->AddComponent<engine::Image>();
    dim->SetColor(engine::Color::FromRgba8(16, 14, 20, 150));
    view->blocker = dim;

    auto* ring = UIFactory::Rect("ring", &root->transform(), {2 * kRadius, 2 * kRadius}, {0, 20});
    for (int i = 0; i < kDots; ++i) {
        // The ring turns counter-clockwise, so the tail lies clockwise behind the lead.
        const double a = std::numbers::pi / 2 - 2 * std::numbers::pi * i / kDots;
        auto* dot = UIFactory::Rect(
            "dot", &ring->transform(), kDot,
            {static_cast<float>(kRadius * std::cos(a)), static_cast<float>(kRadius * std::sin(a))});
        // The leading dot is brightest; the tail fades behind it.
        const auto alpha = static_cast<uint8_t>(255 - i * 26);
        auto* image = UIFactory::Panel(dot, engine::Color::FromRgba8(255, 248, 236, alpha));
        // The dots take no touches themselves; the blocker behind them does.
        image->SetRaycastTarget(false);
    }
    view->ring = ring;
    ring->AddComponent<UIContinuousRotation>()->rotationSpeed = kTurnDegreesPerSecond;
    auto* text = UIFactory::Label("txtMessage", &root->transform(), kMessage, {0, kMessageY}, "",
                                  34, engine::Color::FromRgba8(255, 248, 236));
    view->localizeTMP = text->GetComponent<Localize_TMP>();

    auto* button = UIFactory::Button("confirm", &root->transform(), kConfirm, {0, kConfirmY},
                                     "btn_confirm", engine::Color::FromRgba8(104, 176, 110));
    view->confirm = button->GetComponent<engine::Image>();
    // The view keeps the subscription, which ties the click handler to the view's own lifetime.
    view->confirmClick_ = UIFactory::OnClick(button, view, &WaitingSpinner::OnClick);
    button->gameObject().SetActive(false);
    return view;
}

} // namespace game
