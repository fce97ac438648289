/*
 * Finds the rect and its canvas once, then measures the rect on demand into the public position
 * and size.
 */
#include "game/ui/shine/LightingEffector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace game {

namespace {
constexpr const char* kLog = "LightingEffector";
}

void LightingEffector::Awake() {
    Initialize();
}

void LightingEffector::Initialize() {
    if (initialized_) {
        return;
    }
    rect_ = transform().rectTransform();
    if (!rect_) {
        engine::Log::Error(kLog, "LightingEffector needs a rect: {}", gameObject().name());
        // This return and the one for a missing canvas leave the flag false, so a later call tries
        // again.
        return;
    }
    canvas_ = gameObject().GetComponentInParent<engine::Canvas>();
    if (!canvas_) {
        engine::Log::Error(kLog, "LightingEffector found no canvas above {}", gameObject().name());
        return;
    }
    initialized_ = true;
    // The canvas must be found by now, because the measurement flips y only when there is one.
    UpdateTransform();
}

void LightingEffector::UpdateTransform() {
    if (!rect_) {
        return;
    }
    // Our canvases draw over the screen, so world corners are screen pixels (origin
    // bottom-left); the band counts from the top.
    rect_->GetWorldCorners(corners_);
    const auto& position = Angle >= 0 ? corners_[0] : corners_[1];
    ParentPosition = {position.x, position.y};
    ParentSize = {corners_[2].x - corners_[0].x, corners_[2].y - corners_[0].y};
    if (canvas_) {
        // On a screen 1280 high, a corner at y 200 from the bottom becomes 1080 from the top.
        ParentPosition.y = static_cast<float>(engine::Screen::Get().height) - ParentPosition.y;
    }
}

} // namespace game
