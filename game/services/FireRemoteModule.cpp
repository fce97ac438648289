/*
 * Runs the remote configuration as a small state machine: defaults, fetch, activation, and only
 * then the reading of the A/B integer and the version check. Each fetch gets a serial number, and
 * its callback and its watchdog act only while that serial is current and the state is still
 * Fetching, so whichever comes first settles the fetch. A cancelled or failed fetch goes back into
 * InitializeRemoteConfigure after a pause, until attempt_ reaches AttemptMax. The update dialog
 * object exists only after CheckAppVersion has found an older installed version, and RequireUpdate
 * depends on it.
 */
#include "game/services/FireRemoteModule.h"

#include <array>
#include <charconv>
#include <exception>

#include "engine/core/Log.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/task/Tasks.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "FireRemoteModule";

std::string_view Trim(std::string_view text, std::string_view chars) {
    auto first = text.find_first_not_of(chars);
    if (first == std::string_view::npos) {
        return {};
    }
    // Cannot miss: the search above has already found a character to keep. Text made up of nothing
    // but chars has returned as an empty view.
    auto last = text.find_last_not_of(chars);
    return text.substr(first, last - first + 1);
}

// The first three parts of a dotted version; nothing when there are fewer. A part that is not
// a number reads as 0 when lenient, and ends the reading otherwise.
std::optional<std::array<int, 3>> ReadVersion(std::string_view text, bool lenient) {
    std::array<int, 3> parts{};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        if (start > text.size()) {
            return std::nullopt;
        }
        auto dot = text.find('.', start);
        auto part = Trim(text.substr(start, dot == std::string_view::npos ? std::string_view::npos
                                                                          : dot - start),
                         " \t\r\n");
        int value = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The end pointer is checked too, because from_chars stops quietly at the first non-digit:
        // "3b" would otherwise read as 3. A number too large for int sets ec and is treated like
        // any other unreadable part.
        if (part.empty() || ec != std::errc{} || ptr != part.data() + part.size()) {
            if (!lenient) {
                return std::nullopt;
            }
            value = 0;
        }
        parts[i] = value;
        if (dot == std::string_view::npos) {
            if (i < 2) {
                return std::nullopt;
            }
            start = text.size() + 1;
        } else {
            start = dot + 1;
        }
    }
    return parts;
}
} // namespace

FireRemoteModule::FireRemoteModule(engine::IRemoteConfig& remoteConfig, std::string appVersion,
                                   std::string storePageUrl)
    : _remoteConfig(remoteConfig), appVersion_(std::move(appVersion)),
      storePageUrl_(std::move(storePageUrl)) {}

FireRemoteModule::~FireRemoteModule() = default;

engine::Task<> FireRemoteModule::InitializeRemoteConfigure() {
    // AttemptedFailed calls this even after the last attempt, so this check is what ends the chain
    // of retries; the state stays GaveUp.
    if (attempt_ >= AttemptMax) {
        co_return;
    }
    try {
        engine::TaskCompletionSource<> defaultsSet;
        _remoteConfig.SetDefaults({{RequireKey, "false"}, {VersionKey, ""}, {ABTestKey, "0"}},
                                  [defaultsSet]() mutable { defaultsSet.TrySetResult(); });
        auto setInTime = engine::Tasks::Timeout(defaultsSet.task(), kFetchTimeoutSeconds,
                                                engine::TimeKind::Real);
        // A late answer is only logged. The fetch goes ahead, since waiting longer for the
        // defaults would hold up the start.
        if (!co_await setInTime) {
            Log::Error(kLog, "the remote configuration did not take its defaults within {} s",
                       kFetchTimeoutSeconds);
        }
        state_ = FetchState::DefaultsSet;
        const int serial = ++fetchSerial_;
        std::weak_ptr<bool> alive = alive_;
        // Set before Fetch is called, so that an answer given inside the call still finds the
        // state it needs and is not dropped.
        state_ = FetchState::Fetching;
        _remoteConfig.Fetch(std::chrono::seconds(1), [this, alive, serial](engine::FetchOutcome o) {
            // alive is tested first because the answer may come after the module is gone, and the
            // other two tests read its members. The serial turns away a late answer of an earlier
            // attempt.
            if (alive.lock() && serial == fetchSerial_ && state_ == FetchState::Fetching) {
                FetchComplete(o);
            }
        });
        // Started without being awaited, so this method completes while the fetch is still open.
        watch_ = WatchFetch(serial);
        watch_.Start();
    } catch (const std::exception& ex) {
        Log::Error(kLog, "starting the fetch failed: {}", ex.what());
    }
}

engine::Task<> FireRemoteModule::WatchFetch(int serial) {
    auto wait = engine::Tasks::Delay(kFetchTimeoutSeconds, engine::TimeKind::Real);
    co_await wait;
    if (serial == fetchSerial_ && state_ == FetchState::Fetching) {
        Log::Error(kLog,
                   "the remote configuration fetch did not answer within {} s; the "
                   "defaults stay",
                   kFetchTimeoutSeconds);
        // A fetch that runs into this limit is not retried, and its late answer is refused by the
        // state test in the callback.
        state_ = FetchState::GaveUp;
    }
}

void FireRemoteModule::FetchComplete(engine::FetchOutcome outcome) {
    // Leaving Fetching at once shuts out both the watchdog and a second answer to the same fetch.
    state_ = FetchState::Loading;
    complete_ = RunFetchComplete(outcome);
    complete_.Start();
}

engine::Task<> FireRemoteModule::RunFetchComplete(engine::FetchOutcome outcome) {
    try {
        switch (outcome) {
        case engine::FetchOutcome::Cancelled:
            co_await AttemptedFailed();
            Log::Info(kLog, "Fetch canceled.");
            break;
        case engine::FetchOutcome::Failed:
            co_await AttemptedFailed();
            Log::Info(kLog, "Fetch encountered an error.");
            break;
        case engine::FetchOutcome::Completed:
            co_await FetchLoadData();
            break;
        }
    } catch (const std::exception& ex) {
        Log::Error(kLog, "the fetch's answer could not be used: {}", ex.what());
    }
}

engine::Task<> FireRemoteModule::AttemptedFailed() {
    state_ = FetchState::RetryWait;
    auto pause = engine::Tasks::DelayMs(AttemptInterval);
    co_await pause;
    // Counts only cancelled and failed fetches. With AttemptMax at 3 it goes 0, 1, 2, 3, so at
    // most three fetches are started, 500 ms after each failure.
    ++attempt_;
    if (attempt_ >= AttemptMax) {
        state_ = FetchState::GaveUp;
    }
    co_await InitializeRemoteConfigure();
}

engine::Task<> FireRemoteModule::FetchLoadData() {
    // The recorded status is polled separately from the fetch's own answer, and nothing is
    // activated until it has left both waiting values.
    auto hasInfo = engine::Tasks::WaitUntil([this] {
        auto status = _remoteConfig.Info().lastFetchStatus;
        return status != engine::LastFetchStatus::NoFetchYet &&
               status != engine::LastFetchStatus::Pending;
    });
    auto infoInTime =
        engine::Tasks::Timeout(engine::Tasks::AsTask(std::move(hasInfo)), kFetchTimeoutSeconds);
    if (!co_await infoInTime) {
        Log::Error(kLog, "the fetch information did not arrive within {} s", kFetchTimeoutSeconds);
        state_ = FetchState::GaveUp;
        co_return;
    }
    if (_remoteConfig.Info().lastFetchStatus != engine::LastFetchStatus::Success) {
        state_ = FetchState::GaveUp;
        co_return;
    }
    engine::TaskCompletionSource<> activated;
    // The bool is ignored: the wait is for the answer to arrive, whatever it says.
    _remoteConfig.Activate([activated](bool) mutable { activated.TrySetResult(); });
    auto activatedInTime =
        engine::Tasks::Timeout(activated.task(), kFetchTimeoutSeconds, engine::TimeKind::Real);
    if (!co_await activatedInTime) {
        Log::Error(kLog, "the fetched values were not activated within {} s", kFetchTimeoutSeconds);
        state_ = FetchState::GaveUp;
        co_return;
    }
    // Set before the values are read, so the state stays Activated even when the version check
    // throws.
    state_ = FetchState::Activated;
    try {
        abEnergyADKey_ = static_cast<int32_t>(RemoteServerIntValue(ABTestKey));
        CheckAppVersion(RemoteServerBooleanValue(RequireKey));
    } catch (const std::exception& ex) {
        Log::Error(kLog, "the version check failed: {}", ex.what());
    }
}

bool FireRemoteModule::IsNewer(std::string_view remote, std::string_view installed) {
    // Spaces go first, then quotes, so a quoted value with blanks around it is cleaned as well.
    // The arrays compare as numbers from left to right: 1.10.0 is newer than 1.9.3, which a
    // comparison of the texts would deny.
    auto cleaned = Trim(Trim(remote, " \t\r\n"), "\"");
    auto theirs = ReadVersion(cleaned, true);
    auto ours = ReadVersion(installed, false);
    return theirs && ours && *theirs > *ours;
}

bool FireRemoteModule::NeedUpdate() const {
    return IsNewer(RemoteServerStringValue(VersionKey), appVersion_);
}

void FireRemoteModule::CheckAppVersion(bool require) {
    if (!NeedUpdate()) {
        return;
    }
    if (!_updateModule) {
        _updateModule = std::make_unique<AutoUpdateModule>(storePageUrl_);
    }
    _updateModule->UpdateOption(require);
}

void FireRemoteModule::RequireUpdate(bool hasFocus) {
    // Both remote values are read again here, so the answer follows the values active now and not
    // those of the first check.
    if (!hasFocus || !_updateModule || !NeedUpdate() || !RemoteServerBooleanValue(RequireKey)) {
        return;
    }
    _updateModule->SetUpdateOption(AutoUpdateModule::UpdateOptions::Force);
    _updateModule->UpdateApp();
}

std::string FireRemoteModule::RemoteServerStringValue(const std::string& key) const {
    return _remoteConfig.GetValue(key).StringValue();
}

bool FireRemoteModule::RemoteServerBooleanValue(const std::string& key) const {
    return _remoteConfig.GetValue(key).BooleanValue();
}

int64_t FireRemoteModule::RemoteServerIntValue(const std::string& key) const {
    return _remoteConfig.GetValue(key).LongValue();
}

} // namespace game
