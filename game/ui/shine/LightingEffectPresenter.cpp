/*
 * Each tick advances a two-state timer, sweep or rest, then copies the effector's settings into
 * the view's material. Measuring comes before the copy, so a moved rect reaches the material in
 * the same tick. The timer runs even while the view is stopped; only the progress write depends on
 * playing.
 */
#include "game/ui/shine/LightingEffectPresenter.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

namespace {
constexpr float kEnd = 2;
constexpr float kStart = -1;

float Squared(engine::Vec3 v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}
} // namespace

void LightingEffectPresenter::UpdateProcess() {
    UpdateProcess(engine::Time::Get().deltaTime);
}

void LightingEffectPresenter::UpdateProcess(float deltaTime) {
    if (!waiting_) {
        // At speed 1 the sweep from -1 to 2 takes three seconds; a cooldown of 2 makes the cycle
        // about five.
        progress_ += deltaTime * data_->Speed();
        if (progress_ > kEnd) {
            waiting_ = true;
            cooldown_ = data_->CooldownTime();
        }
    } else {
        cooldown_ -= deltaTime;
        if (cooldown_ <= 0) {
            waiting_ = false;
            progress_ = kStart;
        }
    }

    if (auto* effector = data_->effector(); effector && effector->initialized()) {
        auto& t = effector->transform();
        const auto position = t.position();
        const auto rotation = t.eulerAngles();
        const auto scale = t.localScale();
        // The lengths are squared, so 1e-10 means a change of about 0.00001; smaller jitter
        // doesn't trigger a new measurement.
        if (Squared(position - data_->position) >= 1e-10f ||
            Squared(rotation - data_->rotation) >= 1e-10f ||
            Squared(scale - data_->localScale) >= 1e-10f) {
            effector->UpdateTransform();
            data_->position = position;
            data_->rotation = rotation;
            data_->localScale = scale;
        }
    }

    if (auto* material = view_->SharedMaterial()) {
        using Props = LightingEffectShaderPropertiesExtension;
        Props::SetScreenCoordinates(*material, data_->IsOverlay());
        Props::SetLightingEffectProperties(*material, data_->Color(), data_->Width(),
                                           data_->Intensity(), data_->Angle(),
                                           data_->ParentPosition(), data_->ParentSize());
        if (view_->IsPlaying()) {
            Props::SetProgress(*material, progress_);
        }
    }
}

} // namespace game
