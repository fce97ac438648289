/*
 * Throws reward icons across an overlay that is built on first use and kept in the run's state.
 * Throw starts ThrowAll on that overlay, which calls Launch once per icon with a gap between them;
 * Launch works out the curve in world units, then moves the icon in screen points. The overlay's
 * counter goes up at launch and down at landing, and FlyingCount reads it. Delayed actions run on
 * the same overlay.
 */
#include "game/data/GameEffect.h"

#include <random>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/task/Tasks.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/data/GameRun.h"
#include "game/data/VectorUtil.h"

namespace game {

namespace {

// In world units: at 128 points per unit an icon starts up to 25.6 points off on each axis.
constexpr float kScatter = 0.2f;
constexpr float kCurveHeight = 0.3f;
constexpr float kDefaultPointsPerUnit = 128;

// The overlay that carries the flying icons and runs their routines.
class RewardEffectLayer : public engine::Component {
public:
    int flying = 0;
};

RewardEffectLayer& Layer() {
    auto& state = GameRun::Current().Get<GameEffect::RunState>();
    // The reference is tested on each call, so a missing overlay is built anew. The cast below
    // relies on a RewardEffectLayer being what is stored here.
    if (!state.layer) {
        auto* go = engine::GameObject::CreateUI("RewardEffects");
        auto& rt = *go->transform().rectTransform();
        rt.SetAnchors({0, 0}, {1, 1});
        rt.Stretch();
        go->AddComponent<engine::Canvas>()->SetSortingOrder(GameEffect::kSortingOrder);
        state.layer = go->AddComponent<RewardEffectLayer>();
    }
    return static_cast<RewardEffectLayer&>(*state.layer);
}

// Screen points and the flight's world units, through the main camera when there is one.
engine::Vec3 ToWorld(engine::Vec3 screen) {
    if (auto* camera = engine::Camera::main()) {
        return camera->ScreenToWorldPoint(screen);
    }
    // Without a camera the screen's centre is the world's origin: on a screen 1080 wide, x = 668
    // gives (668 - 540) / 128 = 1. ToScreen reverses this.
    const auto& screenSize = engine::Screen::Get();
    return {(screen.x - screenSize.width / 2.f) / kDefaultPointsPerUnit,
            (screen.y - screenSize.height / 2.f) / kDefaultPointsPerUnit, 0};
}

engine::Vec3 ToScreen(engine::Vec3 world) {
    if (auto* camera = engine::Camera::main()) {
        auto p = camera->WorldToScreenPoint(world);
        return {p.x, p.y, 0};
    }
    const auto& screenSize = engine::Screen::Get();
    return {world.x * kDefaultPointsPerUnit + screenSize.width / 2.f,
            world.y * kDefaultPointsPerUnit + screenSize.height / 2.f, 0};
}

float Scatter() {
    std::uniform_real_distribution<float> spread(-kScatter, kScatter);
    return spread(engine::Engine::Current().random());
}

void Launch(RewardEffectLayer& layer, const engine::SpritePtr& sp, engine::Vec3 start,
            engine::Vec3 end, float scale, float spd, const std::function<void()>& onComplete) {
    auto worldStart = ToWorld(start);
    auto worldEnd = ToWorld(end);
    // Only the start is scattered, and before the curve and screen start are derived from it, so
    // icons set out apart but land on the same point.
    worldStart.x += Scatter();
    worldStart.y += Scatter();
    auto curve = VectorUtil::CalcBottomCurvePoint(worldStart, worldEnd, kCurveHeight, true);
    auto s = ToScreen(worldStart);

    // A scale of 0.25 would give 40 points and is raised to 44.
    float points = std::max(GameEffect::kSmallestIconPoints, GameEffect::kIconPoints * scale);
    auto* icon = engine::GameObject::CreateUI("RewardIcon", &layer.transform());
    auto& rt = *icon->transform().rectTransform();
    rt.SetSizeDelta({points, points});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetSprite(sp);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    icon->transform().SetPosition(s);
    icon->transform().SetLocalScale({0, 0, 1});
    ++layer.flying;

    // Growth takes 0.3 s and the flight starts after 0.25 s, so the icon is still growing slightly
    // as it leaves.
    engine::Tweens::Scale(icon->transform(), 1.f, GameEffect::kGrowSeconds)
        .SetTarget(icon->transform());
    engine::Ref<engine::GameObject> flying = icon;
    engine::Ref<RewardEffectLayer> owner = &layer;
    // With SetSpeedBased this number is a speed, not a duration: spd 10 at 128 points per unit is
    // 1280 points per second.
    engine::Tweens::Path(icon->transform(), {ToScreen(curve), end},
                         spd * GameEffect::PointsPerUnit())
        .SetSpeedBased()
        .SetEase(engine::Ease::InOutCirc)
        .SetDelay(GameEffect::kFlightDelaySeconds)
        .OnComplete([flying, owner, onComplete] {
            // The icon or the overlay may be gone by now, so each is tested before use.
            if (flying) {
                // A very short flight can end before the growth does, so tweens on the transform
                // are stopped before it is destroyed.
                engine::Tweens::Kill(&flying->transform());
                engine::GameObject::Destroy(flying.get());
            }
            if (owner) {
                // Lowered before the callback, so the callback of the last icon in the air already
                // sees a FlyingCount of 0.
                --owner->flying;
            }
            if (onComplete) {
                onComplete();
            }
        });
}

// The arguments are taken by value because the coroutine goes on after Throw has returned. Three
// icons leave at about 0, 0.1 and 0.2 s.
engine::Task<> ThrowAll(engine::Ref<RewardEffectLayer> layer, engine::SpritePtr sp,
                        engine::Vec3 start, engine::Vec3 end, int count, float scale, float spd,
                        std::function<void()> onComplete) {
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            auto gap = engine::Tasks::Delay(GameEffect::kLaunchGapSeconds);
            // If the wait reports false the remaining icons are not launched, and onComplete
            // doesn't run for them.
            if (!co_await gap) {
                co_return;
            }
        }
        if (!layer) {
            co_return;
        }
        Launch(*layer, sp, start, end, scale, spd, onComplete);
    }
}

engine::Task<> Later(std::function<void()> execute, float delay) {
    auto wait = engine::Tasks::Delay(delay);
    if (co_await wait && execute) {
        execute();
    }
}

} // namespace

float GameEffect::PointsPerUnit() {
    if (auto* camera = engine::Camera::main()) {
        return camera->pixelsPerUnit();
    }
    return kDefaultPointsPerUnit;
}

engine::Vec3 GameEffect::WorldToScreen(engine::Vec3 world) {
    return ToScreen(world);
}

int GameEffect::FlyingCount() {
    // Reads the state without creating it, so asking for the count never builds the overlay.
    auto* state = GameRun::FindCurrent<RunState>();
    auto* layer = state ? static_cast<RewardEffectLayer*>(state->layer.get()) : nullptr;
    return layer ? layer->flying : 0;
}

void GameEffect::Throw(engine::SpritePtr sp, engine::Vec3 start, engine::Vec3 end, int count,
                       float scale, float spd, std::function<void()> onComplete) {
    // Returns before the overlay is built; onComplete isn't called for a count of zero or less.
    if (count <= 0) {
        return;
    }
    auto& layer = Layer();
    engine::StartTask(layer, ThrowAll(&layer, std::move(sp), start, end, count, scale, spd,
                                      std::move(onComplete)));
}

void GameEffect::ExecuteWithDelay(std::function<void()> execute, float delay) {
    // Builds the overlay if needed, even though no icon flies. The action is tied to it and is
    // lost if the overlay goes first.
    engine::StartTask(Layer(), Later(std::move(execute), delay));
}

void GameEffect::IconHitEffect(engine::Transform& icon) {
    icon.SetLocalScale({0.9f, 0.9f, 1});
    // Stops a bump still running from an earlier landing, so two sequences don't fight over the
    // scale. Each bump restarts from 0.9 and settles at 1 after 0.6 s, whatever scale the icon had
    // before.
    engine::Tweens::Kill(&icon);
    engine::Tweens::Sequence()
        .Append(engine::Tweens::Scale(icon, 1.1f, 0.3f).SetEase(engine::Ease::OutBack))
        .Append(engine::Tweens::Scale(icon, 1.f, 0.3f))
        .SetTarget(icon);
}

} // namespace game
