#pragma once
// The screen extents in world units that size the board, measured once per run from the main
// camera. It is one of the run's instances, so a new run (or test) measures again.

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace game {

class ScreenSize {
public:
    // The run's cache.
    static ScreenSize& Get();

    // Fills the cache from the main camera unless it is filled already; without a main camera
    // it stays empty and a later call tries again.
    void Calc();
    void Calc(const engine::Camera& camera, int screenWidth, int screenHeight);

    // The measured extents, zero until Calc.
    engine::Vec3 limitSize;
    engine::Vec3 size;
    engine::Vec3 min;
    engine::Vec3 max;
    // Screen pixels per world unit, vertically.
    float px = 0;
    float sprPanelAdjustmentValue = 0;
};

} // namespace game
