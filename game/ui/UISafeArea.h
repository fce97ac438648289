#pragma once
// Fits a screen's rect to the device's safe area when it wakes: from the safe area's bottom to
// 20 px above its top, keeping the horizontal anchors; on a screen without insets the anchors
// stay as laid out.

#include "engine/core/Component.h"

namespace game {

class UISafeArea : public engine::Component {
public:
    static constexpr float TOLERANCE = 0.01f;
    static constexpr float kTopAllowance = 20;

protected:
    void Awake() override;
};

} // namespace game
