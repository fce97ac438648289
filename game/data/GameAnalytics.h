#pragma once
// What the subsystems below the analytics service (the board, the shop) report to it. The run's
// wiring files the service's side as the run's IGameAnalytics; with none, nothing is sent.

#include <string>

#include <nlohmann/json.hpp>

namespace game {

class IGameAnalytics {
public:
    virtual ~IGameAnalytics() = default;
    // An event sent once per install, also to the attribution service when asked.
    virtual void CustomEvent(const std::string& name, bool toAttribution) = 0;
    virtual void LogEvent(const std::string& name, const nlohmann::json& parameters) = 0;
    // A campaign event, sent every time.
    virtual void CpeCampaignEvents(const std::string& name) = 0;
    // Purchase and rewarded-view milestones.
    virtual void PurchaseEvents(const std::string& sku) = 0;
    virtual void AdRewardEvents() = 0;
    // The attribution service's in-app purchase record.
    virtual void AttributionPurchase(const std::string& sku, double price,
                                     const std::string& currency) = 0;
};

// The calls of the lower subsystems: each reaches the run's IGameAnalytics, if there is one.
class GameAnalytics {
public:
    static void CustomEvent(const std::string& name, bool toAttribution);
    static void LogEvent(const std::string& name,
                         const nlohmann::json& parameters = nlohmann::json::object());
    static void CpeCampaignEvents(const std::string& name);
    static void PurchaseEvents(const std::string& sku);
    static void AdRewardEvents();
    static void AttributionPurchase(const std::string& sku, double price,
                                    const std::string& currency);
};

} // namespace game
