#pragma once
// The few most recent failures of the run as text, newest first, for the support mail and the
// other reports. Whoever catches a failure at the edge of a step adds it here, and what escapes
// a task arrives by itself. The list belongs to the run, is never saved, and starts empty in
// every run and every test.

#include <cstddef>
#include <deque>
#include <exception>
#include <string>
#include <string_view>

#include "engine/event/Event.h"

namespace engine {
class TaskScheduler;
}

namespace game {

class ExceptionLogger {
public:
    static constexpr size_t kMaxReports = 10;

    ExceptionLogger() = default;
    // Also records what escapes the tasks of the scheduler, with the task's name.
    explicit ExceptionLogger(engine::TaskScheduler& tasks);

    // Adding a report: "yyyy-MM-dd HH:mm:ss - Type: message" and a line with the stack trace,
    // which is empty unless the catcher passes one (C++ exceptions carry none of their own).
    static void LogException(const std::exception& ex, std::string_view stackTrace = {});
    // For a catch (...) block: what the current exception is, as far as it can be told.
    static void LogException(std::exception_ptr ex, std::string_view stackTrace = {});
    // For failures that arrive as values rather than exceptions (a parse error, say).
    static void LogFailure(std::string_view typeName, std::string_view message,
                           std::string_view stackTrace = {});

    // Reading the reports.
    static bool IsExceptionExist();
    // The reports joined by a blank line, newest first; empty when there is none.
    static std::string GetRecentExceptionsAsString();

private:
    static ExceptionLogger* Current();
    void Add(std::string report);

    std::deque<std::string> recentExceptions_;
    engine::Subscription taskErrors_;
};

} // namespace game
