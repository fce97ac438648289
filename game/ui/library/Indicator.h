#pragma once
// A blinking badge: hidden when it wakes, and while shown its image fades between `maxAlpha`
// and `minAlpha`, `blinkDuration` each way, for as long as it shows.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/Image.h"

namespace game {

class Indicator : public engine::Component {
public:
    float blinkDuration = 0.5f;
    float minAlpha = 0.2f;
    float maxAlpha = 1;

    void OnIndicator(bool on);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Image> image_;
    engine::SequenceHandle blink_;
};

} // namespace game
