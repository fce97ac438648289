#include "engine/task/MainThreadSwitch.h"

#include "engine/core/MainThread.h"

namespace engine {

bool MainThreadSwitch::await_ready() const {
    return MainThread::IsMainThread();
}

void MainThreadSwitch::await_suspend(std::coroutine_handle<> caller) {
    pending_ = std::make_shared<std::unique_ptr<Wait>>();
    std::weak_ptr<std::unique_ptr<Wait>> weak = pending_;
    // The main thread registers the wait, so only the main thread touches the scheduler.
    MainThread::Post([weak, caller] {
        auto pending = weak.lock();
        if (!pending) {
            return;
        }
        *pending = std::make_unique<Wait>(Wait::Kind::NextUpdate, CancellationToken{});
        (*pending)->await_suspend(caller);
    });
}

} // namespace engine
