/*
 * Answers the lower subsystems' interfaces by forwarding each call to a service, manager or view
 * looked up at that moment. Where a lookup can come back empty, the call does nothing or returns
 * the interface's "no" value, such as false, nullptr or None. The board's and the street's
 * rewarded ads first turn a placement into a key through a ServiceConfig that the link loads on
 * first use and keeps. The partner variants then settle whether the ad may be skipped, and
 * PlayRewardAd runs the purchase-like command with that choice.
 */
#include "game/root/RunLinks.h"

#include <functional>
#include <memory>

#include "game/data/UserAPI.h"
#include "game/hud/ILimitedGoods.h"
#include "game/orders/CustomerQuestManager.h"
#include "game/orders/UIOrderList.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/root/GameContents.h"
#include "game/root/GameMain.h"
#include "game/root/WalletStartup.h"
#include "game/services/AdPopcornManager.h"
#include "game/services/Analytics.h"
#include "game/services/AppNotification.h"
#include "game/services/FreeCashManager.h"
#include "game/services/MaxAdsMain.h"
#include "game/services/SDKInitializer.h"
#include "game/services/UIAdPopcornPointBox.h"
#include "game/shop/CommandRewardAD.h"
#include "game/shop/PortalOffers.h"
#include "game/ui/Reward_Encourage.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

// The board's and the street's ads sit above their own bars and screens.
constexpr int kAdSortOrder = 100;

// A rewarded ad on a keyed placement. With `skip` an owner of ad removal is paid without one;
// without it the ad is watched through and the partner's point box follows the reward.
// `onEnd` runs when the ad did not pay (closed early or failed).
void PlayRewardAd(const std::string& key, std::function<void()> onReward,
                  std::function<void()> onEnd, bool skip) {
    // Pays the caller before the point box opens, so the reward doesn't depend on the partner's
    // screen. With `skip` the box stays closed, even if the player did watch an ad.
    auto reward = [onReward = std::move(onReward), skip] {
        if (onReward) {
            onReward();
        }
        if (auto* partner = skip ? nullptr : IPartnerRewards::Current()) {
            partner->OpenPointBox();
        }
    };
    auto command = CommandRewardAD::PaidOrNot(CommandRewardAD::ADType::Max, reward, onEnd);
    command->Execute(kAdSortOrder, key, skip);
}

// Preloads on the Popcorn network alone; without it the request is dropped, and a later show
// doesn't depend on it here.
void PreloadKey(const std::string& key) {
    if (auto* popcorn = SDKInitializer::Instance().Popcorn()) {
        popcorn->RequestPreload(key);
    }
}

} // namespace

void AnalyticsLink::CustomEvent(const std::string& name, bool toAttribution) {
    Analytics::CustomEvent(name, toAttribution);
}

void AnalyticsLink::LogEvent(const std::string& name, const nlohmann::json& parameters) {
    Analytics::LogEvent(name, parameters);
}

void AnalyticsLink::CpeCampaignEvents(const std::string& name) {
    Analytics::CpeCampaignEvents(name);
}

void AnalyticsLink::PurchaseEvents(const std::string& sku) {
    Analytics::PurchaseEvents(sku);
}

void AnalyticsLink::AdRewardEvents() {
    Analytics::AdRewardEvents();
}

void AnalyticsLink::AttributionPurchase(const std::string& sku, double price,
                                        const std::string& currency) {
    Analytics::AttributionPurchase(sku, price, currency);
}

void BoardServicesLink::CustomEvent(const std::string& name) {
    Analytics::CustomEvent(name, false);
}

// The plain variant: `skip` is fixed to true and no point box follows. The config is loaded on the
// first call that needs it.
void BoardServicesLink::ShowRewardedAd(const std::string& placement, Action onReward,
                                       Action onFail) {
    if (!config) {
        config = ServiceConfig::FromAssets();
    }
    // A video closed early answers like a failed one: the caller's button is free again.
    auto command = CommandRewardAD::PaidOrNot(CommandRewardAD::ADType::Max, std::move(onReward),
                                              std::move(onFail));
    command->Execute(kAdSortOrder, config->PlacementKey(placement), true);
}

// Three routes lead to the ad. Outside the pay target it plays with the skip allowed and no point
// box. A pay-target player without ad removal watches it through and gets the box. A pay-target
// owner of ad removal is asked first, since for them the skip and the points exclude each other.
void BoardServicesLink::ShowPartnerRewardedAd(const std::string& placement, Action onReward,
                                              Action onFail) {
    if (!config) {
        config = ServiceConfig::FromAssets();
    }
    const std::string key = config->PlacementKey(placement);
    // Holds copies of the key and both callbacks, so the choice screen can call it after this
    // method has returned.
    auto play = [key, onReward, onFail](bool skip) { PlayRewardAd(key, onReward, onFail, skip); };
    if (!SDKInitializer::IsPayTarget()) {
        play(true);
        return;
    }
    if (!CommandRewardAD::OwnsAdRemoval()) {
        play(false);
        return;
    }
    // The first callback is the watched ad with points, the second the skippable one, and closing
    // the choice counts as a failed ad. If the choice can't open, the ad starts directly, so the
    // caller isn't left without an answer.
    if (!Reward_Encourage::Open([play] { play(false); }, [play] { play(true); }, onFail)) {
        play(true);
    }
}

void BoardServicesLink::PreloadRewardedAd(const std::string& placement) {
    if (!config) {
        config = ServiceConfig::FromAssets();
    }
    PreloadKey(config->PlacementKey(placement));
}

// Unlike the board's partner variant, the choice here depends on UseEncourage, not on ad removal.
// Once the choice has opened, it owns the callbacks and the method must return, or a second ad
// would start beside it.
void StreetAdsLink::ShowRewardAd(const std::string& placement, Action onReward, Action onEnd) {
    if (!config) {
        config = ServiceConfig::FromAssets();
    }
    const std::string key = config->PlacementKey(placement);
    auto play = [key, onReward, onEnd](bool skip) { PlayRewardAd(key, onReward, onEnd, skip); };
    // With the partner's point reward signed in the player chooses first: the points come with
    // an ad watched through, the normal reward the usual way. Either way the cart pays only for
    // an ad that reported its reward.
    if (Reward_Encourage::UseEncourage() &&
        Reward_Encourage::Open([play] { play(false); }, [play] { play(true); }, onEnd)) {
        return;
    }
    play(true);
}

void StreetAdsLink::Preload(const std::string& placement) {
    if (!config) {
        config = ServiceConfig::FromAssets();
    }
    PreloadKey(config->PlacementKey(placement));
}

void OutGameAnalyticsLink::CustomEvent(const std::string& name) {
    Analytics::CustomEvent(name, false);
}

void OutGameAnalyticsLink::LogEvent(const std::string& name, const nlohmann::json& parameters) {
    Analytics::LogEvent(name, parameters);
}

// Prefers the run timer's formatted text. Without the clocks or their timer it falls back to the
// saved runtime as a bare number, so the two results can differ in form.
std::string OutGameAnalyticsLink::RunTime() {
    auto* clocks = GameRun::FindCurrent<WalletStartup>();
    auto* timer = clocks ? clocks->runTimer() : nullptr;
    return timer ? timer->GetFormattedTime(TimeFormat::Seconds)
                 : std::to_string(UserAPI::GetLifeCycle().runtime);
}

// Returns the first active order, in list order, that can't be cleared yet, or nullptr if there is
// none. The pointer refers to the element itself, not a copy, so don't keep it across changes to
// the orders.
const Order* BoardLink::FirstOpenOrder() {
    auto* contents = GameContents::Instance();
    if (contents == nullptr || contents->Order() == nullptr) {
        return nullptr;
    }
    for (const auto& order : contents->Order()->Ctr().ActiveOrders()) {
        if (!order.IsClearPossible()) {
            return &order;
        }
    }
    return nullptr;
}

void BoardLink::AddOrderOrigin(int32_t group) {
    if (auto* contents = GameContents::Instance(); contents && contents->Order()) {
        contents->Order()->AddOrderOrigin(group, true);
    }
}

// Needs the game scene's order list; before it exists the offer is dropped, not queued.
void BoardLink::OfferHighLevelReward(int32_t group, int32_t value) {
    if (auto* main = GameMain::Instance(); main && main->orderList) {
        main->orderList->InsertHighLevelReward(group, value, true);
    }
}

void BoardLink::OfferPortalPack(int32_t potLevel) {
    UIMagicPortalPack::OfferFromPot(potLevel);
}

// An empty result covers both a missing quest manager and no current quest, so callers can't tell
// the two apart.
std::optional<int32_t> BoardLink::CurrentCustomQuestGroup() {
    auto* quests = CustomerQuestManager::Current();
    auto* quest = quests ? quests->GetCurrentCustomQuest(false) : nullptr;
    return quest ? std::optional<int32_t>(quest->Prop.mergeItemGroup) : std::nullopt;
}

// False also means that there is no order bar to take the item, so the caller must not treat the
// item as handed in.
bool BoardLink::HandInQuestItem(const BoardItemProperty& item, engine::Vec3 from) {
    auto* main = GameMain::Instance();
    auto* bar = main ? main->GetUIOrderList() : nullptr;
    return bar && bar->HandInQuestItem(item, from);
}

// Progress reported while the quest manager is absent is lost; nothing stores it for later.
void BoardLink::SetDailyQuestProgress(GameActionType type, int32_t amount) {
    if (auto* contents = GameContents::Instance(); contents && contents->Quest()) {
        contents->Quest()->SetDailyQuestProgress(type, amount);
    }
}

void BoardLink::AddSeasonPassQuestProgress(GameActionType type, int32_t amount) {
    if (auto* contents = GameContents::Instance(); contents && contents->Quest()) {
        contents->Quest()->AddSeasonPassQuestProgress(type, amount);
    }
}

// Without the pass manager this returns false and leaves `type` untouched, so read `type` only
// after true.
bool BoardLink::TryGetActiveEventPass(EventPassType& type, engine::DateTime now) {
    auto* contents = GameContents::Instance();
    return contents != nullptr && contents->EventPassManager() != nullptr &&
           contents->EventPassManager()->TryGetActivate(type, now);
}

bool BoardLink::RemindersGranted() {
    return AppNotification::isNotificationPermissionGranted();
}

void BoardLink::PushReminder(const std::string& id, const std::string& itemName, int64_t seconds) {
    AppNotification::OnPush(id, itemName, seconds);
}

// Cancels by the charge prefix joined to the item name; the id given to PushReminder plays no part
// here.
void BoardLink::ClearReminder(const std::string& itemName) {
    AppNotification::ClearNotifications(AppNotification::kChargeKeyPrefix + itemName);
}

void BoardLink::ClearAllReminders() {
    AppNotification::ClearAllNotification();
}

// Stops at the first active decoration that is not equipped and costs no more than the player's
// gold: with 500 gold, a cost of 500 counts and 501 doesn't. The loaded check must come before the
// gold is read.
bool OrderBarLink::IsPurchasableAnything() {
    auto* floors = GameRun::FindCurrent<OutGameBuilds>();
    if (floors == nullptr || !UserAPI::IsLoaded()) {
        return false;
    }
    const int64_t gold = UserAPI::GetAssetData().Gold;
    for (const auto& build : floors->Builds()) {
        for (const auto* deco : build->GetActiveDecoItems()) {
            if (deco != nullptr && !deco->Equipped && deco->Cost <= gold) {
                return true;
            }
        }
    }
    return false;
}

// The first offer matching both group and value decides, so a bought entry hides a later duplicate
// still for sale. No shop and no match both give None.
IOrderBarLinks::ShopOffer OrderBarLink::FindShopOffer(int32_t group, int32_t value) {
    auto* shop = ILimitedGoods::Current();
    if (!shop) {
        return ShopOffer::None;
    }
    for (const auto& offer : shop->ShopProducts()) {
        if (offer.group == group && offer.value == value) {
            return offer.purchased ? ShopOffer::Bought : ShopOffer::ForSale;
        }
    }
    return ShopOffer::None;
}

bool RewardAdSourcesLink::IsPayTarget() const {
    return SDKInitializer::IsPayTarget();
}

IRewardAd* RewardAdSourcesLink::Max() {
    return MaxAdsMain::Instance().Reward();
}

// May be null, as the checks on the same pointer elsewhere in these links show.
IRewardAd* RewardAdSourcesLink::Popcorn() {
    return SDKInitializer::Instance().Popcorn();
}

bool PartnerRewardsLink::UseEncourage() const {
    const auto* popcorn = SDKInitializer::Instance().Popcorn();
    return popcorn && popcorn->USE_Encourage();
}

std::string PartnerRewardsLink::AdCountryCode() const {
    return SDKInitializer::AdCountryCode();
}

bool PartnerRewardsLink::OfferWallCanShow() const {
    return FreeCashManager::CanShow();
}

// The daily check counts only while the wall can show at all.
bool PartnerRewardsLink::OfferWallDueToday() const {
    return FreeCashManager::CanShow() && FreeCashManager::CanShowDailyPopup();
}

void PartnerRewardsLink::SetOfferWallShownToday() {
    FreeCashManager::SetDailyPopupShown();
}

// The box is found by name among the views; if the views or the box are missing, nothing opens and
// the reward already paid stands.
void PartnerRewardsLink::OpenPointBox() {
    auto* views = UIViews::Instance();
    if (auto* box = views ? views->Find(UIAdPopcornPointBox::kName) : nullptr) {
        box->OpenImmediate();
    }
}

} // namespace game
