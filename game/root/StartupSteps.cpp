/*
 * Keeps one ordered list of entries per stage and runs it from front to back. An entry is a plain
 * call, a bounded wait or a progress checkpoint, told apart by which of its members is set. A
 * stage's list must be complete before Run starts on it, because Run works from a copy. A throw
 * from a step ends in Fail, which logs it and adds it to the stage's failures, and the loop moves
 * on to the next entry.
 */
#include "game/root/StartupSteps.h"

#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/task/Tasks.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameRun.h"

namespace game {

using engine::Log;

namespace {

// What a step threw, as the failure line names it; the exception log gets the report.
std::string Record(std::exception_ptr error) {
    ExceptionLogger::LogException(error);
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown exception";
    }
}

// A waiting step, its throw caught where it happens.
engine::Task<> Guarded(StartupSteps::Wait wait, std::exception_ptr& error) {
    // Creating the task is inside the try as well, so a throw from calling `wait` is kept like one
    // from the running step. The callable is taken by value and so stays alive in this coroutine's
    // frame while the step runs.
    try {
        auto step = wait();
        co_await step;
    } catch (...) {
        error = std::current_exception();
    }
}

} // namespace

StartupSteps& StartupSteps::Instance() {
    return GameRun::Current().Get<StartupSteps>();
}

void StartupSteps::Add(Stage stage, std::string name, Work work) {
    list(stage).entries.push_back({.name = std::move(name), .work = std::move(work)});
}

void StartupSteps::Add(Stage stage, std::string name, Wait wait, double boundSeconds) {
    list(stage).entries.push_back(
        {.name = std::move(name), .wait = std::move(wait), .boundSeconds = boundSeconds});
}

void StartupSteps::AddCheckpoint(Stage stage, float progress) {
    list(stage).entries.push_back(
        {.name = fmt::format("bar {}", progress), .checkpoint = progress});
}

void StartupSteps::Insert(Stage stage, float progress, std::string name, Work work) {
    Place(stage, progress, {.name = std::move(name), .work = std::move(work)});
}

void StartupSteps::Insert(Stage stage, float progress, std::string name, Wait wait,
                          double boundSeconds) {
    Place(stage, progress,
          {.name = std::move(name), .wait = std::move(wait), .boundSeconds = boundSeconds});
}

// Finds the first checkpoint equal to `progress`; the comparison is exact, so callers pass the
// very value given to AddCheckpoint. Entries without a checkpoint hold an empty optional, which
// never equals a number.
void StartupSteps::Place(Stage stage, float progress, Entry entry) {
    auto& entries = list(stage).entries;
    auto it = entries.begin();
    while (it != entries.end() && it->checkpoint != progress) {
        ++it;
    }
    if (it == entries.end()) {
        throw std::invalid_argument(fmt::format("start-up has no checkpoint {}", progress));
    }
    // Moves past the steps that belong to the checkpoint. With bar 0.2, A, B, bar 0.5, C, an
    // insert at 0.2 lands after B and before bar 0.5, and a second insert at 0.2 lands after the
    // first.
    ++it;
    while (it != entries.end() && !it->checkpoint) {
        ++it;
    }
    entries.insert(it, std::move(entry));
}

std::vector<std::string> StartupSteps::Names(Stage stage) const {
    std::vector<std::string> names;
    for (const auto& entry : list(stage).entries) {
        names.push_back(entry.name);
    }
    return names;
}

const std::vector<std::string>& StartupSteps::failures(Stage stage) const {
    return list(stage).failures;
}

void StartupSteps::Fail(Stage stage, const std::string& source, const std::string& name,
                        const std::string& message) {
    Log::Error(source.c_str(), "start-up step {} failed: {}; start-up goes on", name, message);
    list(stage).failures.push_back(name + ": " + message);
}

// Also catches the exception an empty `work` throws when called, so that too is recorded as a
// failed step.
void StartupSteps::RunStep(Stage stage, const std::string& source, const std::string& name,
                           const Work& work) {
    try {
        work();
    } catch (...) {
        Fail(stage, source, name, Record(std::current_exception()));
    }
}

engine::Task<> StartupSteps::RunWait(Stage stage, std::string source, const Entry& entry) {
    std::exception_ptr error;
    auto step = engine::Tasks::Timeout(Guarded(entry.wait, error), entry.boundSeconds,
                                       engine::TimeKind::Real);
    bool inTime = co_await step;
    // Guarded ends normally even when the step threw, so `inTime` cannot tell a throw from success
    // and the stored error is looked at first. A step that runs out of time is only logged; it
    // does not enter the stage's failures.
    if (error) {
        Fail(stage, source, entry.name, Record(error));
    } else if (!inTime) {
        Log::Warn(source.c_str(), "start-up step {} did not finish within {}s; start-up goes on",
                  entry.name, entry.boundSeconds);
    }
}

engine::Task<> StartupSteps::Run(Stage stage, std::string source,
                                 std::function<void(float)> showProgress) {
    // The list as it stands when the stage begins; a step cannot reorder the steps after it.
    const std::vector<Entry> entries = list(stage).entries;
    // The frame is awaited before a checkpoint, not after it, so three checkpoints cost two frames
    // and the last one adds no delay at the end.
    bool firstCheckpoint = true;
    for (const auto& entry : entries) {
        if (entry.checkpoint) {
            if (!firstCheckpoint) {
                auto frame = engine::Tasks::NextFrame();
                co_await frame;
            }
            firstCheckpoint = false;
            if (showProgress) {
                showProgress(*entry.checkpoint);
            }
        } else if (entry.wait) {
            auto step = RunWait(stage, source, entry);
            co_await step;
        } else if (entry.work) {
            RunStep(stage, source, entry.name, entry.work);
        }
    }
}

} // namespace game
