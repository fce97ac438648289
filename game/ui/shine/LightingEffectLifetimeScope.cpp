/*
 * Builds the shine's chain once in Awake, from settings to data to presenter to entry point, and
 * ticks it each frame; if the effector or the view is absent, it logs a warning and Update does
 * nothing.
 */
#include "game/ui/shine/LightingEffectLifetimeScope.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

namespace {
constexpr const char* kLog = "LightingEffect";
}

void LightingEffectLifetimeScope::Awake() {
    Configure();
}

void LightingEffectLifetimeScope::Configure() {
    auto* effector = GetComponent<LightingEffector>();
    if (!effector) {
        engine::Log::Warn(kLog, "LightingEffector is not found.");
        return;
    }
    data_ = std::make_unique<LightingEffectData>(*effector);
    auto* view = GetComponent<LightingEffectView>();
    if (!view) {
        engine::Log::Warn(kLog, "LightingEffectView is not found.");
        return;
    }
    view->Construct(*effector);
    if (effector->PlayOnStart && view->isActiveAndEnabled()) {
        view->Play();
    }
    // Refers to *data_, which is declared earlier in the class and therefore destroyed later.
    presenter_ = std::make_unique<LightingEffectPresenter>(*data_, *view);
    entryPoint_.emplace(*presenter_);
}

void LightingEffectLifetimeScope::Update() {
    if (entryPoint_) {
        entryPoint_->Tick();
    }
}

} // namespace game
