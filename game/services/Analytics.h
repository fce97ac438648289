#pragma once
// Where the game reports what the player does: the backend's analytics and the attribution
// service. Once-per-install events, purchase and rewarded-view milestones. Nothing reaches a
// service before the backend start called Init; failures of a service are swallowed. The
// state is one of the run's instances.

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace game {

class Analytics {
public:
    // Persistent counters of the key-value store.
    static constexpr const char* kPurchaseCountKey = "QZ_IAP_PC";
    static constexpr const char* kRewardViewKey = "QZ_RV_view";
    // Purchases that the attribution service hears of by name.
    static constexpr std::array<const char*, 8> SendSKUEventArray = {
        "qz_pack_starter", "qz_pack_energy_01",     "qz_pack_energy_02", "qz_pack_energy_03",
        "qz_adremove_all", "qz_pass_achv_03_merge", "qz_dia_01_300",     "qz_dia_02_660"};
    // Rewarded-view counts whose milestone also goes to the attribution service.
    static constexpr std::array<int, 6> FixedRVCountArray = {9, 30, 60, 90, 120, 150};

    explicit Analytics(engine::Engine&) {}

    // Start: called by the backend start once the backend is ready.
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
    // The play-time counter, made once per run.
    static void AddPlayTimeEventSender();
    static bool HasPlayTimeEventSender();

    // What the attribution service was told this run (it has no desktop service of its own).
    static const std::vector<std::string>& AttributionEvents();

private:
    static Analytics& Current();
    static void Attribution(const std::string& name);

    bool init_ = false;
    bool playTimeSender_ = false;
    std::vector<std::string> attribution_;
};

} // namespace game
