#include "engine/task/TaskPromiseBase.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/task/OperationCanceled.h"

namespace engine::detail {

std::coroutine_handle<> TaskPromiseBase::Finish() noexcept {
    if (detached && error) {
        LogUnobservedError();
    }
    std::coroutine_handle<> next = continuation ? continuation : std::noop_coroutine();
    auto callbacks = std::move(onCompleted);
    onCompleted.clear();
    for (auto& callback : callbacks) {
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Error("Task", "a completion callback threw: {}", e.what());
        } catch (...) {
            Log::Error("Task", "a completion callback threw a non-standard exception");
        }
    }
    return next;
}

void TaskPromiseBase::LogUnobservedError() const noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceled& e) {
        Log::Info("Task", "a task was cancelled: {}", e.what());
    } catch (const std::exception& e) {
        Log::Error("Task", "a task ended with an error: {}", e.what());
    } catch (...) {
        Log::Error("Task", "a task ended with a non-standard exception");
    }
}

} // namespace engine::detail
