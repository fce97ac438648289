#pragma once
// The mobile backend suite of a desktop, kept in the data directory: analytics.jsonl,
// crashes.jsonl, remote-config.json, backend.db and messages.json.

#include <filesystem>
#include <memory>

#include "engine/platform/IBackend.h"
#include "engine/platform/LocalAnalytics.h"
#include "engine/platform/LocalCloudMessaging.h"
#include "engine/platform/LocalCrashReports.h"
#include "engine/platform/LocalRealtimeDatabase.h"
#include "engine/platform/LocalRemoteConfig.h"
#include "engine/platform/ServiceQueue.h"
#include "engine/platform/ServiceSettings.h"

namespace engine {

class LocalBackend : public IBackend {
public:
    // An empty data directory keeps everything in memory (no files are written).
    LocalBackend(const std::filesystem::path& dataDir, BackendSettings settings);

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) override;
    bool IsReady() const override { return ready_; }

    IAnalytics& analytics() override { return analytics_; }
    ICrashReports& crashReports() override { return crashReports_; }
    IRemoteConfig& remoteConfig() override { return remoteConfig_; }
    IRealtimeDatabase& database() override { return database_; }
    ICloudMessaging& messaging() override { return messaging_; }

    void SetSettings(BackendSettings settings);
    LocalRemoteConfig& localRemoteConfig() { return remoteConfig_; }
    LocalRealtimeDatabase& localDatabase() { return database_; }

private:
    BackendSettings settings_;
    bool ready_ = false;
    LocalAnalytics analytics_;
    LocalCrashReports crashReports_;
    LocalRemoteConfig remoteConfig_;
    LocalRealtimeDatabase database_;
    LocalCloudMessaging messaging_;
    ServiceQueue queue_{"LocalBackend"};
};

} // namespace engine
