/*
 * Turns the bottom inset into a lower anchor once, in Start; a full-height safe area leaves the
 * laid-out anchors alone.
 */
#include "game/ui/UISafeAreaBottom.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace game {

void UISafeAreaBottom::Start() {
    const auto& screen = engine::Screen::Get();
    const auto height = static_cast<float>(screen.height);
    auto* rect = transform().rectTransform();
    if (!rect || height <= 0 || screen.safeArea.height == height) {
        return;
    }
    // An inset of 120 on a screen 2400 high gives 0.05.
    rect->SetAnchorMin({0, screen.safeArea.y / height});
    rect->SetAnchorMax({1, 1});
}

} // namespace game
