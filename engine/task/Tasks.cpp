/*
 * Builds the waits that tasks suspend on and combines whole tasks on top of them. WhenAll and
 * WhenAny own the tasks passed in and start them in order. Timeout is a WhenAny race between the
 * task and a delay, so it inherits that order and the way errors are rethrown.
 */
#include "engine/task/Tasks.h"

#include <stdexcept>

namespace engine {

Wait Tasks::NextFrame(CancellationToken token) {
    return Wait(Wait::Kind::NextFrame, std::move(token));
}

Wait Tasks::EndOfFrame(CancellationToken token) {
    return Wait(Wait::Kind::EndOfFrame, std::move(token));
}

Wait Tasks::NextFixedUpdate(CancellationToken token) {
    return Wait(Wait::Kind::FixedStep, std::move(token));
}

Wait Tasks::Delay(double seconds, TimeKind clock, CancellationToken token) {
    return Wait::Delay(seconds, clock, std::move(token));
}

Wait Tasks::DelayMs(int milliseconds, TimeKind clock, CancellationToken token) {
    // Dividing by 1000.0 keeps the fraction: 250 ms becomes 0.25 s, where integer division would
    // give 0.
    return Wait::Delay(milliseconds / 1000.0, clock, std::move(token));
}

Wait Tasks::WaitUntil(std::function<bool()> condition, CancellationToken token) {
    return Wait::Until(std::move(condition), std::move(token));
}

Wait Tasks::WaitWhile(std::function<bool()> condition, CancellationToken token) {
    return Wait::Until([c = std::move(condition)] { return !c(); }, std::move(token));
}

Task<> Tasks::WhenAll(std::vector<Task<>> tasks) {
    // Starting all tasks before awaiting the first lets their waits overlap instead of running one
    // after another.
    for (auto& t : tasks) {
        t.Start();
    }
    std::exception_ptr first;
    for (auto& t : tasks) {
        try {
            co_await t;
        } catch (...) {
            // Later errors are dropped, and "first" means vector order, not time. The loop goes on
            // after a failure so that every task finishes.
            if (!first) {
                first = std::current_exception();
            }
        }
    }
    if (first) {
        std::rethrow_exception(first);
    }
}

Task<int> Tasks::WhenAny(std::vector<Task<>> tasks, WhenAnyRest rest) {
    if (tasks.empty()) {
        throw std::invalid_argument("WhenAny needs at least one task");
    }
    // Shared with the callbacks because a kept task may complete after this coroutine's frame is
    // gone.
    auto winner = std::make_shared<int>(-1);
    for (size_t i = 0; i < tasks.size(); ++i) {
        tasks[i].OnCompleted([winner, i] {
            if (*winner < 0) {
                *winner = static_cast<int>(i);
            }
        });
    }
    for (auto& t : tasks) {
        t.Start();
        // A task that completes during Start decides the race, and those after it are not started
        // here. With Keep, Forget starts them later.
        if (*winner >= 0) {
            break;
        }
    }
    // The callback only records the index. Continuing from inside it would destroy the winner
    // while it is still finishing; the wait resumes from the frame loop instead.
    if (*winner < 0) {
        // A named wait: g++ 12 mishandles temporaries with destructors inside co_await.
        auto decided = Wait::Until([winner] { return *winner >= 0; }, {});
        co_await decided;
    }
    int first = *winner;
    std::exception_ptr error;
    try {
        // Reading the result marks an error as observed, so clearing the tasks below does not also
        // log it.
        tasks[static_cast<size_t>(first)].Result();
    } catch (...) {
        error = std::current_exception();
    }
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (static_cast<int>(i) != first && rest == WhenAnyRest::Keep) {
            std::move(tasks[i]).Forget();
        }
    }
    // Destroys the winner and, unless they were handed off above, the losers at their current
    // wait.
    tasks.clear();
    if (error) {
        std::rethrow_exception(error);
    }
    co_return first;
}

Task<bool> Tasks::Timeout(Task<> task, double seconds, TimeKind clock) {
    std::vector<Task<>> race;
    race.push_back(std::move(task));
    // The delay has index 1, so a task that finishes on its first run wins even with a delay of 0.
    // An error from the task leaves through WhenAny rather than as false.
    race.push_back(AsTask(Delay(seconds, clock)));
    int first = co_await WhenAny(std::move(race), WhenAnyRest::Cancel);
    co_return first == 0;
}

} // namespace engine
