#pragma once
// The remote configuration the game reads: whether an update is required, the newest published
// version, and one A/B-test integer. It sets the defaults, fetches with a few retries, activates
// the values and, when the installed version is older, shows the update dialog. No failure of
// it reaches the player: the worst outcome is the defaults and no dialog.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/IRemoteConfig.h"
#include "engine/task/Task.h"
#include "game/services/AutoUpdateModule.h"

namespace game {

class FireRemoteModule {
public:
    // Keys
    static constexpr const char* RequireKey = "UpdateRequire";
    static constexpr const char* VersionKey = "Version";
    static constexpr const char* ABTestKey = "ads_energy_count_ab";
    // Fetch attempts, the pause between them, and how long the fetch may take to answer.
    static constexpr int16_t AttemptMax = 3;
    static constexpr int AttemptInterval = 500;
    static constexpr double kFetchTimeoutSeconds = 3;

    enum class FetchState { Idle, DefaultsSet, Fetching, Loading, RetryWait, Activated, GaveUp };

    FireRemoteModule(engine::IRemoteConfig& remoteConfig, std::string appVersion,
                     std::string storePageUrl = {});
    ~FireRemoteModule();
    FireRemoteModule(const FireRemoteModule&) = delete;
    FireRemoteModule& operator=(const FireRemoteModule&) = delete;

    // Sets the defaults and starts a fetch; completes once the fetch has started, never fails.
    engine::Task<> InitializeRemoteConfigure();
    // Asks again for a required update when the application comes back with focus.
    void RequireUpdate(bool hasFocus);

    // Version check
    bool NeedUpdate() const;
    // Whether `remote` (major.minor.patch, quotes and spaces allowed around it) is newer than
    // `installed`; fewer than three parts or an unreadable installed part mean no.
    static bool IsNewer(std::string_view remote, std::string_view installed);
    void CheckAppVersion(bool require);

    // The active values
    std::string RemoteServerStringValue(const std::string& key) const;
    bool RemoteServerBooleanValue(const std::string& key) const;
    int64_t RemoteServerIntValue(const std::string& key) const;

    // State
    int16_t Attempt() const { return attempt_; }
    FetchState State() const { return state_; }
    int32_t abEnergyADKey() const { return abEnergyADKey_; }
    const AutoUpdateModule* updateModule() const { return _updateModule.get(); }

private:
    void FetchComplete(engine::FetchOutcome outcome);
    engine::Task<> RunFetchComplete(engine::FetchOutcome outcome);
    engine::Task<> AttemptedFailed();
    engine::Task<> FetchLoadData();
    engine::Task<> WatchFetch(int attempt);

    engine::IRemoteConfig& _remoteConfig;
    std::string appVersion_;
    std::string storePageUrl_;
    std::unique_ptr<AutoUpdateModule> _updateModule;
    int16_t attempt_ = 0;
    int fetchSerial_ = 0;
    FetchState state_ = FetchState::Idle;
    int32_t abEnergyADKey_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    engine::Task<> complete_;
    engine::Task<> watch_;
};

} // namespace game
