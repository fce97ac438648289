#pragma once
// Where the game reports what the player does. Each report goes to up to three services: the
// attribution service (named events and ad-revenue records), the backend's analytics (events
// with parameters) and product analytics (design events). Once-per-install events and campaign
// events wait for the backend start (Init) and are dropped before it; purchase and
// rewarded-view milestones count at any time, and what they send to the backend before it is
// ready waits and goes out at Init. Failures of a service are swallowed. The state is one of
// the run's instances.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/AdTypes.h"
#include "game/data/DateLifeCycle.h"

namespace game {

class Analytics {
public:
    // Persistent counters of the key-value store.
    static constexpr const char* kPurchaseCountKey = "QZ_IAP_PC";
    static constexpr const char* kRewardViewKey = "QZ_RV_view";
    static constexpr const char* kPlayTimeKey = "analytics_play_time_min";
    // The daily period of the rewarded-view count, kept with the save record's periods.
    static constexpr const char* kRewardViewCycle = "QZ_RV_view";
    // Backend events kept while the backend is not ready; past this the oldest go.
    static constexpr size_t kMaxWaitingEvents = 200;
    // Purchases that the attribution service hears of by name.
    static constexpr std::array<const char*, 8> SendSKUEventArray = {
        "qz_pack_starter", "qz_pack_energy_01",     "qz_pack_energy_02", "qz_pack_energy_03",
        "qz_adremove_all", "qz_pass_achv_03_merge", "qz_dia_01_300",     "qz_dia_02_660"};
    // Rewarded-view counts whose milestone also goes to the attribution service.
    static constexpr std::array<int, 6> FixedRVCountArray = {9, 30, 60, 90, 120, 150};

    explicit Analytics(engine::Engine&);
    ~Analytics();

    // Start: called by the backend start once the backend is ready. Starts a new day of the
    // rewarded-view count when the day changed, and sends what waited for the backend.
    static void Init();
    static bool IsInitialized();

    // Events
    static void CustomEvent(const std::string& eventName, bool toAttribution);
    static void CpeCampaignEvents(const std::string& eventName);
    static void PurchaseEvents(const std::string& sku);
    static void AdRewardEvents();
    static void LogEvent(const std::string& name,
                         const nlohmann::json& parameters = nlohmann::json::object());
    // The attribution service's in-app purchase record.
    static void AttributionPurchase(const std::string& sku, double price,
                                    const std::string& currency);
    // A paid impression of the mediation network's rewarded video: the attribution record and
    // the backend's "ad_impression". `platform` is the mediation service's name for itself.
    static void MediationAdRevenue(const std::string& platform, const engine::AdInfo& info);
    // A paid impression of the audio ad: the attribution record and the backend's
    // "ad_impression".
    static void AudioAdRevenue(const std::string& placementId, const std::string& placementType,
                               const std::string& impressionId, double value);
    // A record of the second ad network's rewarded video: the attribution event, the backend
    // event without parameters and product analytics' rewarded-video show at the placement.
    static void AdNetworkRecord(const std::string& eventName, const std::string& placement);
    // The play-time counter, made once per run in the active scene.
    static void AddPlayTimeEventSender();

    // What the attribution service and product analytics were told this run (neither has a
    // desktop service of its own).
    static const std::vector<std::string>& AttributionEvents();
    static const std::vector<std::string>& DesignEvents();

private:
    static Analytics& Current();
    static void Attribution(const std::string& name);
    static void Design(const std::string& name);
    // The backend's analytics and a design event.
    static void Everywhere(const std::string& name);
    void Send(const std::string& name, const nlohmann::json& parameters);
    void StartRewardViewDay();

    bool init_ = false;
    std::unique_ptr<DateLifeCycle> dlc_;
    std::vector<std::pair<std::string, nlohmann::json>> waiting_;
    std::vector<std::string> attribution_;
    std::vector<std::string> design_;
};

} // namespace game
