/*
 * Passes each static call on, arguments unchanged, to the run's IGameAnalytics and drops it when
 * there is none. Nothing is queued, so an event reported before the service is filed isn't sent
 * later.
 */
#include "game/data/GameAnalytics.h"

#include "game/data/GameRun.h"

namespace game {

namespace {
// Looked up again for each call and not kept, so no pointer outlives its run. It may be null,
// which each caller tests.
IGameAnalytics* Sink() {
    return GameRun::FindCurrent<IGameAnalytics>();
}
} // namespace

void GameAnalytics::CustomEvent(const std::string& name, bool toAttribution) {
    if (auto* sink = Sink()) {
        sink->CustomEvent(name, toAttribution);
    }
}

void GameAnalytics::LogEvent(const std::string& name, const nlohmann::json& parameters) {
    if (auto* sink = Sink()) {
        sink->LogEvent(name, parameters);
    }
}

void GameAnalytics::CpeCampaignEvents(const std::string& name) {
    if (auto* sink = Sink()) {
        sink->CpeCampaignEvents(name);
    }
}

void GameAnalytics::PurchaseEvents(const std::string& sku) {
    if (auto* sink = Sink()) {
        sink->PurchaseEvents(sku);
    }
}

void GameAnalytics::AdRewardEvents() {
    if (auto* sink = Sink()) {
        sink->AdRewardEvents();
    }
}

void GameAnalytics::AttributionPurchase(const std::string& sku, double price,
                                        const std::string& currency) {
    if (auto* sink = Sink()) {
        sink->AttributionPurchase(sku, price, currency);
    }
}

} // namespace game
