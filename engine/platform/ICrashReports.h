#pragma once
// The backend's crash reporting: caught exceptions, breadcrumbs, and whether an uncaught
// exception counts as a crash.

#include <string>

namespace engine {

class ICrashReports {
public:
    virtual ~ICrashReports() = default;

    virtual void SetReportUncaughtExceptionsAsFatal(bool fatal) = 0;
    virtual void RecordException(const std::string& message, const std::string& stackTrace,
                                 bool fatal = false) = 0;
    // A breadcrumb kept with the next report.
    virtual void Log(const std::string& message) = 0;
};

} // namespace engine
