/*
 * Builds the backend services over files in one data directory and answers once per call whether
 * they are available, as the settings decide. Only the Ok setting makes the backend ready and
 * starts message delivery; the services themselves exist from construction on. New settings reach
 * the remote config too, which keeps its own copy of the choice up to date through SetSettings().
 */
#include "engine/platform/LocalBackend.h"

namespace engine {

namespace {
// An empty directory has to stay an empty path: joined with a name it would give
// "analytics.jsonl", a file in the working directory.
std::filesystem::path In(const std::filesystem::path& dir, const char* name) {
    return dir.empty() ? std::filesystem::path() : dir / name;
}
} // namespace

const char* ToString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "UnavailableOther";
}

LocalBackend::LocalBackend(const std::filesystem::path& dataDir, BackendSettings settings)
    : settings_(settings), analytics_(In(dataDir, "analytics.jsonl")),
      crashReports_(In(dataDir, "crashes.jsonl")),
      remoteConfig_(In(dataDir, "remote-config.json"), settings),
      database_(In(dataDir, "backend.db"), DatabaseRules::Default()),
      messaging_(In(dataDir, "messages.json"), In(dataDir, "device.json")) {}

void LocalBackend::SetSettings(BackendSettings settings) {
    settings_ = settings;
    remoteConfig_.SetSettings(settings);
}

void LocalBackend::CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) {
    switch (settings_.ready) {
    case BackendSettings::Answer::Never:
        // The answer is dropped, so a caller that waits for it keeps waiting.
        return;
    case BackendSettings::Answer::Fail:
        queue_.Later([answer = std::move(answer)] {
            if (answer) {
                answer(DependencyStatus::UnavailableOther);
            }
        });
        return;
    case BackendSettings::Answer::Ok:
        queue_.Later([this, answer = std::move(answer)] {
            // Set before the caller's answer, so IsReady() is already true inside it.
            ready_ = true;
            messaging_.Start();
            if (answer) {
                answer(DependencyStatus::Available);
            }
        });
        return;
    }
}

} // namespace engine
