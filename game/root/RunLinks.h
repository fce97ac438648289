#pragma once
// The run's answers to the interfaces that lower subsystems declare for what they need from
// higher ones: the analytics service for the board, the shop and the shop floors, the content
// managers for the board, the ad services for the rewarded-ad command, the rewarded ads for
// the board. MakeInstances makes each
// after what it forwards to; each reaches its target when called, so it holds nothing.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/event/Event.h"
#include "game/board/IBoardServices.h"
#include "game/data/BoardLinks.h"
#include "game/data/GameAnalytics.h"
#include "game/orders/OrderBarLinks.h"
#include "game/outgame/IStreetRewardAd.h"
#include "game/outgame/OutGameAnalytics.h"
#include "game/services/ServiceConfig.h"
#include "game/shop/RewardAdSources.h"
#include "game/ui/Reward_Encourage.h"

namespace game {

struct AnalyticsLink : IGameAnalytics {
    void CustomEvent(const std::string& name, bool toAttribution) override;
    void LogEvent(const std::string& name, const nlohmann::json& parameters) override;
    void CpeCampaignEvents(const std::string& name) override;
    void PurchaseEvents(const std::string& sku) override;
    void AdRewardEvents() override;
    void AttributionPurchase(const std::string& sku, double price,
                             const std::string& currency) override;
};

// The shop floors set theirs through the interface's own slot.
struct OutGameAnalyticsLink : IOutGameAnalytics {
    OutGameAnalyticsLink() : link(IOutGameAnalytics::Set(this)) {}
    void CustomEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const nlohmann::json& parameters) override;
    std::string RunTime() override;
    engine::Subscription link;
};

// The content managers, while the splash scene's container holds them, and the notifications.
struct BoardLink : IBoardLinks {
    const Order* FirstOpenOrder() override;
    void AddOrderOrigin(int32_t group) override;
    void OfferHighLevelReward(int32_t group, int32_t value) override;
    void OfferPortalPack(int32_t potLevel) override;
    std::optional<int32_t> CurrentCustomQuestGroup() override;
    bool HandInQuestItem(const BoardItemProperty& item, engine::Vec3 from) override;
    void SetDailyQuestProgress(GameActionType type, int32_t amount) override;
    void AddSeasonPassQuestProgress(GameActionType type, int32_t amount) override;
    bool TryGetActiveEventPass(EventPassType& type, engine::DateTime now) override;
    bool RemindersGranted() override;
    void PushReminder(const std::string& id, const std::string& itemName, int64_t seconds) override;
    void ClearReminder(const std::string& itemName) override;
    void ClearAllReminders() override;
};

// The shop floors, for the order bar.
struct OrderBarLink : IOrderBarLinks {
    bool IsPurchasableAnything() override;
    ShopOffer FindShopOffer(int32_t group, int32_t value) override;
};

// The board's bars and screens set theirs through the interface's own slot: rewarded ads by the
// shop's command under the placements' keys, and the once-per-install events.
struct BoardServicesLink : IBoardServices {
    BoardServicesLink() : link(IBoardServices::Set(this)) {}
    void CustomEvent(const std::string& name) override;
    void ShowRewardedAd(const std::string& placement, Action onReward, Action onFail) override;
    void ShowPartnerRewardedAd(const std::string& placement, Action onReward,
                               Action onFail) override;
    void PreloadRewardedAd(const std::string& placement) override;
    std::optional<ServiceConfig> config;
    engine::Subscription link;
};

// The street's cart: the shop's rewarded-ad command on the cart's placement, with the ad skip.
// Where the partner's reward choice is offered, this is where the choice screen takes over.
struct StreetAdsLink : IStreetRewardAd {
    StreetAdsLink() : link(IStreetRewardAd::Set(this)) {}
    void ShowRewardAd(const std::string& placement, Action onReward, Action onEnd) override;
    void Preload(const std::string& placement) override;
    std::optional<ServiceConfig> config;
    engine::Subscription link;
};

struct RewardAdSourcesLink : IRewardAdSources {
    bool IsPayTarget() const override;
    IRewardAd* Max() override;
    IRewardAd* Popcorn() override;
};

// The reward choice and the shop's banners set theirs through the interface's own slot: the
// second ad network's point-reward status, the offer wall and the point box.
struct PartnerRewardsLink : IPartnerRewards {
    PartnerRewardsLink() : link(IPartnerRewards::Set(this)) {}
    bool UseEncourage() const override;
    std::string AdCountryCode() const override;
    bool OfferWallCanShow() const override;
    bool OfferWallDueToday() const override;
    void SetOfferWallShownToday() override;
    void OpenPointBox() override;
    engine::Subscription link;
};

} // namespace game
