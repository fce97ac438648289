/*
 * Decides whether the offer-wall entry may appear, keeps its flags, prepares the player's ids and
 * talks to the realtime database. The flags live in the save record, while the ids and the popup
 * date live in PlayerPrefs. InitializeIDAsync has to finish first: without a user id ApplyToRTDB
 * writes nothing and CheckAccountLinked answers false, and only LinkUrl has a substitute. The
 * record's path and the link are both built from UserID, which ties the partner's mark to the
 * player who opened the link.
 */
#include "game/services/FreeCashManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <functional>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/UrlEncode.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/time/DeviceClock.h"
#include "game/data/GameRun.h"
#include "game/data/PlatformServices.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/services/MaxAdsMain.h"
#include "game/services/SDKInitializer.h"
#include "game/services/ServiceConfig.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "FreeCashManager";

FreeCashManager& Self() {
    return GameRun::Current().Get<FreeCashManager>();
}

PlatformServices& Platform() {
    return PlatformServices::Instance();
}
} // namespace

bool FreeCashManager::CanShow() {
    // The country is tested first, so a player outside the list costs no flag lookup.
    // HasReceivedReward may move an older flag, so this question can write the save record.
    return ValidateWhiteList() && !HasReceivedReward() && IsOver24Hours();
}

bool FreeCashManager::IsWhiteListed(std::string_view code) {
    auto upper = [](char c) {
        // The cast matters: toupper is undefined for a negative char.
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    };
    for (const char* listed : WhiteListedCountries) {
        std::string_view l(listed);
        // Only the incoming code is raised to upper case, so the list itself must stay in upper
        // case: "us" matches "US". The sizes are compared first because std::equal reads as many
        // characters of code as the listed entry has.
        if (l.size() == code.size() && std::equal(l.begin(), l.end(), code.begin(),
                                                  [&](char a, char b) { return a == upper(b); })) {
            return true;
        }
    }
    return false;
}

bool FreeCashManager::ValidateWhiteList() {
    std::string code;
    // The country comes from whichever advertising side serves this player. An unknown country
    // counts as not listed, but only for this call; a later one can succeed once the network has
    // started.
    if (SDKInitializer::IsPayTarget()) {
        code = SDKInitializer::AdCountryCode();
    } else {
        auto& max = MaxAdsMain::Instance();
        if (!max.IsInitialized()) {
            Log::Warn(kLog, "the mediation network is not initialised; no country yet");
            return false;
        }
        code = max.countryCode();
    }
    if (code.empty()) {
        Log::Warn(kLog, "CountryCode is empty");
        return false;
    }
    return IsWhiteListed(code);
}

bool FreeCashManager::IsOver24Hours() {
    const int64_t first = UserAPI::GetContentsData().FirstSession;
    // Zero means no first session is recorded. Without this test the time would be counted from
    // the zero date and the day would seem long past.
    if (first == 0) {
        return false;
    }
    const auto elapsed = engine::DeviceClock::Now() - engine::DateTime(first);
    // Full elapsed hours on the device clock, not calendar days: 23 h 59 min is too early, exactly
    // 24 h is enough.
    return elapsed.TotalHours() >= 24.0;
}

// The one place where flag names meet fields. It points straight into the save record, so reading
// and writing share the mapping, and a new flag needs only a branch here.
bool* FreeCashManager::UserDataFlag(const std::string& key) {
    auto& contents = UserAPI::GetContentsData();
    if (key == "hadReward") {
        return &contents.freeCashHadReward;
    }
    if (key == "linked") {
        return &contents.freeCashLinked;
    }
    if (key == "seenInSetting") {
        return &contents.freeCashSeenInSetting;
    }
    if (key == "seenInShop") {
        return &contents.freeCashSeenInShop;
    }
    return nullptr;
}

void FreeCashManager::SaveBool(const std::string& key, bool value) {
    if (bool* flag = UserDataFlag(key)) {
        *flag = value;
        UserAPI::SaveAllData(false);
    }
}

bool FreeCashManager::LoadBool(const std::string& key) {
    bool* flag = UserDataFlag(key);
    if (flag == nullptr) {
        return false;
    }
    // A flag already set in the record settles the answer, and the older key is not looked at.
    if (*flag) {
        return true;
    }
    // A flag of the older layout moves into the save record once.
    const std::string older = std::string(kPrefix) + key;
    if (!engine::PlayerPrefs::HasKey(older)) {
        return false;
    }
    const bool set = engine::PlayerPrefs::GetInt(older, 0) == 1;
    // The record is saved before the older key is deleted, so a stop between the two repeats the
    // move instead of losing the flag. An older value other than 1 counts as unset and is deleted
    // without touching the record.
    if (set) {
        *flag = true;
        UserAPI::SaveAllData(true);
    }
    engine::PlayerPrefs::DeleteKey(older);
    engine::PlayerPrefs::Save();
    return set;
}

bool FreeCashManager::HasReceivedReward() {
    return LoadBool("hadReward");
}

bool FreeCashManager::HasClickedLink() {
    return LoadBool("linked");
}

bool FreeCashManager::HasSeenInSetting() {
    return LoadBool("seenInSetting");
}

bool FreeCashManager::HasSeenInShop() {
    return LoadBool("seenInShop");
}

void FreeCashManager::SetHadReward(bool value) {
    SaveBool("hadReward", value);
}

void FreeCashManager::SetLinked(bool value) {
    SaveBool("linked", value);
}

void FreeCashManager::SetSeenInSetting() {
    SaveBool("seenInSetting", true);
}

void FreeCashManager::SetSeenInShop() {
    SaveBool("seenInShop", true);
}

engine::Task<> FreeCashManager::InitializeIDAsync() {
    auto& self = Self();
    if (self.idInitialized_ || self.idStarted_) {
        co_return;
    }
    // Marked before the first wait, so a second call made during the waits returns at once instead
    // of asking the device again. That caller gets no ids yet; IsIDInitialized tells when they are
    // there.
    self.idStarted_ = true;
    auto& device = Platform().device();
    engine::TaskCompletionSource<std::string> asid;
    // Turns the device's callback into something that can be awaited. The two ids are requested
    // one after the other, and neither is stored until both have arrived.
    device.RequestAppSetId([asid](std::string id) mutable { asid.TrySetResult(std::move(id)); });
    auto asidTask = asid.task();
    const std::string appSetId = co_await asidTask;
    engine::TaskCompletionSource<std::string> gaid;
    device.RequestAdvertisingId(
        [gaid](std::string id, bool) mutable { gaid.TrySetResult(std::move(id)); });
    auto gaidTask = gaid.task();
    const std::string advertisingId = co_await gaidTask;
    engine::PlayerPrefs::SetString(kAsidKey, appSetId);
    engine::PlayerPrefs::SetString(kGaidKey, advertisingId);
    Log::Info(kLog, "advertising and app-set ids stored");
    ProcessUserID();
    // Looked up again because the reference above was taken before two suspensions. The flag says
    // that the requests were answered; it does not promise that ProcessUserID managed to make a
    // user id.
    Self().idInitialized_ = true;
}

void FreeCashManager::ProcessUserID() {
    // An existing id is never replaced, since the player's database record is filed under it.
    if (!UserID().empty()) {
        return;
    }
    try {
        auto& device = Platform().device();
        const std::string source =
            fmt::format("{}_{}_{}_{}_{}", device.DeviceModel(), device.DeviceName(),
                        device.OperatingSystem(), device.UniqueDeviceId(), device.AppIdentifier());
        const auto hash = static_cast<int32_t>(std::hash<std::string>{}(source));
        // Widened to 64 bits before the sign is dropped: the lowest 32-bit value, -2147483648, has
        // no positive counterpart in 32 bits.
        const int64_t number = std::llabs(static_cast<int64_t>(hash));
        // The tick remainder is not padded: hash -123456789 with a remainder of 42 gives
        // "device_123456789_42".
        const std::string id =
            fmt::format("device_{}_{}", number, engine::DeviceClock::Now().Ticks() % 1000000);
        // Stored rather than worked out again on demand, because the clock part differs each time
        // and std::hash may differ between builds.
        engine::PlayerPrefs::SetString(kUserIdKey, id);
        Log::Info(kLog, "Generated new UserID");
    } catch (const std::exception& ex) {
        Log::Warn(kLog, "UserID generation failed: {}", ex.what());
    }
}

bool FreeCashManager::IsIDInitialized() {
    return Self().idInitialized_;
}
std::string FreeCashManager::UserID() {
    return engine::PlayerPrefs::GetString(kUserIdKey);
}
std::string FreeCashManager::GAID() {
    return engine::PlayerPrefs::GetString(kGaidKey);
}
std::string FreeCashManager::ASID() {
    return engine::PlayerPrefs::GetString(kAsidKey);
}

namespace {
std::string Today() {
    return TimeProvider::Now().ToString("yyyy-MM-dd");
}

std::string Lower(std::string text) {
    for (auto& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}
} // namespace

bool FreeCashManager::CanShowDailyPopup() {
    // Tests for a different date, not a later one, so a clock set back also opens the popup again.
    // Asking does not mark the day; whoever shows the popup must call SetDailyPopupShown.
    return engine::PlayerPrefs::GetString(kLastPopupKey) != Today();
}

void FreeCashManager::SetDailyPopupShown() {
    engine::PlayerPrefs::SetString(kLastPopupKey, Today());
    engine::PlayerPrefs::Save();
}

void FreeCashManager::ApplyToRTDB() {
    const std::string id = UserID();
    if (id.empty()) {
        Log::Warn(kLog, "[FreeCash] UserID is empty, cannot apply to RTDB");
        return;
    }
    const std::string adId = Lower(GAID());
    Log::Info(kLog, "[FreeCash] Applying to RTDB");
    // The record carries no "rewarded" field of its own; CheckAccountLinked reads that one from
    // beneath the same path.
    engine::DatabaseValue record{{"ad_id", adId},
                                 {"user_id", id},
                                 {"platform", Platform().device().PlatformName()},
                                 {"applied_at", engine::IRealtimeDatabase::ServerTimestamp()}};
    Platform().backend().database().Update(
        std::string(kRecordNode) + "/" + id, record, [](const engine::DatabaseResult& result) {
            // The outcome is only logged. The caller is not told whether the record was written.
            if (!result.ok) {
                Log::Error(kLog, "[FreeCash] RTDB apply failed: {}", result.error);
                return;
            }
            Log::Info(kLog, "[FreeCash] RTDB apply success");
        });
}

void FreeCashManager::CheckAccountLinked(std::function<void(bool)> onResult) {
    const std::string id = UserID();
    if (id.empty()) {
        Log::Warn(kLog, "[FreeCash] UserID is empty, cannot check account linked");
        // Answered before this method returns, unlike the database answer. The caller gets false
        // alike for a missing id, a failed query and an account not yet rewarded.
        onResult(false);
        return;
    }
    Log::Info(kLog, "[FreeCash] Checking RTDB");
    Platform().backend().database().Get(
        std::string(kRecordNode) + "/" + id + "/rewarded",
        [onResult = std::move(onResult)](const engine::DatabaseResult& result) {
            if (!result.ok) {
                Log::Error(kLog, "[FreeCash] RTDB query failed: {}", result.error);
                onResult(false);
                return;
            }
            const auto& v = result.value;
            // The mark may be stored as text or as a boolean, so both are brought to text and
            // compared without regard to case: true, "True" and "TRUE" all count. A missing value
            // becomes empty text, and the number 1 becomes "1"; neither counts.
            const std::string text = v.is_string()    ? v.get<std::string>()
                                     : v.is_boolean() ? (v.get<bool>() ? "True" : "False")
                                     : v.is_null()    ? std::string()
                                                      : v.dump();
            const bool rewarded = Lower(text) == "true";
            if (rewarded) {
                Log::Info(kLog, "[FreeCash] RTDB: rewarded=true!");
            } else {
                Log::Info(kLog, "[FreeCash] RTDB: not rewarded yet");
            }
            onResult(rewarded);
        });
}

std::string FreeCashManager::LinkUrl() {
    std::string id = UserID();
    if (id.empty()) {
        // The substitute is used for this link only and is not stored as the user id.
        id = Platform().device().UniqueDeviceId();
    }
    const auto config = ServiceConfig::FromAssets();
    // Every value travels percent-encoded, so no id can add a parameter of its own.
    return fmt::format("{}/link-account?utm_source=brenmoor&utm_medium=offer&utm_campaign="
                       "freecash_link_brenmoor_quillory_aos&click_id={}&sub1={}&sub2=popup&"
                       "gaid={}&asid={}&account_id={}",
                       config.freeCashHost, engine::UrlEncode(id),
                       engine::UrlEncode(config.freeCashPartnerNumber), engine::UrlEncode(GAID()),
                       engine::UrlEncode(ASID()), engine::UrlEncode(id));
}

} // namespace game
