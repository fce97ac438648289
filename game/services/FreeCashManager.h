#pragma once
// The offer-wall partner's entry: which players may see it (listed countries, a day after the
// first session, until its reward was taken), its flags in the save record, and the ids it
// links the player with.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/task/Task.h"

namespace game {

class FreeCashManager {
public:
    static constexpr std::array<const char*, 15> WhiteListedCountries = {
        "AU", "AT", "BE", "FR", "DE", "IT", "JP", "NL", "PL", "KR", "SE", "CH", "GB", "US", "CA"};
    // Key-value store keys of the ids and the daily popup's date.
    static constexpr const char* kUserIdKey = "freecash_userId";
    static constexpr const char* kGaidKey = "freecash_gaid";
    static constexpr const char* kAsidKey = "freecash_asid";
    static constexpr const char* kLastPopupKey = "freecash_lastPopupDate";
    // The application record in the realtime database: "rewards/<user id>".
    static constexpr const char* kRecordNode = "rewards";

    explicit FreeCashManager(engine::Engine&) {}

    // Whether the entry may show.
    static bool CanShow();
    static bool ValidateWhiteList();
    static bool IsWhiteListed(std::string_view countryCode);
    static bool IsOver24Hours();

    // Flags in the save record, saved locally; a flag of the older layout ("freecash_" + name
    // in the key-value store) is moved into the record the first time it is read.
    static constexpr const char* kPrefix = "freecash_";
    static bool HasReceivedReward();
    static bool HasClickedLink();
    static bool HasSeenInSetting();
    static bool HasSeenInShop();
    static void SetHadReward(bool value);
    static void SetLinked(bool value);
    static void SetSeenInSetting();
    static void SetSeenInShop();
    // By the flag's name ("hadReward", "linked", "seenInSetting", "seenInShop"); any other
    // name reads false and is not stored.
    static void SaveBool(const std::string& key, bool value);
    static bool LoadBool(const std::string& key);

    // The automatic opening, once a game-clock day.
    static bool CanShowDailyPopup();
    static void SetDailyPopupShown();

    // The application record: written when the player opens the partner's link; the partner
    // marks it "rewarded" once an account is linked. The check answers on the main thread.
    static void ApplyToRTDB();
    static void CheckAccountLinked(std::function<void(bool)> onResult);
    // The partner's account-linking page for this player.
    static std::string LinkUrl();

    // The ids: fetched once per run, started without waiting.
    static engine::Task<> InitializeIDAsync();
    static bool IsIDInitialized();
    static std::string UserID();
    static std::string GAID();
    static std::string ASID();

private:
    static bool* UserDataFlag(const std::string& key);
    static void ProcessUserID();
    bool idInitialized_ = false;
    bool idStarted_ = false;
};

} // namespace game
