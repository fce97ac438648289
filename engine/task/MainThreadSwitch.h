#pragma once
// Brings a task back to the main thread after an outside service resumed it on its own
// thread. On the main thread it does nothing; elsewhere the task continues in the next
// update of the frame loop.

#include <coroutine>
#include <memory>

#include "engine/task/Wait.h"

namespace engine {

class MainThreadSwitch {
public:
    MainThreadSwitch() = default;
    MainThreadSwitch(MainThreadSwitch&&) = default;

    // Awaitable
    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> caller);
    void await_resume() const {}

private:
    // The wait that resumes the task; the posted action sees it gone if the task was
    // destroyed first.
    std::shared_ptr<std::unique_ptr<Wait>> pending_;
};

} // namespace engine
