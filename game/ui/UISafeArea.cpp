/*
 * Turns the safe area's pixels into vertical anchors, which are fractions of the screen height,
 * once in Awake.
 */
#include "game/ui/UISafeArea.h"

#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace game {

void UISafeArea::Awake() {
    const auto& screen = engine::Screen::Get();
    const auto& safe = screen.safeArea;
    const auto height = static_cast<float>(screen.height);
    auto* rect = transform().rectTransform();
    if (!rect || height <= 0 || std::fabs(safe.height - height) < TOLERANCE) {
        return;
    }
    rect->SetAnchorMin({rect->anchorMin().x, safe.y / height});
    // Height 2400 with a safe area from 100 to 2300 gives a top anchor of 2320 / 2400, about
    // 0.967.
    rect->SetAnchorMax({rect->anchorMax().x, (safe.y + safe.height + kTopAllowance) / height});
}

} // namespace game
