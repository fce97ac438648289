/*
 * Raises the tick before each wait, so those subscribed before Start are called at once.
 */
#include "game/data/MainLooper.h"

#include "engine/task/Tasks.h"

namespace game {

void MainLooper::Start() {
    engine::StartTask(*this, Loop());
}

engine::Task<> MainLooper::Loop() {
    for (;;) {
        OnExecuteEverySecond.Raise();
        auto second = engine::Tasks::Delay(1.0);
        // A false result ends the loop for good.
        if (!co_await second) {
            co_return;
        }
    }
}

} // namespace game
