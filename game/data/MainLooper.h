#pragma once
// The game's one-second tick: raised once when the looper starts, then after every second of
// game time, so it stands still while the game's time scale is 0.

#include <functional>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"

namespace game {

class MainLooper : public engine::Component {
public:
    engine::Event<> OnExecuteEverySecond{"MainLooper.OnExecuteEverySecond"};

    // Joins the tick for as long as the subscription lives.
    [[nodiscard]] engine::Subscription AddExecuteEverySecond(std::function<void()> action) {
        return OnExecuteEverySecond.Subscribe(std::move(action));
    }

protected:
    void Start() override;

private:
    engine::Task<> Loop();
};

} // namespace game
