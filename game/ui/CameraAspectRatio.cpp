/*
 * Narrows and centres the camera's viewport when the screen is wider than the target ratio, and
 * otherwise uses the full screen.
 */
#include "game/ui/CameraAspectRatio.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

namespace game {

void CameraAspectRatio::Awake() {
    RescaleCamera();
}

void CameraAspectRatio::RescaleCamera() {
    auto* camera = GetComponent<engine::Camera>();
    const auto& screen = engine::Screen::Get();
    if (!camera || screen.height <= 0) {
        return;
    }
    const double ratio =
        static_cast<double>(screen.width) / screen.height / static_cast<double>(TargetAspectRatio);
    // At 1920x1080 the ratio is 1.778 / 0.5625 = 3.16, so width is 0.316 and the left edge 0.342.
    if (ratio > 1) {
        const auto width = static_cast<float>(1 / ratio);
        camera->SetRect({(1 - width) / 2, 0, width, 1});
    } else {
        camera->SetRect({0, 0, 1, 1});
    }
}

} // namespace game
