#pragma once
// An open animation of a view: TweenSet puts the target in its starting pose, PlayTween plays
// it and calls `complete` at its end. A new action is made for every open.

#include <functional>

namespace engine {
class GameObject;
}

namespace game {

class ITweenAction {
public:
    virtual ~ITweenAction() = default;
    virtual void TweenSet(engine::GameObject& target) = 0;
    virtual void PlayTween(std::function<void()> complete) = 0;
};

} // namespace game
