#pragma once
// The mobile backend suite: a readiness check, then its services.

#include <functional>

#include "engine/platform/IAnalytics.h"
#include "engine/platform/ICloudMessaging.h"
#include "engine/platform/ICrashReports.h"
#include "engine/platform/IRealtimeDatabase.h"
#include "engine/platform/IRemoteConfig.h"

namespace engine {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableUpdating,
    UnavailableOther
};

const char* ToString(DependencyStatus status);

class IBackend {
public:
    virtual ~IBackend() = default;

    // Answers once, later; the services below are usable once it answered Available.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) = 0;
    virtual bool IsReady() const = 0;

    virtual IAnalytics& analytics() = 0;
    virtual ICrashReports& crashReports() = 0;
    virtual IRemoteConfig& remoteConfig() = 0;
    virtual IRealtimeDatabase& database() = 0;
    virtual ICloudMessaging& messaging() = 0;
};

} // namespace engine
