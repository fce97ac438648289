#include "engine/task/TaskScheduler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/task/Wait.h"

namespace engine {

namespace {
// Tasks resume after the behaviours' updates and after the tweens of the frame, so a task
// that awaits a tween sees it finished in the frame it finished.
constexpr int kUpdateOrder = 100;
} // namespace

TaskScheduler::TaskScheduler(Engine& engine) : engine_(engine) {
    updateHook_ = engine.AddHook(
        Engine::Phase::Update,
        [this] {
            Sweep();
            RunList(frameWaits_);
            Sweep();
        },
        kUpdateOrder);
    endOfFrameHook_ = engine.AddHook(Engine::Phase::EndOfFrame, [this] {
        Sweep();
        RunList(endOfFrameWaits_);
        Sweep();
    });
    fixedHook_ = engine.AddHook(Engine::Phase::FixedUpdate, [this] {
        Sweep();
        RunList(fixedWaits_);
    });
}

TaskScheduler::~TaskScheduler() {
    updateHook_.Reset();
    endOfFrameHook_.Reset();
    fixedHook_.Reset();
    // Destroying a frame unregisters its waits; tasks may own further tasks, so loop.
    while (!roots_.empty()) {
        auto roots = std::move(roots_);
        roots_.clear();
        for (auto& root : roots) {
            if (root.handle) {
                root.handle.destroy();
            }
        }
    }
    // Waits of tasks held elsewhere outlive us; they must not call back.
    for (auto* list : {&frameWaits_, &endOfFrameWaits_, &fixedWaits_}) {
        for (Wait* w : *list) {
            if (w) {
                w->scheduler_ = nullptr;
            }
        }
    }
}

TaskScheduler& TaskScheduler::Get() {
    return Engine::Current().Module<TaskScheduler>();
}

void TaskScheduler::ReportError(const std::string& task, std::exception_ptr error) {
    auto* engine = Engine::TryCurrent();
    if (auto* scheduler = engine ? engine->FindModule<TaskScheduler>() : nullptr) {
        scheduler->onTaskError.Raise(task, error);
    }
}

void TaskScheduler::Adopt(std::coroutine_handle<> task, detail::TaskPromiseBase& promise) {
    promise.detached = true;
    roots_.push_back(Root{task, {}, false, TaskEnd::OnDestroy});
    if (!promise.started) {
        promise.started = true;
        task.resume();
    }
}

void TaskScheduler::Adopt(std::coroutine_handle<> task, detail::TaskPromiseBase& promise,
                          Component& owner, TaskEnd end) {
    promise.detached = true;
    roots_.push_back(Root{task, Ref<Component>(&owner), true, end});
    if (!promise.started) {
        promise.started = true;
        task.resume();
    }
}

size_t TaskScheduler::waitingCount() const {
    size_t n = 0;
    for (auto* list : {&frameWaits_, &endOfFrameWaits_, &fixedWaits_}) {
        n += static_cast<size_t>(
            std::count_if(list->begin(), list->end(), [](Wait* w) { return w != nullptr; }));
    }
    return n;
}

std::vector<Wait*>& TaskScheduler::ListFor(const Wait& wait) {
    switch (wait.kind_) {
    case Wait::Kind::EndOfFrame:
        return endOfFrameWaits_;
    case Wait::Kind::FixedStep:
        return fixedWaits_;
    default:
        return frameWaits_;
    }
}

void TaskScheduler::Register(Wait& wait) {
    wait.scheduler_ = this;
    ListFor(wait).push_back(&wait);
}

void TaskScheduler::Unregister(Wait& wait) {
    auto& list = ListFor(wait);
    auto it = std::find(list.begin(), list.end(), &wait);
    if (it != list.end()) {
        *it = nullptr;
    }
    wait.scheduler_ = nullptr;
}

void TaskScheduler::RunList(std::vector<Wait*>& list) {
    const Time& time = engine_.time();
    // Waits added while this pass runs belong to a later pass.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Wait* w = list[i];
        if (!w || !w->Due(time.time, time.unscaledTime, time.frameCount)) {
            continue;
        }
        list[i] = nullptr;
        w->Resume();
    }
    std::erase(list, nullptr);
}

namespace {

// The owner's object or one above it is to be destroyed at the end of the frame.
bool DestroyPendingInHierarchy(Component& owner) {
    for (Transform* t = &owner.gameObject().transform(); t; t = t->parent()) {
        if (t->gameObject().destroyPending()) {
            return true;
        }
    }
    return false;
}

} // namespace

void TaskScheduler::Sweep() {
    bool any = false;
    for (size_t i = 0; i < roots_.size(); ++i) {
        Root& root = roots_[i];
        if (!root.handle) {
            any = true;
            continue;
        }
        bool ownerGone = false;
        if (root.owned) {
            Component* owner = root.owner.get();
            ownerGone = !owner || owner->destroyPending() || DestroyPendingInHierarchy(*owner) ||
                        (root.end == TaskEnd::OnDisable && !owner->isActiveAndEnabled());
        }
        if (root.handle.done() || ownerGone) {
            // The frame's destructors may add roots, which can move this vector.
            auto handle = std::exchange(roots_[i].handle, {});
            handle.destroy();
            any = true;
        }
    }
    if (any) {
        std::erase_if(roots_, [](const Root& r) { return !r.handle; });
    }
}

} // namespace engine
