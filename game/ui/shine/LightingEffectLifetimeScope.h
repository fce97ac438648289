#pragma once
// Wires the shine on its object: the settings (LightingEffector) and the view
// (LightingEffectView) laid out there, and the data, presenter and per-frame entry made here,
// which it runs every frame. Add it last, once the other two are set up.
//
//   auto* shine = button->AddComponent<LightingEffector>();
//   button->AddComponent<LightingEffectView>();
//   button->AddComponent<LightingEffectLifetimeScope>();

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "game/ui/shine/LightingEffectData.h"
#include "game/ui/shine/LightingEffectPresenter.h"

namespace game {

class LightingEffectLifetimeScope : public engine::Component {
public:
    void Configure();
    LightingEffectPresenter* presenter() const { return presenter_.get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    std::unique_ptr<LightingEffectData> data_;
    std::unique_ptr<LightingEffectPresenter> presenter_;
    std::optional<LightingEffectEntryPoint> entryPoint_;
};

} // namespace game
