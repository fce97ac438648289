#include "game/ui/library/WaitingSpinner.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/ui/UIFactory.h"

namespace game {

void WaitingSpinner::Message(const std::string& text) {
    if (localizeTMP) {
        localizeTMP->SetText(text);
    }
}

void WaitingSpinner::Update() {
    if (!ring) {
        return;
    }
    // Turns in whole dot steps, as a phone's activity ring does.
    constexpr float kStep = 360.f / kDots;
    angle_ =
        std::fmod(angle_ + kTurnDegreesPerSecond * engine::Time::Get().unscaledDeltaTime, 360.f);
    ring->transform().SetLocalEulerAngles({0, 0, -std::floor(angle_ / kStep) * kStep});
}

void WaitingSpinner::OnClose() {
    Message("");
}

WaitingSpinner* WaitingSpinner::Build(engine::Transform* parent) {
    // Layout: a full-screen dim, a ring of 8 dots of 22 on a radius of 46 at the middle, the
    // message 110 below it.
    constexpr float kRadius = 46;
    constexpr engine::Vec2 kDot{22, 22};
    constexpr engine::Vec2 kMessage{600, 60};
    constexpr float kMessageY = -110;

    auto* root = UIFactory::Fill("WaitingSpinner", parent);
    auto& canvas = *root->AddComponent<engine::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName("Waiting");
    canvas.SetSortingOrder(0);
    auto* view = root->AddComponent<WaitingSpinner>();

    auto* blocker = UIFactory::Fill("blocker", &root->transform());
    auto* dim = blocker->AddComponent<engine::Image>();
    dim->SetColor(engine::Color::FromRgba8(16, 14, 20, 150));
    view->blocker = blocker;

    auto* ring = UIFactory::Rect("ring", &root->transform(), {2 * kRadius, 2 * kRadius}, {0, 20});
    for (int i = 0; i < kDots; ++i) {
        const double a = std::numbers::pi / 2 + 2 * std::numbers::pi * i / kDots;
        auto* dot = UIFactory::Rect(
            "dot", &ring->transform(), kDot,
            {static_cast<float>(kRadius * std::cos(a)), static_cast<float>(kRadius * std::sin(a))});
        // The leading dot is brightest; the tail fades behind it.
        const auto alpha = static_cast<uint8_t>(255 - i * 26);
        auto* image = UIFactory::Panel(dot, engine::Color::FromRgba8(255, 248, 236, alpha));
        image->SetRaycastTarget(false);
    }
    view->ring = ring;
    view->localizeTMP = UIFactory::Label("txtMessage", &root->transform(), kMessage, {0, kMessageY},
                                         "", 34, engine::Color::FromRgba8(255, 248, 236));
    view->localizeTMP->SetRaycastTarget(false);
    root->SetActive(false);
    return view;
}

} // namespace game
