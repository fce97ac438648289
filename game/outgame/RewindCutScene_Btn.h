#pragma once
// The replay button of a floor's cutscene, on the floor's sign: hidden for cutscene 1, pulsing
// while shown; a tap plays the cutscene again at once.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Transform;
}

namespace game {

class RewindCutScene_Btn : public engine::Component {
public:
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 1;

    void SetCutScene(int32_t cutsceneId);
    void OnClick();
    int32_t id() const { return id_; }

    // A round button under `parent`, found as "btnCutscene".
    static RewindCutScene_Btn* Build(engine::Transform* parent, float x, float y);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopPulse();

    int32_t id_ = 0;
    engine::TweenHandle tween_;
    engine::Subscription click_;
};

} // namespace game
