/*
 * Turns a caught exception, or a failure given as text, into one dated report and keeps it in the
 * run's list. Both LogException overloads end in LogFailure, which formats the report and hands it
 * to Add, or to the log when no run has a logger. The static functions look the logger up on every
 * call, so writers and readers meet in the current run's list.
 */
#include "game/data/ExceptionLogger.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/task/TaskScheduler.h"
#include "engine/time/DeviceClock.h"
#include "game/data/GameRun.h"

namespace game {
namespace {

std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    // A name that can't be demangled is returned raw, so a report still names some type.
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

} // namespace

ExceptionLogger::ExceptionLogger(engine::TaskScheduler& tasks) {
    // The handler captures nothing and goes through the static path, so the report lands in the
    // current run's list. The task's name takes the place of the stack trace.
    taskErrors_ = tasks.onTaskError.Subscribe([](std::string task, std::exception_ptr error) {
        LogException(error, "in the task " + task);
    });
}

ExceptionLogger* ExceptionLogger::Current() {
    return GameRun::FindCurrent<ExceptionLogger>();
}

void ExceptionLogger::LogException(const std::exception& ex, std::string_view stackTrace) {
    LogFailure(Demangle(typeid(ex).name()), ex.what(), stackTrace);
}

void ExceptionLogger::LogException(std::exception_ptr ex, std::string_view stackTrace) {
    if (!ex) {
        return;
    }
    try {
        std::rethrow_exception(ex);
    } catch (const std::exception& e) {
        LogException(e, stackTrace);
    } catch (...) {
        // Answers only while an exception is being handled, so it has to stay inside this catch. A
        // thrown 5 is reported as "int".
        auto* type = abi::__cxa_current_exception_type();
        LogFailure(type ? Demangle(type->name()) : std::string("unknown"),
                   "an exception that is not a std::exception", stackTrace);
    }
}

void ExceptionLogger::LogFailure(std::string_view typeName, std::string_view message,
                                 std::string_view stackTrace) {
    auto report =
        fmt::format("{} - {}: {}\n{}", engine::DeviceClock::Now().ToString("yyyy-MM-dd HH:mm:ss"),
                    typeName, message, stackTrace);
    if (auto* logger = Current()) {
        logger->Add(std::move(report));
    } else {
        // Between runs there is nowhere to keep it; the log still has it.
        engine::Log::Error("ExceptionLogger", "{}", report);
    }
}

void ExceptionLogger::Add(std::string report) {
    recentExceptions_.push_front(std::move(report));
    // The newest is at the front, so the eleventh report pushes out the oldest.
    while (recentExceptions_.size() > kMaxReports) {
        recentExceptions_.pop_back();
    }
}

bool ExceptionLogger::IsExceptionExist() {
    auto* logger = Current();
    return logger && !logger->recentExceptions_.empty();
}

std::string ExceptionLogger::GetRecentExceptionsAsString() {
    auto* logger = Current();
    if (!logger) {
        return {};
    }
    return fmt::format("{}", fmt::join(logger->recentExceptions_, "\n\n"));
}

} // namespace game
