#pragma once
// The popup's entrance: it rises from below the screen, tilted and transparent, settles with a
// small bounce and a wobble, and fades in; half a second on real time.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/ITweenAction.h"

namespace game {

class PopupAction : public ITweenAction {
public:
    static constexpr float kLength = 0.5f;

    void TweenSet(engine::GameObject& target) override;
    void PlayTween(std::function<void()> complete) override;

private:
    engine::Ref<engine::GameObject> target_;
    engine::Ref<engine::CanvasGroup> group_;
    engine::Vec3 origin_;
};

} // namespace game
