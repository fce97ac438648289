/*
 * Ends a task: runs its completion callbacks, picks the coroutine to resume next and reports an
 * error nobody will collect. Finish reports for detached tasks only; otherwise the error stays in
 * the promise for the awaiter or the owning Task.
 */
#include "engine/task/TaskPromiseBase.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/task/OperationCanceled.h"
#include "engine/task/TaskScheduler.h"

namespace engine::detail {

std::coroutine_handle<> TaskPromiseBase::Finish() noexcept {
    if (detached && error) {
        LogUnobservedError();
    }
    // Read before the callbacks run, since one of them may destroy this promise. The no-op
    // coroutine stands in when nobody awaits, because a null handle must not be resumed.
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

std::string TaskPromiseBase::TaskName() const {
    std::string_view full = name ? name : "";
    // "engine::Task<int> game::Shop::Buy(int)": the return type ends at the last space outside
    // brackets before the parameter list.
    int depth = 0;
    // In the example above, the space at index 17 sets start to 18 and the scan stops at the
    // parenthesis after Buy, giving "game::Shop::Buy(int)". Spaces inside template arguments are
    // skipped because depth is above 0 there.
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<' || c == '(') {
            if (c == '(' && depth == 0) {
                break;
            }
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (c == ' ' && depth == 0) {
            start = i + 1;
        }
    }
    return std::string(full.substr(start));
}

void TaskPromiseBase::LogUnobservedError() const noexcept {
    // Building the name can throw, and an exception leaving a noexcept function would terminate
    // the program.
    try {
        std::string task = TaskName();
        try {
            std::rethrow_exception(error);
        } catch (const OperationCanceled& e) {
            Log::Info("Task", "a task was cancelled: {} (task {})", e.what(), task);
            return;
        } catch (const std::exception& e) {
            Log::Error("Task", "a task ended with an error: {} (task {})", e.what(), task);
        } catch (...) {
            Log::Error("Task", "a task ended with a non-standard exception (task {})", task);
        }
        TaskScheduler::ReportError(task, error);
    } catch (...) {
        Log::Error("Task", "a task's error could not be reported");
    }
}

} // namespace engine::detail
