#pragma once
// Keeps a camera's view at 9:16: on a wider screen the viewport narrows to the middle, with
// bars left and right; otherwise it is the whole screen. Applied when the component wakes.

#include "engine/core/Component.h"

namespace game {

class CameraAspectRatio : public engine::Component {
public:
    static constexpr float TargetAspectRatio = 0.5625f;

    void RescaleCamera();

protected:
    void Awake() override;
};

} // namespace game
