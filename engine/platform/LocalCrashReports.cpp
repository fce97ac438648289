/*
 * Appends reports as JSON lines and, when asked, takes over the process's terminate handler so
 * that an uncaught exception is reported before the process ends. Log() collects notes in memory,
 * and the next RecordException() puts them in its report and empties the list. The handler is a
 * plain function, so it finds its reporter through globals guarded by a mutex.
 */
#include "engine/platform/LocalCrashReports.h"

#include <chrono>
#include <exception>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {

// The process-wide terminate hook reaches the one reporter that installed it.
std::mutex gMutex;
LocalCrashReports* gReporter = nullptr;
std::terminate_handler gPrevious = nullptr;

void OnTerminate() {
    {
        // Held during the report, so a destructor on another thread cannot clear the reporter in
        // the middle of it, and released before the previous handler runs.
        std::lock_guard lock(gMutex);
        if (gReporter) {
            std::string what = "unknown exception";
            if (auto e = std::current_exception()) {
                try {
                    std::rethrow_exception(e);
                } catch (const std::exception& ex) {
                    what = ex.what();
                } catch (...) {
                }
            } else {
                what = "terminate without an exception";
            }
            gReporter->RecordException(what, "", true);
        }
    }
    if (gPrevious) {
        gPrevious();
    }
    std::abort();
}

} // namespace

LocalCrashReports::LocalCrashReports(std::filesystem::path file) : file_(std::move(file)) {}

LocalCrashReports::~LocalCrashReports() {
    if (terminateInstalled_) {
        std::lock_guard lock(gMutex);
        if (gReporter == this) {
            gReporter = nullptr;
            std::set_terminate(gPrevious);
            gPrevious = nullptr;
        }
    }
}

void LocalCrashReports::SetReportUncaughtExceptionsAsFatal(bool fatal) {
    std::lock_guard lock(gMutex);
    // One reporter holds the hook at a time: a request from a second one changes nothing and
    // leaves its terminateInstalled_ false.
    if (fatal && !terminateInstalled_ && !gReporter) {
        gReporter = this;
        gPrevious = std::set_terminate(OnTerminate);
        terminateInstalled_ = true;
    } else if (!fatal && terminateInstalled_ && gReporter == this) {
        gReporter = nullptr;
        std::set_terminate(gPrevious);
        gPrevious = nullptr;
        terminateInstalled_ = false;
    }
}

void LocalCrashReports::RecordException(const std::string& message, const std::string& stackTrace,
                                        bool fatal) {
    nlohmann::json line{{"time", std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count()},
                        {"fatal", fatal},
                        {"message", message},
                        {"stackTrace", stackTrace},
                        {"log", breadcrumbs_}};
    // The notes were copied into the report above, so each goes out with one report at most, even
    // if the write fails.
    breadcrumbs_.clear();
    // Bytes that are not valid UTF-8 are replaced, because dump() would otherwise throw on them
    // and the report would be lost.
    if (!file_.empty() &&
        !AtomicFile::AppendLine(
            file_, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) {
        engine::Log::Warn("LocalCrashReports", "could not write a report to {}", file_.string());
    }
}

void LocalCrashReports::Log(const std::string& message) {
    breadcrumbs_.push_back(message);
    // Keeps the latest 64 notes: the 65th pushes out the oldest.
    if (breadcrumbs_.size() > 64) {
        breadcrumbs_.erase(breadcrumbs_.begin());
    }
}

} // namespace engine
