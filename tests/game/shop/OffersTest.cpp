// The street's special offers played through the test driver with the clock moved to their
// days: each opens on its own rule at most once per arrival, sells its product once through the
// sandbox store and moves on to its next step or period.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/StateReport.h"
#include "game/data/BoardLinks.h"
#include "game/data/GameEvents.h"
#include "game/data/TimeProvider.h"
#include "game/data/UnLockContent.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/events/SeasonEventParadeBody.h"
#include "game/shop/UIHolyCatInstant.h"
#include "game/shop/UIStarterPack.h"

#include "game/shop/IAPController.h"
#include "game/shop/MergePass.h"
#include "game/shop/OptionPackages.h"
#include "game/shop/PortalOffers.h"
#include "game/shop/SaleWindowOffer.h"
#include "game/shop/TimedPackages.h"
#include "game/shop/UIOnePlusTwoPopup.h"
#include "game/shop/UIPackageStep.h"
#include "game/shop/UIRelayBonus.h"
#include "game/shop/UIWeeklyPackageParade.h"
#include "game/shop/UIWeeklyPackagePopup.h"
#include "game/ui/Reward_Encourage.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewSwitch.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

using game::UserAPI;

// Fixture that boots a prepared player, moves the game clock and arrives on the street to see
// which offer opens. The day offset is kept through a Restart, and ClockTo and MoveDays set the
// whole offset each time instead of adding to the one in force.
struct OffersTest : StartupTest {
    // A player of three floors past the first day, who has met the shop.
    void BootPlayer() {
        // Written before Boot so that the run starts with them; the purchase taps in these tests
        // count on the store completing each sale.
        WriteServices(
            {{"notifications", {{"permission", "grant"}}}, {"store", {{"buy", "complete"}}}});
        Boot();
        ASSERT_TRUE(ReachBoard());
        auto& floors = UserAPI::GetMetaData().BuildProcess;
        // Copied by value, so the source stays the same while floors 2 and 3 are added to the
        // container it came from.
        const auto first = floors.at(1);
        floors[2] = first;
        floors[3] = first;
        // Moves the first session three days into the past, which is what makes this a player
        // beyond the first day without touching the clock.
        UserAPI::GetContentsData().FirstSession -= engine::TimeSpan(3, 0, 0, 0).Ticks();
        UserAPI::GetContentsData().UnLockContents[game::UnLockContent::Shop] = true;
        // ... and has seen its spotlight.
        UserAPI::UpdateLogData("finish_tutorial/shop", 1);
        // The edits are saved and the game booted again, so that start-up already sees the
        // prepared player.
        ASSERT_TRUE(UserAPI::SaveAllData(false));
        Restart();
    }
    // Tests look their views up again after this call instead of using pointers from the run
    // before.
    void Restart() {
        Boot();
        ASSERT_TRUE(ReachBoard());
        driver->Frames(60);
    }
    // Moves the game clock on to the next such weekday (today when it is one).
    void ClockTo(engine::DayOfWeek day) {
        // Steps one day at a time, so it ends after six steps at most: from Sunday to Saturday
        // takes six, from Saturday to Saturday none.
        while (game::TimeProvider::Now().DayOfWeek() != day) {
            offsetDays_ += 1;
            game::TimeProvider::SetOffset(engine::TimeSpan(offsetDays_, 0, 0, 0));
        }
    }
    // Negative values turn the clock back. An offset set directly through TimeProvider is not
    // counted in offsetDays_, so a later call here replaces it instead of building on it.
    void MoveDays(int days) {
        offsetDays_ += days;
        game::TimeProvider::SetOffset(engine::TimeSpan(offsetDays_, 0, 0, 0));
    }
    template <class T>
    T* View(const char* name) {
        return game::UIViews::Instance()->Get<T>(name);
    }
    // One arrival on the street; the screen that opened by itself, or nullptr.
    game::ViewController* Arrive() {
        // An arrival is the switch from the board to the street, so a player who is already on the
        // street is sent to the board first.
        if (!game::ViewSwitch::IsInGame()) {
            game::ViewSwitch::ToInGame();
            driver->RunUntil([] { return game::ViewSwitch::IsInGame(); }, 600);
            driver->Frames(120);
            // A first-time spotlight the rewards brought on the board is seen first.
            while (driver->IsActive("//focus")) {
                driver->Tap("//focus/hitFocus");
                driver->Frames(60);
                driver->Back();
                driver->Frames(60);
            }
        }
        game::ViewSwitch::ToOutGame();
        game::ViewController* opened = nullptr;
        // The condition stores the view it finds, so opened stays nullptr if no offer appears
        // within the limit. That is a valid result, which is why the wait is not asserted here.
        driver->RunUntil([&] { return (opened = OpenOffer()) != nullptr; }, 900);
        // The popup's own opening.
        driver->Frames(60);
        return opened;
    }
    // Looks through a fixed list and returns the first open view in list order. An open view that
    // is not listed, such as crazyJoyPack, counts as no offer.
    static game::ViewController* OpenOffer() {
        for (const char* name :
             {"onlyOneChance", "weekendPackage", "weekendPackage2", "relayBonus", "onePlusPackage",
              "doubleDia", "buyOneGetTwoPackage", "adRemove"}) {
            if (auto* view = game::UIViews::Instance()->Find(name); view && view->isOpen()) {
                return view;
            }
        }
        return nullptr;
    }
    // The season sale the start-up offers (the clock's date may fall in one) is seen first.
    void CloseSeasonSales() {
        // The frames come first so that a sale raised by start-up is already open when it is
        // looked for.
        driver->Frames(60);
        for (const char* sale : {"christmasPackage", "valentinePackage", "lunarNewYearPackage"}) {
            if (auto* view = game::UIViews::Instance()->Find(sale); view && view->isOpen()) {
                view->Close();
                driver->Frames(60);
            }
        }
    }
    // The weekday parades come before the other weekday offers: today's was seen.
    void ParadesSeen() {
        // Marks the visit without opening the parade. CanPurchase picks out the parade on sale
        // today, so this has to be called after the clock is set to the day under test.
        for (const char* name : {"energyParade", "diaParade"}) {
            auto* parade = View<game::UIWeeklyPackageParade>(name);
            if (parade->CanPurchase()) {
                parade->SetDailyVisit(true);
            }
        }
    }
    void WaitClosed(game::ViewController* view) {
        // A failed ASSERT returns from this helper while the test itself goes on, so a popup that
        // stays open shows up again in the checks after the call.
        ASSERT_TRUE(driver->RunUntil([view] { return !view->isOpen(); }, 1200));
        driver->Frames(30);
    }
    // Asks the controller, whose count goes back to 0 when an offer's period starts over, so this
    // is not a lifetime total.
    int32_t Bought(const std::string& sku) {
        return game::IAPController::Instance().GetPurchaseCount(sku);
    }
    // Collected anew on each call, so it reflects the step just taken.
    nlohmann::json Offers() { return engine::StateReport::Collect()["shop"]["offers"]; }

    int offsetDays_ = 0;
};

TEST_F(OffersTest, TheWeekendChainSellsItsFirstPackOnceThenTheBiggerOneAndStartsAgainNextWeekend) {
    BootPlayer();
    ClockTo(engine::DayOfWeek::Saturday);
    auto* first = View<game::UIWeeklyPackagePopup>("weekendPackage");
    auto* second = View<game::UIWeeklyPackagePopup>("weekendPackage2");
    EXPECT_TRUE(first->CanOpen());
    EXPECT_FALSE(second->CanPurchase()) << "not while the first can be bought";

    // Arrive returns what opened by itself, so this checks the street's own choice as well as the
    // pack's rule.
    ASSERT_EQ(Arrive(), first);
    ASSERT_TRUE(driver->Tap("//weekendPackage/Panel/btnPurchase"));
    WaitClosed(first);
    EXPECT_EQ(Bought("qz_weekend"), 1);
    // The balance started at 0, so the first pack pays 800. The bigger one then adds 2500, which
    // makes the 3300 checked further down.
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 800);
    EXPECT_FALSE(first->CanPurchase());
    EXPECT_TRUE(second->CanPurchase()) << "the chain moves on";

    // Sunday is the same two-day period: the bigger pack sells once, and then nothing is left.
    MoveDays(1);
    ASSERT_TRUE(second->CanOpen());
    ASSERT_FALSE(first->CanOpen());
    // The second pack may have come up by itself after the first closed; it is opened by hand when
    // it has not.
    if (!second->isOpen()) {
        second->OpenImmediate();
        driver->Frames(60);
    }
    ASSERT_TRUE(driver->Tap("//weekendPackage2/Panel/btnPurchase"));
    WaitClosed(second);
    EXPECT_EQ(Bought("qz_weekend_2"), 1);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 3300);
    EXPECT_FALSE(first->CanOpen());
    EXPECT_FALSE(second->CanOpen());

    // A restart and the clock turned back sell nothing again; the next weekend starts over.
    Restart();
    MoveDays(-1);
    EXPECT_FALSE(View<game::UIWeeklyPackagePopup>("weekendPackage")->CanPurchase());
    // The turn back has already landed on Saturday, so this call moves nothing. Seven days more is
    // the next Saturday, and the call after that has nothing to move either.
    ClockTo(engine::DayOfWeek::Saturday);
    MoveDays(7);
    ClockTo(engine::DayOfWeek::Saturday);
    // Fetched again because the game was booted since the pointer was taken.
    first = View<game::UIWeeklyPackagePopup>("weekendPackage");
    EXPECT_TRUE(first->CanOpen());
    EXPECT_EQ(Bought("qz_weekend"), 0) << "the count starts again with the period";
    EXPECT_FALSE(Offers()["weekendPackage"]["sold"]);
}

TEST_F(OffersTest, TheWeekdayParadeIsClaimedInOrderAndEachBoughtCellIsPaidOncePerPeriod) {
    BootPlayer();
    ClockTo(engine::DayOfWeek::Monday);
    auto* parade = View<game::UIWeeklyPackageParade>("energyParade");
    ASSERT_TRUE(parade->CanOpen());
    EXPECT_FALSE(View<game::UIWeeklyPackageParade>("diaParade")->CanPurchase()) << "not its day";
    parade->OpenImmediate();
    driver->Frames(60);
    // Cells count from 0: cell 0 is the free one, and cell 1 carries the first product.
    auto cell = [](int i) {
        return "//energyParade/Panel/scrollRect/parent/cell_" + std::to_string(i) + "/btnClaim";
    };
    const char* firstPack = "qz_energy_festival_1_1100";
    ASSERT_TRUE(driver->Tap(cell(1)));
    driver->Frames(30);
    // The tap on cell 1 lands, yet nothing is sold, because the ladder goes strictly in order.
    EXPECT_EQ(Bought(firstPack), 0) << "the bought cell waits for the free one before it";
    ASSERT_TRUE(driver->Tap(cell(0)));
    driver->Frames(30);
    // Read after the free cell has been claimed, so that the 150 checked below is the bought
    // cell's alone.
    const auto energy = UserAPI::GetAssetData().Energy;
    ASSERT_TRUE(driver->Tap(cell(1)));
    driver->Frames(60);
    EXPECT_EQ(Bought(firstPack), 1);
    EXPECT_EQ(UserAPI::GetAssetData().Energy, energy + 150);
    // ReadyCell is the index of the next cell to claim: with 0 and 1 done it is 2.
    EXPECT_EQ(parade->body().ReadyCell(), 2);
    ASSERT_TRUE(driver->Tap(cell(1)));
    driver->Frames(60);
    EXPECT_EQ(Bought(firstPack), 1) << "a claimed cell sells nothing more";

    // Tuesday is the same period, also after a restart.
    Restart();
    MoveDays(1);
    parade = View<game::UIWeeklyPackageParade>("energyParade");
    EXPECT_TRUE(parade->CanPurchase());
    EXPECT_EQ(parade->body().ReadyCell(), 2);
    EXPECT_EQ(Offers()["energyParade"]["ladder"]["nextCell"], 2);

    // The next Monday starts the ladder again, and its bought cell must be bought again.
    ClockTo(engine::DayOfWeek::Monday);
    // Six days after that Tuesday the new period has put both the ladder and the product's count
    // back to 0, without a restart in between.
    EXPECT_TRUE(parade->CanOpen());
    EXPECT_EQ(parade->body().ReadyCell(), 0);
    EXPECT_EQ(Bought(firstPack), 0);
    parade->OpenImmediate();
    driver->Frames(60);
    ASSERT_TRUE(driver->Tap(cell(0)));
    driver->Frames(30);
    // Read again between the free and the bought cell, for the same reason as in the first period.
    const auto before = UserAPI::GetAssetData().Energy;
    ASSERT_TRUE(driver->Tap(cell(1)));
    driver->Frames(60);
    EXPECT_EQ(Bought(firstPack), 1);
    EXPECT_EQ(UserAPI::GetAssetData().Energy, before + 150);
}

TEST_F(OffersTest, BuyOneGetTwoPaysItsFreeGroupsOnceEachAfterThePurchaseAlsoAcrossARestart) {
    BootPlayer();
    ClockTo(engine::DayOfWeek::Monday);
    // Monday belongs to the energy parade, which would open ahead of this offer, so today's parade
    // is marked as seen before the arrival.
    ParadesSeen();
    auto* offer = View<game::UIOnePlusTwoPopup>("buyOneGetTwoPackage");
    ASSERT_EQ(Arrive(), offer);
    // Before the purchase the free groups take no taps.
    ASSERT_TRUE(driver->Tap("//buyOneGetTwoPackage/Panel/btnGroup1"));
    driver->Frames(30);
    // The tap itself succeeds even though the group is locked; the balance staying at 0 is what
    // shows that nothing was claimed.
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 0);
    ASSERT_TRUE(driver->Tap("//buyOneGetTwoPackage/Panel/btnGroup0"));
    ASSERT_TRUE(driver->RunUntil([] { return UserAPI::GetAssetData().Dia > 0; }, 1200));
    driver->Frames(30);
    // Each of the three groups pays 300: the bought group 0 brings the balance to 300, free group
    // 1 to 600 and free group 2 to 900.
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 300);
    ASSERT_TRUE(driver->Tap("//buyOneGetTwoPackage/Panel/btnGroup1"));
    ASSERT_TRUE(driver->Tap("//buyOneGetTwoPackage/Panel/btnGroup1"));
    driver->Frames(30);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 600) << "a double tap claims once";

    // Leaving with a group unclaimed asks first; after a restart the claimed group stays taken.
    ASSERT_TRUE(driver->Tap("//buyOneGetTwoPackage/Panel/btnClose"));
    driver->Frames(60);
    // The popup stays open under the question, because group 2 has not been claimed yet.
    EXPECT_TRUE(offer->isOpen());
    EXPECT_TRUE(driver->IsActive("//messagePopup"));
    Restart();
    offer = View<game::UIOnePlusTwoPopup>("buyOneGetTwoPackage");
    EXPECT_TRUE(offer->IsTaken(1));
    offer->OpenImmediate();
    driver->Frames(60);
    // Group 1 was claimed before the restart, so this tap must add nothing. Paying it again would
    // end at 1200 instead of 900.
    ASSERT_TRUE(driver->Tap("//buyOneGetTwoPackage/Panel/btnGroup1"));
    ASSERT_TRUE(driver->Tap("//buyOneGetTwoPackage/Panel/btnGroup2"));
    WaitClosed(offer);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 900) << "the last claim closes the popup";
    EXPECT_EQ(Bought(game::UIOnePlusTwoPopup::kSku), 1);
}

TEST_F(OffersTest, TheRelayBonusPaysAStepPerWatchedAdAndTheRestOnceForThePurchase) {
    BootPlayer();
    auto* relay = View<game::UIRelayBonus>("relayBonus");
    ClockTo(engine::DayOfWeek::Thursday);
    // Called after ClockTo, since which parade counts as today's depends on the day.
    ParadesSeen();
    EXPECT_FALSE(relay->CanPurchase()) << "not with three floors";
    // The street of this fixture has fewer floors than the offer asks for.
    relay->minBuilds = 3;
    // With the threshold lowered to the player's three floors, nothing else keeps the offer shut
    // on this day.
    ASSERT_TRUE(relay->CanOpen());
    ASSERT_EQ(Arrive(), relay);
    ASSERT_TRUE(driver->Tap("//relayBonus/Panel/btnVideo"));
    // The index counts the steps paid so far. Starting the video leaves it at 0; it becomes 1 once
    // the ad sheet has run and been closed.
    EXPECT_EQ(game::UIRelayBonus::CurrentBonusIdx(), 0) << "nothing before the ad paid";
    ASSERT_TRUE(driver->RunUntil(
        [this] { return driver->IsActive("//PlatformSheet/Panel/btnClose"); }, 120));
    driver->Wait(6);
    ASSERT_TRUE(driver->Tap("//PlatformSheet/Panel/btnClose"));
    driver->Wait(1);
    EXPECT_EQ(game::UIRelayBonus::CurrentBonusIdx(), 1);
    EXPECT_EQ(UserAPI::GetContentsData().EventItems.size(), 1u) << "601_4 to the event box";

    ASSERT_TRUE(driver->Tap("//relayBonus/Panel/btnPurchase"));
    WaitClosed(relay);
    // The purchase takes the index straight to its end value. The event box held one item from the
    // ad; nine remaining steps and the product's four items add 13, which gives 14.
    EXPECT_EQ(game::UIRelayBonus::CurrentBonusIdx(), game::UIRelayBonus::kSteps);
    // Steps 1 to 9 and the product's own four items.
    EXPECT_EQ(UserAPI::GetContentsData().EventItems.size(), 14u);
    EXPECT_FALSE(relay->CanPurchase()) << "done for the day";
    Restart();
    // The threshold is lowered on the view, so it has to be set again after a boot. Without this
    // line the check below could be false merely for want of floors.
    View<game::UIRelayBonus>("relayBonus")->minBuilds = 3;
    EXPECT_FALSE(View<game::UIRelayBonus>("relayBonus")->CanPurchase());
    EXPECT_EQ(UserAPI::GetContentsData().EventItems.size(), 14u) << "paid once";
    EXPECT_EQ(Offers()["relayBonus"]["nextStep"], game::UIRelayBonus::kSteps);
}

TEST_F(OffersTest, ASaleWindowStartsOnceUntilItsCoolDownIsOverAndSellsOnce) {
    BootPlayer();
    auto* chance = View<game::SaleWindowOffer>("onlyOneChance");
    auto* crazy = View<game::SaleWindowOffer>("crazyJoyPack");
    EXPECT_FALSE(chance->CanPurchase()) << "no sale before a start";
    chance->StartSaleDLC();
    // Kept so that the end can be compared after the second start: an unchanged value shows that
    // the running sale was left alone.
    const auto end = chance->SaleEnd();
    ASSERT_TRUE(end.has_value());
    MoveDays(0);
    chance->StartSaleDLC();
    EXPECT_EQ(chance->SaleEnd(), end) << "a second start does not extend it";
    EXPECT_TRUE(chance->CanPurchase());
    crazy->StartSaleDLC();
    EXPECT_TRUE(crazy->CanPurchase()) << "for a player who never bought";

    // Thirty hours on: the sale is over and the cool-down keeps a new one from starting.
    game::TimeProvider::SetOffset(engine::TimeSpan(30, 0, 0));
    // Thirty hours after the first start that sale has run out, and this start is refused, so
    // CanPurchase stays false.
    chance->StartSaleDLC();
    EXPECT_FALSE(chance->CanPurchase());
    // Past the cool-down a new sale runs; buying ends the offer for good.
    game::TimeProvider::SetOffset(engine::TimeSpan(73, 0, 0));
    chance->StartSaleDLC();
    // The offsets are measured from the unshifted clock, not from each other, so this is 73 hours
    // after the first start and not 30 plus 73.
    ASSERT_TRUE(chance->CanPurchase());
    chance->OpenImmediate();
    driver->Frames(60);
    ASSERT_TRUE(driver->Tap("//onlyOneChance/Panel/btnPurchase"));
    WaitClosed(chance);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 333);
    EXPECT_FALSE(chance->CanPurchase());
    // Started again after the purchase, so that the refusal is not simply down to its first sale
    // having run out.
    crazy->StartSaleDLC();
    EXPECT_FALSE(crazy->CanPurchase()) << "not for a player who bought anything";
    EXPECT_TRUE(Offers()["onlyOneChance"]["sold"]);
}

TEST_F(OffersTest, TheSixthFloorStartsTheLastChanceSaleOnceAndADecorationBringsItsPopup) {
    BootPlayer();
    auto* chance = View<game::SaleWindowOffer>("onlyOneChance");
    EXPECT_FALSE(chance->CanPurchase()) << "three floors start nothing";
    auto& floors = UserAPI::GetMetaData().BuildProcess;
    // Floors 4 to 6 get a copy of floor 1's saved state, which brings the player from three floors
    // to six.
    const auto floor = floors.at(1);
    for (int32_t id = 4; id <= 6; ++id) {
        floors[id] = floor;
    }
    // The floors are written straight into the data, so the game is saved and booted again to let
    // the arrival find six of them.
    ASSERT_TRUE(UserAPI::SaveAllData(false));
    Restart();
    chance = View<game::SaleWindowOffer>("onlyOneChance");
    // The street's check starts the sale; its popup may wait behind an arrival's offer.
    auto* first = Arrive();
    ASSERT_NE(first, nullptr);
    // Another offer may have come first on this arrival. Closing it lets the sale's popup follow,
    // and if the sale itself opened it is left alone.
    if (first != chance) {
        first->Close();
    }
    ASSERT_TRUE(driver->RunUntil([chance] { return chance->isOpen(); }, 600));
    EXPECT_TRUE(chance->CanPurchase());
    // The start has also been noted among the unlocked contents.
    EXPECT_TRUE(UserAPI::GetContentsData().UnLockContents[game::UnLockContent::OnlyOneChance]);
    chance->Close();
    WaitClosed(chance);
    // A season open today shows its start screen once the street has four floors; it came
    // after the sale.
    if (auto* start = View<game::ViewController>("seasonEventInstant")) {
        driver->Frames(60);
        if (start->isOpen()) {
            start->Close();
            WaitClosed(start);
        }
    }

    // Its next sale, started on the fourth day, comes with a decoration bought that day.
    MoveDays(4);
    // Four days are 96 hours, longer than the 73 after which a new sale could start in the test
    // above, so this start takes effect.
    chance->StartSaleDLC();
    ASSERT_TRUE(chance->CanOpen());
    // Raised by hand with floor 1 and index 1; no decoration is really bought. The popup follows
    // after some frames, hence the wait.
    game::GameEvents::OnDecoPurchased().Raise(1, 1);
    ASSERT_TRUE(driver->RunUntil([chance] { return chance->isOpen(); }, 600));
}

TEST_F(OffersTest, TheEnergyPackMovesToItsSecondStepAndItsCloseBringsTheStarterPackOnce) {
    BootPlayer();
    auto* pack = View<game::UIPackageStep>("energyPack");
    pack->OpenImmediate();
    driver->Frames(60);
    // The view's sku names the product of its current step. The purchase moves it on, so the next
    // opening shows the second one.
    EXPECT_EQ(pack->sku, "qz_pack_energy_01");
    ASSERT_TRUE(driver->Tap("//energyPack/Panel/btnPurchase"));
    WaitClosed(pack);
    EXPECT_EQ(Bought("qz_pack_energy_01"), 1);
    // Looked up after the pack has closed, because it is that close which opens the starter pack.
    auto* starter = game::UIViews::Instance()->Find("starterPack");
    EXPECT_TRUE(starter->isOpen()) << "the close brings the starter pack";
    starter->Close();
    driver->Frames(60);
    pack->OpenImmediate();
    driver->Frames(60);
    EXPECT_EQ(pack->sku, "qz_pack_energy_02");
    // This time the pack is left by its close button without buying, and the starter pack has
    // already been shown.
    ASSERT_TRUE(driver->Tap("//energyPack/Panel/btnClose"));
    driver->Frames(60);
    EXPECT_FALSE(starter->isOpen()) << "once";
}

TEST_F(OffersTest, TheThirdFloorsThirdAndNinthDecorationsBringTheStarterPackUntilItIsBought) {
    BootPlayer();
    // Set directly, so that the popup is not held back for lack of its unlock while the floor and
    // index rules are tried.
    UserAPI::GetContentsData().UnLockContents[game::UnLockContent::StarterPack] = true;
    // Decorations are bought on the street, once its arrival's offers are seen.
    Arrive();
    // Offers can follow one another, so the list of open screens is read anew on each pass and its
    // front one closed. The limit of five ends the loop even if a new screen keeps appearing.
    for (int seen = 0; seen < 5 && !driver->OpenScreenNames().empty(); ++seen) {
        auto* offer = game::UIViews::Instance()->Find(driver->OpenScreenNames().front());
        ASSERT_NE(offer, nullptr);
        offer->Close();
        WaitClosed(offer);
    }
    auto* starter = game::UIViews::Instance()->Find("starterPack");
    struct Case {
        int32_t floor, idx;
        bool bought, opens;
    };
    // Floor 3 with index 3 or 9 opens the pack; index 4 and floor 2 are the near misses. The
    // bought row has to stay last, because the count it sets is not taken back within the loop and
    // would shut the pack for later rows.
    const Case cases[] = {
        {3, 3, false, true},  {3, 9, false, true}, {3, 4, false, false},
        {2, 3, false, false}, {3, 9, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.floor << "/" << c.idx << " bought " << c.bought);
        if (c.bought) {
            // Writes the count directly, so no purchase runs and no popup is opened or closed by
            // one.
            UserAPI::GetAllData().Purchase.PurchaseCount[game::UIStarterPack::kSku] = 1;
        }
        game::GameEvents::OnDecoPurchased().Raise(c.floor, c.idx);
        driver->Frames(60);
        EXPECT_EQ(starter->isOpen(), c.opens);
        // Closed again so that the next case starts from a shut popup and cannot pass on the
        // previous one.
        if (starter->isOpen()) {
            starter->Close();
            WaitClosed(starter);
        }
    }
}

TEST_F(OffersTest, TheSamePriceOptionsUnlockInTurnAndLockAgainNextPeriod) {
    BootPlayer();
    ClockTo(engine::DayOfWeek::Friday);
    auto* offer = View<game::UISamePriceBiggerProduct>("samePriceBiggerProductPackage");
    offer->OpenImmediate();
    driver->Frames(60);
    const char* steps[] = {"qz_sameprice_moreitems_11", "qz_sameprice_moreitems_2",
                           "qz_sameprice_moreitems_3"};
    // The states read as 0 for locked, 1 for on sale and 2 for bought.
    EXPECT_EQ(offer->GetState(steps[0]), 1);
    EXPECT_EQ(offer->GetState(steps[2]), 0);
    // Calls the handler instead of tapping, so the refusal is tested in the purchase path itself,
    // whatever the button would allow.
    offer->OnPurchase(steps[2]);
    driver->Frames(60);
    EXPECT_EQ(Bought(steps[2]), 0) << "a locked option sells nothing";
    // Bought in order, each purchase unlocks the next option; in any other order the taps would
    // meet a locked one.
    for (const char* step : steps) {
        ASSERT_TRUE(driver->Tap(std::string("//samePriceBiggerProductPackage/Panel/btn_") + step));
        driver->Frames(60);
        EXPECT_EQ(offer->GetState(step), 2) << step;
    }
    EXPECT_FALSE(offer->isOpen()) << "the last option closes the popup";
    // The three options together pay 1500, from a balance that started at 0.
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 1500);
    EXPECT_FALSE(offer->CanPurchase());

    // Seven days on is a Friday again, but of a new period, so the first option is back on sale
    // and the others have to be unlocked anew.
    MoveDays(7);
    EXPECT_TRUE(offer->CanPurchase());
    EXPECT_EQ(offer->GetState(steps[0]), 1);
    EXPECT_EQ(offer->GetState(steps[1]), 0) << "locked again";
    EXPECT_EQ(Bought(steps[1]), 0);
}

TEST_F(OffersTest, AClosedEnergyShopWithNoEnergyLeftOffersTheThreeChoiceOnceADay) {
    BootPlayer();
    // The energy has to be at 0 by the time the shop is closed, since it is the close that brings
    // the offer.
    UserAPI::GetAssetData().Energy = 0;
    auto* select = View<game::UIWeeklyPackagePopupSelect>("threeCandiChooseOnePackage");
    auto* energyShop = game::UIViews::Instance()->Find("energyShop");
    energyShop->OpenImmediate();
    driver->Frames(60);
    energyShop->Close();
    driver->Frames(60);
    // The offer wall comes first once a day where it is offered; the packages follow its close.
    if (auto* wall = game::UIViews::Instance()->Find("freeCash"); wall && wall->isOpen()) {
        wall->Close();
        driver->Frames(60);
    }
    ASSERT_TRUE(select->isOpen());
    ASSERT_TRUE(driver->Tap("//threeCandiChooseOnePackage/Panel/btn_qz_3choices1_22"));
    WaitClosed(select);
    // The balance was 0, so 550 is what the chosen pack pays.
    EXPECT_EQ(UserAPI::GetAssetData().Energy, 550);
    EXPECT_FALSE(select->CanPurchase()) << "one a day";
    // Short of energy again the same day, the shop falls back to its other offers.
    UserAPI::GetAssetData().Energy = 0;
    energyShop->OpenImmediate();
    driver->Frames(60);
    energyShop->Close();
    driver->Frames(60);
    // The close passes over what no longer applies: the three-choice pack was bought today,
    // crazyJoyPack is for players without a purchase, and so energyPack opens.
    EXPECT_FALSE(select->isOpen());
    auto* crazy = View<game::SaleWindowOffer>("crazyJoyPack");
    EXPECT_FALSE(crazy->isOpen()) << "not for a player who bought";
    EXPECT_TRUE(game::UIViews::Instance()->Find("energyPack")->isOpen());
    MoveDays(1);
    EXPECT_TRUE(select->CanPurchase()) << "the next day";
}

TEST_F(OffersTest, ASeasonSaleRunsBetweenItsDatesAndSellsUpToItsLimit) {
    BootPlayer();
    auto* sale = View<game::UITimeSeasonPackage>("christmasPackage");
    // The clock on 30 December of this year, then before the sale and after it.
    const auto now = game::TimeProvider::Now();
    auto at = [&](int month, int day) {
        game::TimeProvider::SetOffset(engine::DateTime(now.Year(), month, day, 12, 0, 0) - now);
    };
    at(12, 30);
    ASSERT_TRUE(sale->CanPurchase());
    // The sale may have opened by itself once the date was moved; it is opened by hand when it has
    // not.
    if (!sale->isOpen()) {
        sale->OpenImmediate();
        driver->Frames(60);
    }
    // CanOpen and CanPurchase part here: the sale has been shown in this run, yet it can still be
    // bought.
    EXPECT_FALSE(sale->CanOpen()) << "shown once a run";
    // The popup stays up between purchases until the limit of three is reached. Each pays 400,
    // which makes the 1200 below.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(driver->Tap("//christmasPackage/Panel/btnPurchase"));
        driver->Frames(60);
    }
    EXPECT_EQ(Bought("qz_christmas_1"), 3);
    EXPECT_FALSE(sale->isOpen()) << "the last purchase of its limit closes it";
    EXPECT_FALSE(sale->CanPurchase());
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 1200);
    at(12, 17);
    EXPECT_FALSE(sale->IsSaleActive());
    // The year is kept, so 2 January lies almost a year before the sale and not three days after
    // 30 December.
    at(1, 2);
    EXPECT_FALSE(sale->IsSaleActive()) << "both dates are taken in the same year";
}

TEST_F(OffersTest, TheLuxuryPackageComesAfterMoreThanThreePurchasesAndAgainOnlyAfterAnother) {
    BootPlayer();
    auto* luxury = View<game::UILuxuryPackage>("luxuryPackage");
    // A reference to the live counts, so each assignment below is a purchase history the offer
    // sees at its next check.
    auto& counts = UserAPI::GetPurchase().PurchaseCount;
    // The bar is passed by more than three purchases: 3 is not enough, 4 is.
    counts["qz_dia_01_300"] = 3;
    EXPECT_FALSE(luxury->CanPurchase());
    counts["qz_dia_01_300"] = 4;
    EXPECT_TRUE(luxury->CanPurchase());
    // After its next refresh the bar is the four purchases made so far.
    game::TimeProvider::SetOffset(engine::TimeSpan(25, 0, 0));
    // With the bar now at 4, the same four purchases no longer exceed it; the fifth does.
    EXPECT_FALSE(luxury->CanPurchase());
    counts["qz_dia_01_300"] = 5;
    EXPECT_TRUE(luxury->CanOpen());
    luxury->OpenImmediate();
    driver->Frames(60);
    ASSERT_TRUE(driver->Tap("//luxuryPackage/Panel/btnPurchase"));
    WaitClosed(luxury);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 9990);
    // Nine purchases are well above the earlier bar, so what keeps the pack away now is that it
    // has been bought.
    counts["qz_dia_01_300"] = 9;
    EXPECT_FALSE(luxury->CanPurchase()) << "once for good";
}

TEST_F(OffersTest, TheShopsBannerSlotShowsOneBannerAndTheAdRemovalBannerGoesOnceItIsOwned) {
    BootPlayer();
    auto* shop = game::UIViews::Instance()->Find("shop");
    auto* partner = game::IPartnerRewards::Current();
    ASSERT_NE(partner, nullptr);
    // Decides which banner is expected: the offer wall's when it can show, otherwise the ad
    // removal one. The two checks use opposite values, so both showing or neither showing fails.
    const bool wall = partner->OfferWallCanShow();
    shop->OpenImmediate();
    driver->Frames(60);
    EXPECT_EQ(driver->IsActive("//bannerSlot/freeCashBanner"), wall);
    EXPECT_EQ(driver->IsActive("//bannerSlot/removeBanner"), !wall);
    shop->Close();
    driver->Frames(60);
    // Ownership is written straight into the purchase data while the shop is closed, and the slot
    // is judged at its next opening.
    UserAPI::GetPurchase().InAppData["qz_adremove_all"].sku = "qz_adremove_all";
    shop->OpenImmediate();
    driver->Frames(60);
    EXPECT_FALSE(driver->IsActive("//bannerSlot/removeBanner")) << "owned: the banner hides";
}

TEST_F(OffersTest, TheMergePassUpsellLeadsOnOnlyWhileThePassIsNotBought) {
    BootPlayer();
    auto* upsell = View<game::MergePass>("mergePassEncouragement");
    std::vector<int> opened;
    // Stands in for opening the pass and notes the tab asked for, so the test can count how often
    // the ticket led on.
    upsell->openPass = [&](int tab) { opened.push_back(tab); };
    ASSERT_TRUE(game::MergePass::CanOpen());
    // SetItem returns the view itself, which allows the call to be chained.
    upsell->SetItem(1001).OpenImmediate();
    driver->Frames(60);
    ASSERT_TRUE(driver->Tap("//mergePassEncouragement/Panel/btnTicket"));
    driver->Frames(60);
    EXPECT_EQ(opened, std::vector<int>{game::MergePass::kMergeTab});
    // Bought another way meanwhile: the ticket only closes the popup.
    upsell->OpenImmediate();
    driver->Frames(60);
    // Written while the popup is open, so the ticket must look at ownership when it is tapped and
    // not when the popup was opened.
    UserAPI::GetPurchase().InAppData[game::MergePass::kSku].sku = game::MergePass::kSku;
    ASSERT_TRUE(driver->Tap("//mergePassEncouragement/Panel/btnTicket"));
    driver->Frames(60);
    EXPECT_FALSE(upsell->isOpen());
    // Still the one entry from the first tap: the second added none.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(OffersTest, ThePortalStartGivesOnePortalFromLevelTenAndThePackShowsEachProductOnce) {
    BootPlayer();
    // The two sides of the limit: level 9 is refused and level 10 accepted.
    UserAPI::GetLevelData().Level = 9;
    EXPECT_FALSE(game::UIPortalStart::CanOpen());
    UserAPI::GetLevelData().Level = 10;
    ASSERT_TRUE(game::UIPortalStart::CanOpen());
    auto* start = View<game::UIPortalStart>("portalStart");
    start->OpenImmediate();
    driver->Frames(60);
    // The button starts at scale 0 and is still there after 60 frames; after another 120 it has
    // full size.
    EXPECT_EQ(start->confirmBtn->transform().localScale().x, 0.f) << "the button waits";
    driver->Frames(120);
    EXPECT_EQ(start->confirmBtn->transform().localScale().x, 1.f);
    // Opening the screen is enough to give the portal; the confirm button has not been tapped at
    // this point.
    auto& items = UserAPI::GetContentsData().EventItems;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().group, 6666);
    EXPECT_EQ(items.front().value, 1);
    EXPECT_FALSE(game::UIPortalStart::CanOpen()) << "once per player";

    start->Close();
    driver->Frames(60);
    // The screen queue waits behind the street's first spotlight and what the start offered.
    if (driver->IsActive("//focus")) {
        driver->Tap("//focus/hitFocus");
        driver->Frames(120);
    }
    for (const char* sale : {"christmasPackage", "valentinePackage", "lunarNewYearPackage"}) {
        if (auto* view = game::UIViews::Instance()->Find(sale); view && view->isOpen()) {
            view->Close();
            driver->Frames(60);
        }
    }
    // A level-one pot fed to its offer's points.
    auto* pack = View<game::UIMagicPortalPack>("magicPortalPack");
    ASSERT_TRUE(pack->CanOpen(1));
    auto* links = game::IBoardLinks::Current();
    ASSERT_NE(links, nullptr);
    // The request goes through the board's link and the pack opens some frames later, so the test
    // waits for it instead of checking at once.
    links->OfferPortalPack(1);
    ASSERT_TRUE(driver->RunUntil([pack] { return pack->isOpen(); }, 600));
    driver->Frames(60);
    EXPECT_TRUE(pack->IsPopupShown());
    ASSERT_TRUE(driver->Tap("//magicPortalPack/Panel/btnPurchase"));
    // The purchase moves the chain on, and the pack shows once more with the second product.
    driver->RunUntil([&] { return pack->isOpen() && pack->sku == "qz_portal_2"; }, 600);
    ASSERT_TRUE(pack->isOpen());
    driver->Frames(60);
    // Asks about the first product while the view's sku already names the second.
    EXPECT_TRUE(pack->IsBought(1));
    EXPECT_TRUE(pack->IsPopupShown());
    // Closed without buying, so the second product stays unsold and what keeps the pack shut is
    // that it was shown.
    ASSERT_TRUE(driver->Tap("//magicPortalPack/Panel/btnClose"));
    driver->Frames(60);
    EXPECT_FALSE(pack->isOpen()) << "shown for this product already";
}

TEST_F(OffersTest, TheRewardChoiceRunsThePathOfTheButtonTappedAndAPlainCloseOnlyItsClose) {
    BootPlayer();
    // The normal reward button runs the second callback passed to Open and the other reward button
    // the first.
    const std::pair<const char*, const char*> cases[] = {
        {"//rewardEncourage/Panel/btnNormalReward", "fail"},
        {"//rewardEncourage/Panel/btnNaverReward", "success"},
        {"//rewardEncourage/Panel/btnClose", "close"}};
    for (const auto& [button, expected] : cases) {
        // The callbacks append instead of assigning, so a path that ran twice or along with
        // another would show, for instance as successclose.
        std::string ran;
        ASSERT_TRUE(game::Reward_Encourage::Open([&] { ran += "success"; }, [&] { ran += "fail"; },
                                                 [&] { ran += "close"; }));
        driver->Frames(60);
        ASSERT_TRUE(driver->Tap(button)) << button;
        driver->Frames(60);
        EXPECT_EQ(ran, expected) << button;
        EXPECT_FALSE(View<game::Reward_Encourage>("rewardEncourage")->isOpen());
    }
}

TEST_F(OffersTest, TheCatsOfferGivesOneFreeFlightThenSellsTheLastingProduct) {
    BootPlayer();
    // A season sale raised by the start-up is closed first, so that it does not stand in front of
    // the cat's offer.
    CloseSeasonSales();
    auto* offer = game::IAutoCatOffer::Current();
    ASSERT_NE(offer, nullptr) << "the shop answers the street's cat button";
    auto* view = View<game::UIHolyCatInstant>(game::UIHolyCatInstant::kName);
    int flights = 0;
    // The callback is the flight itself, so the counter tells how often the offer let the cat go.
    offer->OpenAutoCatOffer([&] { ++flights; });
    driver->Frames(60);
    ASSERT_TRUE(view->isOpen());
    EXPECT_TRUE(view->isFreeUse());
    EXPECT_FALSE(view->diaIcon->gameObject().activeSelf());
    ASSERT_TRUE(driver->Tap("//holyCatInstant/Panel/btnPurchase"));
    (void)driver->Tap("//holyCatInstant/Panel/btnPurchase"); // a double tap, if it shows
    driver->Frames(60);
    // The free use is spent by the first tap; a second tap that still lands must not start another
    // flight.
    EXPECT_EQ(flights, 1);
    EXPECT_FALSE(view->isOpen());
    EXPECT_FALSE(game::UIHolyCatInstant::FreeUseAvailable());

    Restart();
    CloseSeasonSales();
    // The offer and its view are both looked up again after the boot. The counter goes on from 1.
    offer = game::IAutoCatOffer::Current();
    view = View<game::UIHolyCatInstant>(game::UIHolyCatInstant::kName);
    offer->OpenAutoCatOffer([&] { ++flights; });
    driver->Frames(60);
    EXPECT_FALSE(view->isFreeUse()) << "the free flight stays spent after a restart";
    // With the free flight spent, the same button now buys the product, so the callback does not
    // run and the counter stays at 1.
    ASSERT_TRUE(driver->Tap("//holyCatInstant/Panel/btnPurchase"));
    driver->Frames(120);
    EXPECT_EQ(flights, 1) << "a purchase hands over to the cat's button";
    EXPECT_TRUE(game::HolyCatBtn::OwnsProduct());
    EXPECT_FALSE(view->isOpen());
}

} // namespace
} // namespace shell_test
