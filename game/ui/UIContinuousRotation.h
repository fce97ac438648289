#pragma once
// An endless spinner: while shown, the object turns about the view axis at `rotationSpeed`
// degrees a second, each turn going on from where the last ended.

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace game {

class UIContinuousRotation : public engine::Component {
public:
    float rotationSpeed = 360;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::TweenHandle rotationTweener_;
};

} // namespace game
