#pragma once
// The modal's entrance: it grows from nothing past its size and settles, with a small turn,
// while it fades in; 0.4 s on real time.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/ITweenAction.h"

namespace game {

class ModalAction : public ITweenAction {
public:
    static constexpr float kLength = 0.4f;

    void TweenSet(engine::GameObject& target) override;
    void PlayTween(std::function<void()> complete) override;

private:
    engine::Ref<engine::GameObject> target_;
    engine::Ref<engine::CanvasGroup> group_;
    engine::Vec3 scale_{1, 1, 1};
};

} // namespace game
