#pragma once
// The shine's settings on a UI object, and the screen rectangle the band crosses: the object's
// rect in screen pixels from the top (overlay canvases, which all of ours are), with the
// position at its bottom-left corner, or its top-left for a negative angle.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace game {

class LightingEffector : public engine::Component {
public:
    float Speed = 1;
    float CooldownTime = 2;
    engine::Color Color = engine::Color::White();
    float Width = 0.1f;
    float Intensity = 1;
    float Angle = 0;
    bool UseChildApply = true;
    bool PlayOnStart = true;

    engine::Vec2 ParentPosition{};
    engine::Vec2 ParentSize{};
    bool initialized() const { return initialized_; }
    // 1 on an overlay canvas, 0 without a canvas.
    float IsOverlay() const { return canvas_ ? 1.f : 0.f; }
    engine::RectTransform* rect() const { return rect_; }

    void Initialize();
    void UpdateTransform();

protected:
    void Awake() override;

private:
    engine::RectTransform* rect_ = nullptr;
    engine::Ref<engine::Canvas> canvas_;
    engine::Vec3 corners_[4];
    bool initialized_ = false;
};

} // namespace game
