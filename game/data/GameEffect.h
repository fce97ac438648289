#pragma once
// The flights of reward icons: small icons thrown from where a reward appears along a curve to
// its counter, one launched every 0.1 s, each calling back when it lands. Icons fly over every
// screen on an overlay canvas of their own, in screen points; their routines run on that
// overlay and end with it.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"

namespace game {

class GameEffect {
public:
    // The overlay of the flying icons, made when the first icon flies; one of the run's
    // instances.
    struct RunState {
        engine::Ref<engine::Component> layer;
    };

    // The overlay's sort order: above the HUD and the screens.
    static constexpr int kSortingOrder = 600;
    static constexpr float kLaunchGapSeconds = 0.1f;
    static constexpr float kGrowSeconds = 0.3f;
    static constexpr float kFlightDelaySeconds = 0.25f;
    // The icon size at scale 1, and the least a player can still make out.
    static constexpr float kIconPoints = 160;
    static constexpr float kSmallestIconPoints = 44;

    // Throws `count` icons from `start` to `end` (screen points). `spd` is in world units per
    // second; `onComplete` runs once per icon, as it lands.
    static void Throw(engine::SpritePtr sp, engine::Vec3 start, engine::Vec3 end, int count,
                      float scale, float spd, std::function<void()> onComplete);
    // Runs the action after `delay` seconds of game time.
    static void ExecuteWithDelay(std::function<void()> execute, float delay);
    // The landing bump of a counter's icon.
    static void IconHitEffect(engine::Transform& icon);

    // Screen points per world unit: the main camera's, or the portrait view's 128.
    static float PointsPerUnit();
    // A world position (the board's) as a screen point.
    static engine::Vec3 WorldToScreen(engine::Vec3 world);
    // How many icons are in the air.
    static int FlyingCount();
};

} // namespace game
