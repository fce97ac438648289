/*
 * Sends small event pass marks flying from a board position to a landing spot on screen and raises
 * onParticleArrived as each one lands. EmitParticle creates the marks and lists them in flying_;
 * the end of a mark's tween calls Land, which takes it off the list and reports its type. A switch
 * to the out-game view lands the marks still in flight early, so their arrivals are still raised.
 */
#include "game/hud/InGameParticleProvider.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/data/BoardLinks.h"
#include "game/data/GameEffect.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/TimeProvider.h"
#include "game/hud/InGameUI.h"
#include "game/hud/UIGameHud.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

constexpr float kMarkSize = 34;

// Measures a screen point from the area's rect origin: with the origin at x 100, a point at x 340
// becomes 240.
engine::Vec2 LocalPoint(engine::RectTransform& area, engine::Vec3 screen) {
    auto rect = area.worldRect();
    return {screen.x - rect.x, screen.y - rect.y};
}

} // namespace

void InGameParticleProvider::Awake() {
    link_ = IEventPassParticles::Set(this);
    switches_ = GameEvents::OnSwitchInOut().Subscribe([this](GameMode mode) {
        if (mode == GameMode::OutGame) {
            WhenDisable();
        }
    });
}

void InGameParticleProvider::OnDestroy() {
    link_.Reset();
    switches_.Reset();
}

void InGameParticleProvider::EmitParticle(EventPassType type, engine::Vec3 worldPos, int count) {
    if (type == EventPassType::None || count <= 0) {
        return;
    }
    EventPassType running = EventPassType::None;
    auto* links = IBoardLinks::Current();
    if (!links || !links->TryGetActiveEventPass(running, TimeProvider::Now()) || running != type) {
        return;
    }
    auto* area = transform().rectTransform();
    auto* ui = InGameUI::Instance();
    auto* badge = ui && ui->Hud() ? ui->Hud()->Level() : nullptr;
    // A landing spot given for this type wins; without one the marks fly to the level badge.
    engine::RectTransform* landing = landingTarget ? landingTarget(type) : nullptr;
    if (landing == nullptr && badge != nullptr) {
        landing = badge->transform().rectTransform();
    }
    if (area == nullptr || landing == nullptr) {
        return;
    }
    auto target = landing->worldRect();
    auto to = LocalPoint(*area, {target.x + target.width / 2, target.y + target.height / 2, 0});
    auto from = LocalPoint(*area, GameEffect::WorldToScreen(worldPos));
    auto sprite = GameResLoader::EventPassRes(type);
    for (int i = 0; i < count; ++i) {
        auto* mark =
            UIFactory::Rect("eventPassMark", &transform(), {kMarkSize, kMarkSize}, from, {0, 0});
        auto* image = mark->AddComponent<engine::Image>();
        image->SetSprite(sprite);
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        flying_.push_back({mark, type});
        engine::Ref<engine::GameObject> ref(mark);
        // Starts are staggered: with a count of 3 the marks leave after 0, 1 and 2 times kStagger.
        engine::Tweens::AnchorPos(*mark->transform().rectTransform(), to, kFlightSeconds)
            .SetDelay(kStagger * static_cast<float>(i))
            .SetEase(engine::Ease::InQuad)
            .OnComplete([this, ref] { Land(ref.get()); })
            .SetLink(*mark);
    }
}

void InGameParticleProvider::Land(engine::GameObject* go) {
    auto it = std::find_if(flying_.begin(), flying_.end(),
                           [go](const Mark& m) { return m.go.get() == go; });
    if (it == flying_.end()) {
        return;
    }
    auto type = it->type;
    // Erased before the event is raised, so a second call for the same mark finds nothing and each
    // arrival counts once. The type is copied first because erasing invalidates the iterator.
    flying_.erase(it);
    if (go) {
        go->SetActive(false);
        engine::GameObject::Destroy(go);
    }
    onParticleArrived.Raise(type);
}

void InGameParticleProvider::WhenDisable() {
    // Land erases from flying_, so the loop walks a copy.
    auto marks = flying_;
    for (auto& mark : marks) {
        if (mark.go) {
            engine::Tweens::Kill(mark.go->transform().rectTransform());
        }
        Land(mark.go.get());
    }
}

} // namespace game
