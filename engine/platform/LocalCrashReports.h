#pragma once
// Crash reporting of a desktop: reports are appended as JSON lines to crashes.jsonl. When
// uncaught exceptions count as fatal, one that ends the process is written there first.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/ICrashReports.h"

namespace engine {

class LocalCrashReports : public ICrashReports {
public:
    explicit LocalCrashReports(std::filesystem::path file);
    ~LocalCrashReports() override;

    void SetReportUncaughtExceptionsAsFatal(bool fatal) override;
    void RecordException(const std::string& message, const std::string& stackTrace,
                         bool fatal) override;
    void Log(const std::string& message) override;

private:
    std::filesystem::path file_;
    std::vector<std::string> breadcrumbs_;
    bool terminateInstalled_ = false;
};

} // namespace engine
