#pragma once
// Runs the tasks of the main thread. Waiting tasks resume from the frame loop only (update,
// end of frame, fixed step), never inside the call that made them wait. The scheduler also
// owns fire-and-forget tasks and tasks bound to a component, and ends those when their owner
// goes away. Everything still pending is destroyed with the engine.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/TaskPromiseBase.h"

namespace engine {

class Wait;

// When a task bound to a component ends before finishing.
enum class TaskEnd { OnDestroy, OnDisable };

class TaskScheduler : public EngineModule {
public:
    explicit TaskScheduler(Engine& engine);
    ~TaskScheduler() override;

    // The running engine's scheduler.
    static TaskScheduler& Get();

    // Raised with the task's name and its error when a task fails and nobody awaited it or
    // read its result (cancellations excepted); the game records these.
    Event<std::string, std::exception_ptr> onTaskError{"taskError"};
    // Raises onTaskError on the running engine's scheduler, if there is one.
    static void ReportError(const std::string& task, std::exception_ptr error);

    // Takes over a started or unstarted task; an owner ends it when destroyed (or disabled).
    void Adopt(std::coroutine_handle<> task, detail::TaskPromiseBase& promise);
    void Adopt(std::coroutine_handle<> task, detail::TaskPromiseBase& promise, Component& owner,
               TaskEnd end);

    // Counts, for tests and diagnostics.
    size_t ownedTaskCount() const { return roots_.size(); }
    size_t waitingCount() const;

private:
    friend class Wait;
    struct Root {
        std::coroutine_handle<> handle;
        Ref<Component> owner;
        bool owned = false;
        TaskEnd end = TaskEnd::OnDestroy;
    };

    void Register(Wait& wait);
    void Unregister(Wait& wait);
    std::vector<Wait*>& ListFor(const Wait& wait);
    // Resumes the due waits of a list that were registered before this pass began.
    void RunList(std::vector<Wait*>& list);
    // Frees finished tasks and ends those whose owner is gone.
    void Sweep();

    Engine& engine_;
    std::vector<Wait*> frameWaits_;
    std::vector<Wait*> endOfFrameWaits_;
    std::vector<Wait*> fixedWaits_;
    std::vector<Root> roots_;
    Subscription updateHook_;
    Subscription endOfFrameHook_;
    Subscription fixedHook_;
};

} // namespace engine
