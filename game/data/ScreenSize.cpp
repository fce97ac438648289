/*
 * Measures the camera's view in world units once and derives the board's size limit from it. The
 * first Calc finds the main camera and the screen's pixels and passes them to the second, which
 * does the arithmetic; a nonzero size marks the cache as filled for both.
 */
#include "game/data/ScreenSize.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/data/GameRun.h"

namespace game {

ScreenSize& ScreenSize::Get() {
    return GameRun::Current().Get<ScreenSize>();
}

void ScreenSize::Calc() {
    if (size.Length() != 0) {
        return;
    }
    auto* camera = engine::Camera::main();
    if (camera == nullptr) {
        engine::Log::Warn("ScreenSize", "no main camera to measure the screen with");
        return;
    }
    const auto& screen = engine::Engine::Current().screen();
    Calc(*camera, screen.width, screen.height);
}

void ScreenSize::Calc(const engine::Camera& camera, int screenWidth, int screenHeight) {
    if (size.Length() != 0) {
        return;
    }
    max = camera.ViewportToWorldPoint({1, 1, 0});
    min = camera.ViewportToWorldPoint({0, 0, 0});
    // Doubling the top right corner gives the full extents only for a camera centred on the world
    // origin.
    size = {2 * max.x, 2 * max.y, 0};
    px = static_cast<float>(screenHeight) / size.y;
    // The width of a 9:16 view of the camera's height.
    float c = 2 * camera.orthographicSize() * 0.5625f;
    if (size.x > c) {
        // With an orthographic size of 5 the view is 10 high and c is 5.625; a wider view is
        // limited to 5.0625 by 9.
        limitSize = {0.9f * c, 0.9f * size.y, 0};
        sprPanelAdjustmentValue = 0.65f;
    } else {
        // Tall phones use the full width; classic 16:9 ones keep a margin.
        float f = screenWidth > 0 && screenHeight / screenWidth < 2 ? 0.93f : 1.0f;
        // The ratio is an integer division: 1920 / 1080 gives 1 and the 0.93 margin, 2400 / 1080
        // gives 2 and the full width.
        limitSize = size * f;
        sprPanelAdjustmentValue = 0.8f;
    }
}

} // namespace game
