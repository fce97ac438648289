#pragma once
// What the shine's presenter reads: the effector's settings, and the rect's last seen place,
// turn and scale, so the band's rectangle is measured again only when one of them changed.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/ui/shine/LightingEffector.h"

namespace game {

class LightingEffectData {
public:
    explicit LightingEffectData(LightingEffector& effector) : effector_(&effector) {}

    LightingEffector* effector() const { return effector_.get(); }
    float Speed() const { return effector_ ? effector_->Speed : 0; }
    float CooldownTime() const { return effector_ ? effector_->CooldownTime : 0; }
    engine::Color Color() const { return effector_ ? effector_->Color : engine::Color::White(); }
    float Width() const { return effector_ ? effector_->Width : 0; }
    float Intensity() const { return effector_ ? effector_->Intensity : 0; }
    float Angle() const { return effector_ ? effector_->Angle : 0; }
    engine::Vec2 ParentPosition() const {
        return effector_ ? effector_->ParentPosition : engine::Vec2{};
    }
    engine::Vec2 ParentSize() const { return effector_ ? effector_->ParentSize : engine::Vec2{}; }
    float IsOverlay() const { return effector_ ? effector_->IsOverlay() : 0; }

    engine::Vec3 position{};
    engine::Vec3 rotation{};
    engine::Vec3 localScale{1, 1, 1};

private:
    engine::Ref<LightingEffector> effector_;
};

} // namespace game
