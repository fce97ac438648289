/*
 * Builds the shop and offer views once per run, registers each under a name and connects them to
 * the opening queues, HUD buttons, purchase events and state report. Start drives it all: it
 * builds the fixed screens, then calls the Wire methods, each of which builds or connects one
 * group of offers. Views are kept as engine::Ref members, and the stored callbacks mostly capture
 * their own Ref and test it before use. An offer usually reaches the player through a ranked rule
 * that returns the view if it may open now and null otherwise. Subscriptions gather in
 * subscriptions_, which keeps them for the life of this object.
 */
#include "game/shop/ShopScreens.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/StateReport.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/data/WalletLinks.h"
#include "game/events/SeasonEventParadeBody.h"
#include "game/hud/InGameUI.h"
#include "game/hud/NPayIconSwapper.h"
#include "game/hud/UIGameHud.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/shop/EnergyShop.h"
#include "game/shop/GooglePoints.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "game/shop/LimitedGoods.h"
#include "game/shop/MergePass.h"
#include "game/shop/OptionPackages.h"
#include "game/shop/PackageBtn.h"
#include "game/shop/PortalOffers.h"
#include "game/shop/PurchaseDesk.h"
#include "game/shop/SaleWindowOffer.h"
#include "game/shop/ShopFreeDia.h"
#include "game/shop/StarterPackCountdown.h"
#include "game/shop/TimedPackages.h"
#include "game/shop/UIBoardExpand.h"
#include "game/shop/UIEnergyShop.h"
#include "game/shop/UIFreeDiaGift.h"
#include "game/shop/UIGoogleReceiver.h"
#include "game/shop/UIHolyCatInstant.h"
#include "game/shop/UILowResource.h"
#include "game/shop/UIOnePlusTwoPopup.h"
#include "game/shop/UIPackageStep.h"
#include "game/shop/UIRelayBonus.h"
#include "game/shop/UIShop.h"
#include "game/shop/UIShopFreeDiaCell.h"
#include "game/shop/UIStarterPack.h"
#include "game/shop/UIWeeklyPackage.h"
#include "game/shop/UIWeeklyPackageParade.h"
#include "game/shop/UIWeeklyPackagePopup.h"
#include "game/ui/Reward_Encourage.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"
#include "game/unlocks/GameUnlockContents.h"
#include "game/unlocks/OpenSequencer.h"

namespace game {

namespace {
// The building view's offers in their order of priority, after the season event's and the
// star gift's popups (1 to 4) and before the ad removal (16).
constexpr int kOnlyOneChanceRank = 5;
// The floors from which the last-chance sale starts once by itself.
constexpr size_t kOnlyOneChanceBuilds = 6;
constexpr int kDiaParadeRank = 6;
// The board's arrival rules: the event pass's start popup comes first.
constexpr int kPortalStartRank = 2;
// From here to 15 the ranks carry on from kDiaParadeRank's 6 in the Arrival queue;
// kPortalStartRank is a board rule and takes no part in that order.
constexpr int kEnergyParadeRank = 7;
constexpr int kWeekendRank = 8;
constexpr int kRelayBonusRank = 9;
constexpr int kLuxuryRank = 10;
constexpr int kOnePlusRank = 11;
constexpr int kDoubleDiaRank = 12;
constexpr int kBuyOneGetTwoRank = 13;
constexpr int kSamePriceRank = 14;
constexpr int kThreeChoiceRank = 15;
// The season sales on the first start of a day, after the daily gift.
constexpr int kChristmasRank = 10;
// These three go to the Startup queue, so sharing 10 to 12 with the luxury, one-plus and
// double-diamond offers of the Arrival queue is no clash.
constexpr int kValentineRank = 11;
constexpr int kLunarNewYearRank = 12;
// The floor whose decorations bring the starter pack.
constexpr int32_t kStarterPackFloor = 3;

// The starter pack's popup while it is open to the player, not bought and its window runs.
void OfferStarterPack() {
    // The popup needs the HUD, the view registry and the HUD's own check to agree; with one of
    // them missing the call quietly does nothing.
    auto* ui = InGameUI::Instance();
    auto* views = UIViews::Instance();
    if (!ui || !ui->hud || !views || !ui->hud->CheckStarterPack()) {
        return;
    }
    // Runs before RemainTime is read, the same order StarterPackCountdown keeps.
    UIStarterPack::InitPurchaseStatus();
    auto* pack = views->Get<UIStarterPack>("starterPack");
    if (pack && !pack->isOpen() && UIStarterPack::RemainTime() > engine::TimeSpan::Zero()) {
        pack->Open();
    }
}

// An offer screen among the arrival's candidates while its own rule lets it open.
template <class T>
engine::Subscription AddArrival(const std::string& name, int rank, T* offer) {
    // CanOpen is asked whenever the rule is evaluated, not at registration, so an offer can come
    // and go during the run. The Ref is tested first, and null means this offer has nothing to
    // show. The caller has to keep the returned subscription; here each one goes into
    // subscriptions_.
    engine::Ref<T> held(offer);
    return OpenSequencer::Instance().Add(OpenSequencer::Queue::Arrival,
                                         {name, rank, [held]() -> ViewController* {
                                              return held && held->CanOpen() ? held.get() : nullptr;
                                          }});
}
} // namespace

// Defaulted here and not in the header, where the view types held by the Ref members are only
// forward-declared.
ShopScreens::ShopScreens() = default;

// The instance is looked up in the current run, so started_ and the views belong to that run and
// not to the process.
ShopScreens& ShopScreens::Instance() {
    return GameRun::Current().Get<ShopScreens>();
}

void ShopScreens::Start(UIViews& views, const Settings& settings) {
    // A second call must do nothing: it would build every view again and double the rules, event
    // handlers and purchase bonuses.
    if (started_) {
        return;
    }
    started_ = true;
    // Kept in a member because the relay view is built later, in WireWeekdayOffers, which is not
    // given the settings.
    relayPlacement_ = settings.relayBonusPlacement;
    auto* parent = &views.transform();
    shop_ = UIShop::Build(parent);
    views.Add("shop", shop_.get());
    if (auto* cell = shop_->FreeDiaCell()) {
        cell->placementKey = settings.freeDiaPlacement;
    }
    energyShop_ = UIEnergyShop::Build(parent);
    energyShop_->placementKey = settings.energyShopPlacement;
    views.Add("energyShop", energyShop_.get());
    // These go straight into offers_, the set later handed to the wallet, so there is no separate
    // member for them.
    offers_.lowResource = UILowResource::Build(parent);
    views.Add("lowResource", offers_.lowResource.get());
    offers_.freeDiaGift = UIFreeDiaGift::Build(parent);
    views.Add("freeDiaGift", offers_.freeDiaGift.get());
    boardExpand_ = UIBoardExpand::Build(parent);
    views.Add("boardExpand", boardExpand_.get());
    views.Add("googlePointReceiver", UIGoogleReceiver::Build(parent));
    views.Add("starterPack", UIStarterPack::Build(parent));
    views.Add("rewardEncourage", Reward_Encourage::Build(parent));
    views.Add("mergePassEncouragement", MergePass::Build(parent));
    views.Add("magicPortalPack", UIMagicPortalPack::Build(parent));
    views.Add("portalStart", UIPortalStart::Build(parent));
    views.Add(UIHolyCatInstant::kName, UIHolyCatInstant::Build(parent));
    // The board's arrival: the portal's start popup once the player reaches its level, after
    // the event pass's start popup.
    subscriptions_ += OpenSequencer::Instance().AddBoardRule(
        "portalStart", kPortalStartRank, [] { return UIPortalStart::ShowInGamePopup(); });
    views.Add("energyPack", UIPackageStep::Build(parent, "energyPack", "qz_pack_energy_01"));
    views.Add("diaPack", UIPackageStep::Build(parent, "diaPack", "qz_pack_dia_01"));
    // Has to be built before WireDoubleDia, which copies the reference for its callbacks and
    // dereferences it for the HUD button.
    doubleDia_ = UIWeeklyPackage::BuildDoubleDia(parent);
    views.Add("doubleDia", doubleDia_.get());
    WireDoubleDia();
    WireTimedOffers(views);
    WireWeekdayOffers(views);
    WireTimedPackages(views);

    // Comes after WireTimedOffers so that the last-chance sale is already in offers_ next to the
    // low-resource popup and the gift. The wallet gets a pointer to the member itself, not a copy.
    // Without wallet links the step is skipped.
    if (auto* links = WalletLinks::TryGet()) {
        subscriptions_ += links->SetOffers(&offers_);
    }
    // LimitedGoods stores this callback outside subscriptions_, so it carries its own Ref and does
    // not capture this.
    engine::Ref<UIEnergyShop> energy = energyShop_;
    LimitedGoods::Instance().openEnergyShop = [energy] {
        if (energy) {
            energy->OpenImmediate();
        }
    };
    WireHud();

    // Once start-up is through, a bought row that is still locked opens, and a purchase
    // answered later than its popup waited opens it as soon as it is granted.
    engine::Ref<UIBoardExpand> expand = boardExpand_;
    // Work that has to wait for the end of initialisation. The shop button and the limited goods
    // are touched only if the shop is unlocked, while the row check runs either way.
    subscriptions_ += GameEvents::OnCompleteInitGame().Subscribe([] {
        AttachStarterPackCountdown();
        // The unlock shows the button in the building view; once unlocked it stands on the board
        // too from the start.
        if (auto* ui = InGameUI::Instance();
            ui && ui->btnShop && GameUnlockContents::unlockShop()) {
            ui->btnShop->SetActive(true);
        }
        UIBoardExpand::EnsureRowOpen();
        // The item book reads the offer; a player who never reached the shop has none yet.
        if (GameUnlockContents::unlockShop()) {
            LimitedGoods::Instance().SetUI();
        }
    });
    // The product is not checked: any granted purchase leads to EnsureRowOpen, except while the
    // expansion popup reports a purchase of its own in progress.
    subscriptions_ += GameEvents::OnInAppPurchased().Subscribe([expand](GameMode) {
        if (expand && !expand->IsPurchasing()) {
            UIBoardExpand::EnsureRowOpen();
        }
    });

    // Points-programme purchases are announced after a switch of view.
    subscriptions_ += GameEvents::OnGppPopup().Subscribe([] {
        if (!InAppPurchase::GetInstance().PurchaseStack().empty()) {
            GooglePoints().GooglePlayPointProcess();
        }
    });

    // The values are read each time the report is asked for. The callback captures this;
    // subscriptions_ is declared after the views and offers it reads, so it is destroyed before
    // them.
    subscriptions_ += engine::StateReport::Add("shop", [this] {
        return nlohmann::ordered_json{
            {"energyShop", EnergyShop::Report()},
            {"freeDia",
             {{"count", ShopFreeDia::ReceiveCount()},
              {"waitEnd", ShopFreeDia::ReceiveFinishTimeTick()}}},
            {"freeDiaGiftTaken", UIFreeDiaGift::ReceivedFreeDia()},
            {"limitedGoods", LimitedGoods::Instance().Report()},
            {"pointsPurchasesWaiting", InAppPurchase::GetInstance().PurchaseStack().size()},
            {"offers", OffersReport()},
        };
    });
}

// Collects one entry per offer, keyed by view name. Double diamonds, weekday offers, luxury and
// season sales are left out when their view is missing, whereas the two sale-window offers then
// appear as null.
nlohmann::ordered_json ShopScreens::OffersReport() const {
    nlohmann::ordered_json offers = nlohmann::ordered_json::object();
    if (doubleDia_) {
        // A period that is over gives 0, never a negative number; fractions are dropped, so 90.7
        // seconds left reads 90.
        const auto left = doubleDia_->RemainTime();
        offers["doubleDia"] = {{"shown", doubleDia_->DailyVisit()},
                               {"bought", doubleDia_->DailyPurchase()},
                               {"periodLeftSeconds", left > engine::TimeSpan::Zero()
                                                         ? static_cast<int64_t>(left.TotalSeconds())
                                                         : 0}};
    }
    for (const auto& offer : weekdayOffers_) {
        if (offer) {
            offers[offer->gameObject().name()] = WeekdayReport(*offer);
        }
    }
    // Clamped after the cast here, with the same result: 5 seconds past the end becomes -5 and
    // then 0.
    if (luxury_) {
        offers["luxuryPackage"] = {
            {"open", luxury_->CanPurchase()},
            {"shown", luxury_->DailyVisit()},
            {"sold", IAPController::Instance().GetPurchaseCount(UILuxuryPackage::sku) > 0},
            {"periodLeftSeconds",
             std::max<int64_t>(0, static_cast<int64_t>(luxury_->RemainTime().TotalSeconds()))}};
    }
    // Here "bought" is a purchase count, while for doubleDia it is the day's flag.
    for (const auto& sale : seasonSales_) {
        if (sale) {
            offers[sale->gameObject().name()] = {
                {"open", sale->CanPurchase()},
                {"shownThisRun", sale->PlayingVisited()},
                {"bought", IAPController::Instance().GetPurchaseCount(sale->sku)},
                {"saleEnd", sale->EndTime().ToString()}};
        }
    }
    // SaleReport accepts a null view, so these two keys are present in every report.
    offers["crazyJoyPack"] = SaleReport(crazy_.get());
    offers["onlyOneChance"] = SaleReport(onlyOneChance_.get());
    offers["starterPack"] = {{"unlocked", GameUnlockContents::unlockStarterPack()},
                             {"purchased", UIStarterPack::Purchased()},
                             {"remain", UIStarterPack::RemainText()}};
    return offers;
}

void ShopScreens::WireDoubleDia() {
    // The callbacks below share this copy, so they need neither this nor the member.
    engine::Ref<UIWeeklyPackage> offer = doubleDia_;
    // On the building view's arrivals, among the offers and before the ad removal.
    subscriptions_ +=
        OpenSequencer::Instance().Add(OpenSequencer::Queue::Arrival,
                                      {"doubleDia", kDoubleDiaRank, [offer]() -> ViewController* {
                                           return offer && offer->CanOpen() ? offer.get() : nullptr;
                                       }});
    if (auto* ui = InGameUI::Instance(); ui && ui->btnDiaDouble) {
        PackageBtn::Attach(*ui->btnDiaDouble, *doubleDia_);
    }
    // A diamond product bought during the day pays its diamonds once more, granted before the
    // purchase command saves, so both reach the disk together.
    subscriptions_ += PurchaseDesk::Instance().OnPurchaseSuccess.Subscribe([offer](std::string id) {
        // Each early return leaves the day unmarked, so a purchase that earns no bonus does not
        // use up the offer. CanPurchase is asked at the moment of the purchase, not when the offer
        // was shown.
        if (!offer || !IsDiamondProduct(id) || !offer->CanPurchase()) {
            return;
        }
        // The bonus size comes from the catalogue row, so an unknown id or a row without items
        // pays nothing.
        const auto* row = IAPController::Instance().GetIAP(id);
        if (row == nullptr || row->provideItems.empty()) {
            return;
        }
        // Only the first item's quantity counts, and it is paid in diamonds: if qz_dia_03 lists
        // 500 first, the player gets 500 more. The day is marked straight afterwards.
        GameItemProvider::Provide(ItemType::Dia, row->provideItems.front().qty);
        offer->SetDailyPurchase(true);
    });
}

// Builds the two sale-window offers. Only the last-chance sale gets an arrival rule here; the
// crazy pack is registered as a view and tied to its HUD button.
void ShopScreens::WireTimedOffers(UIViews& views) {
    auto* parent = &views.transform();
    auto* crazy = SaleWindowOffer::BuildCrazy(parent);
    views.Add("crazyJoyPack", crazy);
    crazy_ = crazy;
    auto* chance = SaleWindowOffer::BuildOnlyOneChance(parent);
    views.Add("onlyOneChance", chance);
    onlyOneChance_ = chance;
    // The same view is shared with the wallet through offers_, so a sale opened from there and one
    // opened by the rules below are one object with one state.
    offers_.onlyOneChance = chance;
    subscriptions_ += AddArrival("onlyOneChance", kOnlyOneChanceRank, chance);
    // A missing HUD or button only skips the attachment; the view and its arrival rule stay in
    // place.
    auto* ui = InGameUI::Instance();
    if (ui && ui->btnOnlyOneChance) {
        chance->hudButton = ui->btnOnlyOneChance;
        OnlyOneChanceBtn::Attach(*ui->btnOnlyOneChance, *chance);
    }
    if (ui && ui->btnCrazyPackage) {
        crazy->hudButton = ui->btnCrazyPackage;
        PackageBtn::Attach(*ui->btnCrazyPackage, *crazy, GameResLoader::Energy());
    }
    // The last-chance button stands in the building view while the sale can be bought.
    engine::Ref<SaleWindowOffer> held(chance);
    // With no HUD this is an empty reference, and decide then does nothing.
    engine::Ref<engine::GameObject> button =
        ui ? ui->btnOnlyOneChance : engine::Ref<engine::GameObject>();
    // One decision serves both events, each of which passes the game mode. On the board the button
    // is hidden whatever the sale's state; in the building view it follows CanPurchase, so it
    // disappears with the purchase that ends the sale. It is not run at wiring time, so the button
    // keeps its state until the first of these events.
    auto decide = [held, button](GameMode mode) {
        if (held && button) {
            button->SetActive(mode == GameMode::OutGame && held->CanPurchase());
        }
    };
    subscriptions_ += GameEvents::OnInAppPurchased().Subscribe(decide);
    subscriptions_ += GameEvents::OnSwitchInOut().Subscribe(decide);
    WireOnlyOneChanceCallers(*chance);
}

void ShopScreens::WireOnlyOneChanceCallers(SaleWindowOffer& chance) {
    engine::Ref<SaleWindowOffer> held(&chance);
    // From the sixth floor on, once (its tutorial mark): the sale starts and waits its turn
    // behind what is up. Nothing to point at, so no spotlight.
    GameUnlockContents::Feature feature;
    // The feature is only described here; its callbacks run later, once due answers true and its
    // turn comes.
    feature.flag = UnLockContent::OnlyOneChance;
    feature.mode = GameMode::OutGame;
    feature.tutorial = "only_one_chance";
    feature.due = [] {
        // The floor count means nothing until the builds are loaded, so that is tested first. With
        // five entries the feature is not yet due, with six it is.
        auto& builds = OutGameBuilds::Get();
        return builds.IsLoaded() && builds.Builds().size() >= kOnlyOneChanceBuilds;
    };
    feature.onTap = [held] {
        if (!held) {
            return;
        }
        // Starting comes first because CanPurchase is then asked about the started sale. If the
        // start did not lead to a sale that can be bought, no popup opens.
        held->StartSaleDLC();
        if (held->CanPurchase()) {
            held->Open();
        }
    };
    // The feature is moved into the registry, so it must be complete by now and not used
    // afterwards.
    subscriptions_ += GameUnlockContents::Instance().Register(std::move(feature));
    // A decoration bought on the third floor's third or ninth place brings the starter pack
    // while it is on offer; one bought while a sale runs that was not shown today, the sale.
    subscriptions_ += GameEvents::OnDecoPurchased().Subscribe([held](int32_t floor, int32_t idx) {
        // Both numbers must match: floor 3 with index 9 qualifies, floor 3 with index 4 or floor 2
        // with index 3 does not.
        if (floor == kStarterPackFloor && (idx == 3 || idx == 9)) {
            OfferStarterPack();
        }
        // Tested after each decoration whatever its floor, and independently of the starter pack
        // above.
        if (held && !held->isOpen() && held->CanOpen()) {
            held->Open();
        }
    });
}

// Builds the offers bound to weekdays together with the two parades, lists them for the report and
// gives them their arrival rules and HUD buttons.
void ShopScreens::WireWeekdayOffers(UIViews& views) {
    using Day = engine::DayOfWeek;
    auto* parent = &views.transform();
    // The weekend's two packages form a chain: the bigger one comes once the first is sold out.
    auto* weekend =
        UIWeeklyPackagePopup::Build(parent, "weekendPackage", "qz_weekend",
                                    {Day::Saturday, Day::Sunday}, true, "weekend_package_title");
    auto* weekend2 =
        UIWeeklyPackagePopup::Build(parent, "weekendPackage2", "qz_weekend_2",
                                    {Day::Saturday, Day::Sunday}, true, "weekend_package_2_title");
    // The pair is linked both ways before either is registered. prevPopup is also what lets
    // WeekdayReport tell the follower from the first package.
    weekend->nextPopup = weekend2;
    weekend2->prevPopup = weekend;
    views.Add("weekendPackage", weekend);
    views.Add("weekendPackage2", weekend2);
    auto* onePlus = UIWeeklyPackagePopup::Build(parent, "onePlusPackage", "qz_oneplus",
                                                {Day::Wednesday}, false, "oneplus_package_title");
    views.Add("onePlusPackage", onePlus);
    auto* buyOneGetTwo = UIOnePlusTwoPopup::Build(parent);
    views.Add("buyOneGetTwoPackage", buyOneGetTwo);
    auto* relay = UIRelayBonus::Build(parent);
    // Uses the placement Start stored, so Start has to set relayPlacement_ before calling this
    // method.
    relay->placementKey = relayPlacement_;
    views.Add("relayBonus", relay);
    auto* samePrice = UISamePriceBiggerProduct::Build(parent);
    views.Add("samePriceBiggerProductPackage", samePrice);
    auto* threeChoice = UIWeeklyPackagePopupSelect::Build(parent);
    views.Add("threeCandiChooseOnePackage", threeChoice);
    auto* energyParade = UIWeeklyPackageParade::BuildEnergy(parent);
    views.Add("energyParade", energyParade);
    auto* diaParade = UIWeeklyPackageParade::BuildDia(parent);
    views.Add("diaParade", diaParade);
    // All nine are held through their common base UIWeeklyPackage; WeekdayReport recovers the
    // concrete types. The order here is the order of the entries in the report.
    weekdayOffers_ = {weekend,   weekend2,    onePlus,      buyOneGetTwo, relay,
                      samePrice, threeChoice, energyParade, diaParade};

    engine::Ref<UIWeeklyPackagePopup> first(weekend);
    engine::Ref<UIWeeklyPackagePopup> second(weekend2);
    // One rule speaks for both weekend packages, so they share a rank and at most one is proposed
    // at a time. The second is considered only when the first cannot open.
    subscriptions_ += OpenSequencer::Instance().Add(
        OpenSequencer::Queue::Arrival,
        {"weekendPackage", kWeekendRank, [first, second]() -> ViewController* {
             if (first && first->CanOpen()) {
                 return first.get();
             }
             return second && second->CanOpen() ? second.get() : nullptr;
         }});
    // The order of these calls is not the order of showing; the ranks decide. The diamond parade
    // is added last but has rank 6, ahead of the weekend's 8.
    subscriptions_ += AddArrival("relayBonus", kRelayBonusRank, relay);
    subscriptions_ += AddArrival("onePlusPackage", kOnePlusRank, onePlus);
    subscriptions_ += AddArrival("buyOneGetTwoPackage", kBuyOneGetTwoRank, buyOneGetTwo);
    subscriptions_ += AddArrival("samePriceBiggerProductPackage", kSamePriceRank, samePrice);
    subscriptions_ += AddArrival("threeCandiChooseOnePackage", kThreeChoiceRank, threeChoice);
    subscriptions_ += AddArrival("energyParade", kEnergyParadeRank, energyParade);
    subscriptions_ += AddArrival("diaParade", kDiaParadeRank, diaParade);
    if (auto* ui = InGameUI::Instance()) {
        if (ui->btnOnePlusTwoPackage) {
            // The button named for one plus two belongs to buyOneGetTwoPackage, not to
            // onePlusPackage, which gets no button here.
            PackageBtn::Attach(*ui->btnOnePlusTwoPackage, *buyOneGetTwo, GameResLoader::Energy());
        }
        if (ui->btnSamePriceBiggerPackage) {
            PackageBtn::Attach(*ui->btnSamePriceBiggerPackage, *samePrice);
        }
        if (ui->btnThreeCandiPackage) {
            PackageBtn::Attach(*ui->btnThreeCandiPackage, *threeChoice, GameResLoader::Energy());
        }
    }
}

// An unknown product is not sold out, and a limit of zero or less counts as no limit. With a limit
// of 2, one purchase gives false and the second gives true.
bool ShopScreens::SoldOut(const std::string& sku) {
    auto& catalogue = IAPController::Instance();
    const auto* row = catalogue.GetIAP(sku);
    return row && row->purchaseLimit > 0 && catalogue.GetPurchaseCount(sku) >= row->purchaseLimit;
}

// Writes the fields the weekday offers share, then adds extra keys according to the view's
// concrete type. The type tests are independent of each other, so a view that passes several gets
// the keys of each.
nlohmann::ordered_json ShopScreens::WeekdayReport(UIWeeklyPackage& offer) {
    const auto left = offer.RemainTime();
    // "sold" is true for either reason: the offer's daily mark or the product's purchase limit.
    // "bought" gives the plain count beside it, so the two can differ.
    nlohmann::ordered_json report = {
        {"open", offer.CanPurchase()},
        {"shown", offer.DailyVisit()},
        {"sold", offer.DailyPurchase() || SoldOut(offer.sku)},
        {"bought", IAPController::Instance().GetPurchaseCount(offer.sku)},
        {"periodLeftSeconds",
         left > engine::TimeSpan::Zero() ? static_cast<int64_t>(left.TotalSeconds()) : 0}};
    if (dynamic_cast<UIRelayBonus*>(&offer) != nullptr) {
        report["nextStep"] = UIRelayBonus::CurrentBonusIdx();
    }
    // Of the views built here only weekendPackage2 has a prevPopup, so only its entry names the
    // product it follows.
    if (auto* chain = dynamic_cast<UIWeeklyPackagePopup*>(&offer); chain && chain->prevPopup) {
        report["after"] = chain->prevPopup->sku;
    }
    if (auto* steps = dynamic_cast<UISamePriceBiggerProduct*>(&offer)) {
        auto states = nlohmann::ordered_json::object();
        for (const auto& option : steps->options) {
            // GetState's result is used directly as an index, so it must stay within 0 to 2 in
            // this order. A new state needs its name added here as well.
            const char* names[] = {"locked", "open", "sold"};
            states[option.sku] = names[steps->GetState(option.sku)];
        }
        report["options"] = states;
    }
    if (auto* parade = dynamic_cast<UIWeeklyPackageParade*>(&offer)) {
        report["ladder"] = parade->body().Report();
    }
    if (auto* group = dynamic_cast<UIOnePlusTwoPopup*>(&offer)) {
        auto taken = nlohmann::ordered_json::array();
        // Only the group numbers matter here, not their cells. With nothing taken the list is
        // empty but the key is still written.
        for (const auto& [idx, cells] : group->rewardCells) {
            if (group->IsTaken(idx)) {
                taken.push_back(idx);
            }
        }
        report["groupsTaken"] = taken;
    }
    return report;
}

// Builds the luxury package and the four season sales. Luxury joins the arrivals; the season sales
// that have a rule are asked at start-up instead.
void ShopScreens::WireTimedPackages(UIViews& views) {
    auto* parent = &views.transform();
    auto* luxury = UILuxuryPackage::Build(parent);
    views.Add("luxuryPackage", luxury);
    luxury_ = luxury;
    subscriptions_ += AddArrival("luxuryPackage", kLuxuryRank, luxury);
    engine::Ref<UILuxuryPackage> held(luxury);
    // The first callback answers whether the offer can be bought, the second opens it unless it is
    // already up. They are stored outside subscriptions_, so both hold their own Ref.
    IAPController::Instance().SetLuxuryOffer([held] { return held && held->CanPurchase(); },
                                             [held] {
                                                 if (held && !held->isOpen()) {
                                                     held->OpenImmediate();
                                                 }
                                             });

    // One row of the table below; from and to are month and day without a year.
    struct Sale {
        const char* name;
        const char* sku;
        const char* from;
        const char* to;
        const char* title;
    };
    // The row order matters: later code picks the sales by position, with 1 for Christmas, 2 for
    // Valentine and 3 for the lunar new year. A row inserted before these would shift the rules
    // and buttons to the wrong sale, so new ones belong at the end or the indices must change too.
    const Sale sales[] = {
        {"chuseokPackage", "qz_chuseok", "09/10", "09/20", "chuseok_package_title"},
        {"christmasPackage", "qz_christmas_1", "12/18", "12/31", "christmas_package_title"},
        {"valentinePackage", "qz_valentine", "02/07", "02/14", "valentine_package_title"},
        {"lunarNewYearPackage", "qz_lunarnewyear", "01/25", "02/08", "lunar_package_title"},
    };
    for (const auto& sale : sales) {
        auto* view =
            UITimeSeasonPackage::Build(parent, sale.name, sale.sku, sale.from, sale.to, sale.title);
        views.Add(sale.name, view);
        // Every row adds exactly one entry, which keeps positions in seasonSales_ equal to
        // positions in the table.
        seasonSales_.emplace_back(view);
    }
    // This helper captures this but runs only within the method; the rule it registers keeps just
    // the sale's Ref. It reads seasonSales_, so the loop above must have finished.
    auto startup = [this](const char* name, int rank, size_t idx) {
        engine::Ref<UITimeSeasonPackage> sale(seasonSales_[idx].get());
        subscriptions_ += OpenSequencer::Instance().Add(
            OpenSequencer::Queue::Startup, {name, rank, [sale]() -> ViewController* {
                                                return sale && sale->CanOpen() ? sale.get()
                                                                               : nullptr;
                                            }});
    };
    // The Chuseok sale at position 0 gets no start-up rule here, only its view and its report
    // entry.
    startup("christmasPackage", kChristmasRank, 1);
    startup("valentinePackage", kValentineRank, 2);
    startup("lunarNewYearPackage", kLunarNewYearRank, 3);
    // Positions 2 and 3 again: only these two season sales have HUD buttons attached here.
    if (auto* ui = InGameUI::Instance()) {
        if (ui->btnValentinePackage) {
            PackageBtn::Attach(*ui->btnValentinePackage, *seasonSales_[2]);
        }
        if (ui->btnLunarNewYearPackage) {
            PackageBtn::Attach(*ui->btnLunarNewYearPackage, *seasonSales_[3]);
        }
    }
}

// A missing view gives JSON null, which differs from a view whose sale is closed. When SaleEnd has
// no value, "saleEnd" is an empty string.
nlohmann::ordered_json ShopScreens::SaleReport(SaleWindowOffer* offer) {
    if (offer == nullptr) {
        return nullptr;
    }
    const auto end = offer->SaleEnd();
    return {{"open", offer->CanPurchase()},
            {"sold", IAPController::Instance().GetPurchaseCount(offer->shape().sku) > 0},
            {"shownToday", offer->DailyVisit()},
            {"saleEnd", end ? end->ToString() : std::string()}};
}

// Decides which purchases earn the double-diamond bonus. qz_dia_03 passes, qz_dia_03_gp fails on
// its ending, and qz_dia_10 fails because the prefix includes the 0; qz_pack_dia_01 does not match
// either.
bool ShopScreens::IsDiamondProduct(const std::string& id) {
    return id.starts_with("qz_dia_0") && !id.ends_with("_gp");
}

// Called from WireHud during Start and again when initialisation completes, which covers a
// starter-pack button that appears in between. Repeating it is harmless because Attach skips a
// button that already has a countdown.
void ShopScreens::AttachStarterPackCountdown() {
    if (auto* ui = InGameUI::Instance(); ui && ui->hud && ui->hud->StarterPackHud()) {
        StarterPackCountdown::Attach(*ui->hud->StarterPackHud());
    }
}

// Connects the shop button and registers the shop's unlock. The countdown comes first because it
// does not depend on the shop button, whose absence ends the method and leaves the unlock
// unregistered.
void ShopScreens::WireHud() {
    AttachStarterPackCountdown();
    auto* ui = InGameUI::Instance();
    if (ui == nullptr || !ui->btnShop) {
        return;
    }
    engine::Ref<UIShop> shop = shop_;
    // Shared by the button's click and the unlock's tap, so both ignore a shop that is already
    // open.
    auto open = [shop] {
        if (shop && !shop->isOpen()) {
            shop->OpenImmediate();
        }
    };
    // The label doubles as the mark that the button is already furnished, so a button that has one
    // gets no second icon or label.
    if (!ui->btnShop->transform().Find("txtLabel")) {
        auto* icon = UIFactory::Rect("imgIcon", &ui->btnShop->transform(), {52, 52}, {0, 10});
        auto* image = icon->AddComponent<engine::Image>();
        image->SetSprite(GameResLoader::Dia());
        image->SetPreserveAspect(true);
        // The icon lies over the button and must not catch the taps meant for it.
        image->SetRaycastTarget(false);
        UIFactory::Label("txtLabel", &ui->btnShop->transform(), {InGameUI::kButtonSize, 26},
                         {0, -30}, "shop_title", 18);
    }
    NPayIconSwapper::Attach(ui->btnShop.get(), NPayIconSwapper::SwapCondition::ShopFreeDia);
    if (auto* button = ui->btnShop->GetComponent<engine::Button>()) {
        subscriptions_ += button->onClick.Subscribe(open);
    }
    // The shop opens in the building view once the street has its first decoration; its button
    // pops in at once and its spotlight follows the first-play tutorial, whose street steps it
    // would otherwise cover.
    engine::Ref<engine::GameObject> btnShop = ui->btnShop;
    GameUnlockContents::Feature feature;
    feature.flag = UnLockContent::Shop;
    feature.mode = GameMode::OutGame;
    feature.due = [] {
        // One equipped decoration on any floor is enough; with no floors, or none equipped, the
        // answer is false and the shop stays closed.
        const auto& floors = UserAPI::GetMetaData().BuildProcess;
        return std::any_of(floors.begin(), floors.end(), [](const auto& floor) {
            const auto& decos = floor.second.DecoItems;
            return std::any_of(decos.begin(), decos.end(),
                               [](const auto& deco) { return deco.Equipped; });
        });
    };
    // Resolved when asked for, through a Ref, so a button that has gone yields null.
    feature.button = [btnShop]() -> engine::GameObject* { return btnShop.get(); };
    feature.tutorial = "shop";
    feature.message = "unlock_msg_shop";
    feature.title = "unlock_title_shop";
    feature.afterFirstPlay = true;
    // The same opener as the click, which makes tapping the spotlight equal to pressing the
    // button.
    feature.onTap = open;
    subscriptions_ += GameUnlockContents::Instance().Register(std::move(feature));
}

} // namespace game
