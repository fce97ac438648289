// The selected item's bar: which actions it offers for which item, selling and discarding with
// their one undo, the battery charges (free once, then diamonds or three ads a day), power mode
// and bubbles, each kept across a restart.

#include "BoardFixture.h"

#include <utility>

#include "game/board/BoardItemDesc.h"
#include "game/board/BoardOriginItemBattery.h"
#include "game/board/BoardOriginItemBehaviour.h"
#include "game/board/BottomBarController.h"
#include "game/board/IBoardServices.h"
#include "game/board/InGamePowerMode.h"
#include "game/board/PowerMode.h"
#include "game/board/UIGameBottom.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameString.h"
#include "game/data/TimeProvider.h"
#include "game/data/tables/GameTables.h"

namespace board_test {
namespace {

using game::UIGameBottom;

// Rewarded ads that pay, or fail, at once (or when the test says, with `held`); and the events
// sent.
struct FakeServices : game::IBoardServices {
    bool pays = true;
    bool holds = false;
    // With `holds` set, the answer waits here until a test calls it, which lets a test change the
    // board while an ad is still running. A second request before that would replace the first
    // answer.
    Action held;
    int ads = 0;
    std::vector<std::string> events;
    void CustomEvent(const std::string& name) override { events.push_back(name); }
    // Counts the request before the outcome is chosen, so `ads` covers failed ads as well as paid
    // ones. One of the two callbacks is moved out and the other is dropped with the arguments, so
    // a request gets one answer at most.
    void ShowRewardedAd(const std::string&, Action onReward, Action onFail) override {
        ++ads;
        Action answer = pays ? std::move(onReward) : std::move(onFail);
        if (holds) {
            held = std::move(answer);
        } else {
            answer();
        }
    }
};

// Puts the fake services behind the board and gives short ways to the bar, the wallet and the
// buttons. `services` is declared before `servicesLink` so that the link is destroyed first, while
// the fake it points to still exists.
struct BottomBarTest : BoardTest {
    FakeServices services;
    engine::Subscription servicesLink;

    void Start(const std::function<void()>& before = {}) {
        // The old link is dropped before the base start and a new one is made after it, so the
        // fake is not registered while the board is being built. The fake itself is kept: its
        // counts and its `pays` and `holds` settings carry over from one start to the next.
        servicesLink.Reset();
        BoardTest::Start(before);
        servicesLink = game::IBoardServices::Set(&services);
    }
    // Saves first, since the next start has just the store to load from. This hides the base
    // class's restart and passes no set-up step. Item pointers belong to the old board, so take
    // them again afterwards.
    void Restart() {
        UserAPI::SaveAllData(false);
        Start();
    }
    UIGameBottom& Bar() const { return *UIGameBottom::Current(); }
    // Returns a reference into the live player data, so a test can set the balance through it and
    // later read what the bar did to it.
    int64_t& Gold() const { return UserAPI::GetAssetData().Gold; }
    int64_t& Dia() const { return UserAPI::GetAssetData().Dia; }
    bool Shows(const std::string& name) const { return driver->IsActive("//" + name); }
    // The name may also be a path below a screen, as in bubbleDiscard/Panel/btnClose. A failed
    // ASSERT_TRUE leaves just this helper, so the test itself runs on after the failure is
    // reported.
    void Press(const std::string& name) {
        ASSERT_TRUE(driver->Tap("//" + name)) << name;
        driver->Frames(3);
    }
    int CountOf(int group, int value) const {
        int n = 0;
        board().ForEachCell([&](BoardCellBehaviour& c) {
            n += c.Item() && c.Item()->Group() == group && c.Item()->Value() == value ? 1 : 0;
        });
        return n;
    }
    // Puts down a 200_3 and spends exactly what its battery holds, so it ends at 0 whatever it
    // came with. The charge status is then updated by hand, so that a tap straight afterwards
    // finds an empty battery.
    game::BoardOriginItemBehaviour* EmptyGenerator(int x, int y) {
        auto* gen = dynamic_cast<game::BoardOriginItemBehaviour*>(Put(x, y, 200, 3));
        gen->Battery()->Consume(gen->Battery()->Count());
        gen->Battery()->UpdateChargeStatus();
        return gen;
    }
};

TEST_F(BottomBarTest, EachItemIsOfferedTheActionsThatFitIt) {
    Start();
    // Power mode has opened for this player.
    game::UserAPI::GetContentsData().UnLockContents.insert_or_assign(game::UnLockContent::PowerMode,
                                                                     true);
    // A button named in neither list is not checked. For example, the 1_3 row says that selling is
    // offered and discarding is not, and leaves the other buttons open.
    struct Case {
        int group;
        int value;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    const std::vector<Case> cases = {
        {1, 1, {"btnSell", "btnDiscard"}, {"btnCollect", "btnPowerMode"}},
        {1, 3, {"btnSell"}, {"btnDiscard"}},
        {200, 2, {"btnDiscard"}, {"btnSell"}},
        {200, 3, {"btnPowerMode"}, {"btnDiscard", "btnSell"}},
        {401, 1, {"btnCollect"}, {"btnDiscard", "btnSell"}},
    };
    for (const auto& c : cases) {
        // Every case reuses the same cell, so the item of the case before is replaced. The tap
        // then has to bring the bar over from the old item to the new one.
        Put(3, 5, c.group, c.value);
        Tap(3, 5);
        for (const auto& name : c.shown) {
            EXPECT_TRUE(Shows(name)) << c.group << "_" << c.value << " " << name;
        }
        for (const auto& name : c.hidden) {
            EXPECT_FALSE(Shows(name)) << c.group << "_" << c.value << " " << name;
        }
        EXPECT_NE(driver->TextOf("//txtItemDesc")->find("<color=#A93800>"), std::string::npos);
    }
}

TEST_F(BottomBarTest, ASaleIsUndoneOnceAndTheUndoNeverCoversAnotherItem) {
    Start();
    Put(3, 5, 1, 5);
    Gold() = 10;
    Tap(3, 5);
    // The price is read while the item is still on the cell, since the sale takes it away.
    int32_t price = item(3, 5)->SalePrice();
    ASSERT_GT(price, 0);
    Press("btnSell");
    EXPECT_EQ(at(3, 5), "");
    EXPECT_EQ(Gold(), 10 + price);
    EXPECT_TRUE(Shows("btnUndo"));
    Press("btnUndo");
    EXPECT_EQ(at(3, 5), "1_5");
    EXPECT_EQ(Gold(), 10);
    EXPECT_FALSE(Shows("btnUndo"));
    // The button is hidden by now, so the handler is called directly. This shows that the handler
    // itself refuses, and not just that the player cannot reach it.
    Bar().OnClickUndo();
    driver->Frames(2);
    EXPECT_EQ(CountOf(1, 5), 1) << "a second undo brings nothing more";
    EXPECT_EQ(Gold(), 10);

    Tap(3, 5);
    Press("btnSell");
    // The emptied 3,5 was the one free cell of the start layout, so filling it leaves the undo
    // nowhere to put the item.
    Put(3, 5, 2, 1); // something lands on the emptied cell before the undo
    Bar().OnClickUndo();
    driver->Frames(20);
    EXPECT_EQ(at(3, 5), "2_1");
    EXPECT_EQ(CountOf(1, 5), 0) << "with no free cell the undo is refused";
    EXPECT_EQ(Gold(), 10 + price);
    // The refused undo kept both the sold item and the gold, so it can still be used once there is
    // room. The gold goes from 10 to 10 + price with the sale, stays there at the refusal, and
    // returns to 10 here.
    Clear(5, 5);
    Bar().OnClickUndo();
    driver->Frames(20);
    EXPECT_EQ(at(3, 5), "2_1");
    EXPECT_EQ(at(5, 5), "1_5") << "the sold item came back on the free cell";
    EXPECT_EQ(Gold(), 10);
    Restart();
    EXPECT_EQ(at(3, 5), "2_1");
    EXPECT_EQ(at(5, 5), "1_5");
}

TEST_F(BottomBarTest, TheFirstChargeIsFreeThenDiamondsThenThreeAdsADay) {
    Start();
    auto* gen = EmptyGenerator(3, 5);
    int full = gen->Battery()->FullCount();
    Tap(3, 5);
    ASSERT_TRUE(Shows("btnChargeFree"));
    EXPECT_FALSE(Shows("btnCharge"));
    Press("btnChargeFree");
    // The battery was at 0, so the free charge gives twice its size. The diamond and ad charges
    // below stop at one full battery.
    EXPECT_EQ(gen->Battery()->Count(), 2 * full) << "the free charge over-charges";
    EXPECT_EQ(UIGameBottom::ChargeFreeView(), 1);

    Restart();
    gen = EmptyGenerator(3, 5);
    Dia() = 100;
    Tap(3, 5);
    EXPECT_FALSE(Shows("btnChargeFree")) << "the free charge never comes back";
    Press("btnCharge");
    EXPECT_EQ(gen->Battery()->Count(), full);
    EXPECT_EQ(Dia(), 100 - gen->BatteryChargeDiaCost());

    // Empties the battery before each ad and refreshes the bar through SetItemDesc. Another tap
    // would not do, because a tap on a generator that is already selected asks it to spawn. The
    // day's count has to read 1, 2 and then 3.
    for (int ad = 1; ad <= 3; ++ad) {
        gen->Battery()->Consume(gen->Battery()->Count());
        gen->Battery()->UpdateChargeStatus();
        Bar().SetItemDesc(*gen);
        ASSERT_TRUE(Shows("btnAdCharge")) << ad;
        Press("btnAdCharge");
        EXPECT_EQ(gen->Battery()->Count(), full);
        EXPECT_EQ(UIGameBottom::ChargeAdView(), ad);
    }
    gen->Battery()->Consume(gen->Battery()->Count());
    gen->Battery()->UpdateChargeStatus();
    Bar().SetItemDesc(*gen);
    EXPECT_FALSE(Shows("btnAdCharge")) << "three a day";
    // Calls the handler behind the hidden button. `services.ads` counts requests, so a total still
    // at 3 means no fourth ad was even asked for.
    Bar().OnClickAdCharge();
    EXPECT_EQ(services.ads, 3);

    Restart();
    EXPECT_EQ(UIGameBottom::ChargeAdView(), 3) << "the day's count survives a restart";
    // Moves the clock on by a whole day, then lets the game run so that it can notice the new
    // date. The ad count goes back to 0, while the free charge stays used because it is not a
    // daily one.
    driver->Clock(24 * 3600);
    driver->Wait(2);
    EXPECT_EQ(UIGameBottom::ChargeAdView(), 0) << "a new day starts again";
    EXPECT_EQ(UIGameBottom::ChargeFreeView(), 1);
}

TEST_F(BottomBarTest, AnAdThatFailsCountsNothing) {
    Start();
    services.pays = false;
    auto* gen = EmptyGenerator(3, 5);
    // Marks the free charge as used. Otherwise the bar would offer that for the empty battery and
    // the ad button could not be tested.
    UserAPI::UpdateLogData(UIGameBottom::ChargeFreeKey, 1);
    Tap(3, 5);
    Press("btnAdCharge");
    EXPECT_EQ(gen->Battery()->Count(), 0);
    EXPECT_EQ(UIGameBottom::ChargeAdView(), 0);
}

TEST_F(BottomBarTest, PowerModeSwitchesAndStaysAcrossARestart) {
    Start();
    std::vector<bool> told;
    auto sub =
        game::GameEvents::OnChangedPowerMode().Subscribe([&](bool on) { told.push_back(on); });
    Put(3, 5, 200, 3);
    Tap(3, 5);
    EXPECT_FALSE(Shows("btnPowerMode")) << "not offered before it opens";
    game::UserAPI::GetContentsData().UnLockContents.insert_or_assign(game::UnLockContent::PowerMode,
                                                                     true);
    // The bar was filled before power mode opened, so the item is tapped again to have its buttons
    // chosen anew.
    Tap(3, 5);
    ASSERT_TRUE(Shows("btnPowerMode"));
    Press("btnPowerMode");
    EXPECT_TRUE(game::PowerMode::IsOn());
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(told.back());
    // The player's switch shows the banner with the new mode.
    auto* banner = main->PowerMode();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->root->activeSelf());
    EXPECT_TRUE(banner->checkMarks[1]->activeSelf());
    // Ends the recording before the restart, so that `told` holds just what the player's own
    // switch announced.
    sub.Reset();
    Restart();
    EXPECT_TRUE(game::PowerMode::IsOn());
    Tap(3, 5);
    Press("btnPowerMode");
    EXPECT_FALSE(game::PowerMode::IsOn());
}

TEST_F(BottomBarTest, ABubbleIsPoppedForDiamondsAndAnAdBubbleKeepsItsTimeWhenTheAdFails) {
    Start();
    auto* bubble = Put(3, 5, 1, 2);
    // The finish time is an absolute tick count, here 60 seconds from now. The second argument is
    // the bubble's type: 0 is popped for diamonds, and 1, used further down, for an ad.
    bubble->SetBubble(game::TimeProvider::Now().Ticks() + 60 * engine::TimeSpan::TicksPerSecond, 0);
    Dia() = 50;
    Tap(3, 5);
    ASSERT_TRUE(Shows("btnBubble"));
    EXPECT_FALSE(Shows("btnBubbleSell")) << "a low bubble cannot be discarded";
    Press("btnBubble");
    EXPECT_FALSE(item(3, 5)->IsBubble());
    EXPECT_LT(Dia(), 50);
    Restart();
    EXPECT_FALSE(item(3, 5)->IsBubble());

    auto* adBubble = Put(4, 5, 1, 2);
    adBubble->SetBubble(game::TimeProvider::Now().Ticks() + 60 * engine::TimeSpan::TicksPerSecond,
                        1);
    services.pays = false;
    Tap(4, 5);
    // The remaining time is taken just before the failing ad. The time goes on running during the
    // frames that Press plays, so the comparison allows half a second.
    int64_t before = adBubble->RemainBubbleTicks();
    Press("btnBubble");
    EXPECT_TRUE(adBubble->IsBubble());
    EXPECT_NEAR(static_cast<double>(adBubble->RemainBubbleTicks()), static_cast<double>(before),
                0.5 * engine::TimeSpan::TicksPerSecond);
    services.pays = true;
    // The same button is pressed again without a new tap: after a failed ad the bubble is still
    // selected and the bar accepts another try.
    Press("btnBubble");
    EXPECT_FALSE(adBubble->IsBubble());
}

// An ad that ends after its bubble left the board (merged away, sold) still frees the bar's
// ad buttons, whether the ad paid or not.
TEST_F(BottomBarTest, AnAdThatEndsAfterItsBubbleIsGoneLeavesTheOtherAdButtonsWorking) {
    for (bool pays : {false, true}) {
        SCOPED_TRACE(pays ? "paid" : "failed");
        Start();
        // The fake picks its answer when the ad is requested, so the outcome has to be set before
        // the button is pressed and not when the held answer is released.
        services.pays = pays;
        services.holds = true;
        auto* adBubble = Put(4, 5, 1, 2);
        adBubble->SetBubble(
            game::TimeProvider::Now().Ticks() + 60 * engine::TimeSpan::TicksPerSecond, 1);
        Tap(4, 5);
        Press("btnBubble");
        ASSERT_TRUE(services.held);
        Clear(4, 5);
        driver->Frames(2);
        // Empties `held` before the answer runs, so the check in the next round cannot pass on a
        // leftover. By now the bubble has gone from 4,5, so the answer arrives for an item that is
        // no longer there.
        std::exchange(services.held, nullptr)();

        // The second ad pays at once in both rounds. A battery going from 0 to full then proves
        // that the button was free again.
        services.pays = true;
        services.holds = false;
        auto* gen = EmptyGenerator(3, 5);
        UserAPI::UpdateLogData(UIGameBottom::ChargeFreeKey, 1);
        Tap(3, 5);
        Press("btnAdCharge");
        EXPECT_EQ(gen->Battery()->Count(), gen->Battery()->FullCount());
    }
}

// Discarding a bubble asks first on its own small screen: closing it discards nothing, its
// Discard button takes the diamond and ends the bubble once.
TEST_F(BottomBarTest, ABubbleIsDiscardedOnlyFromItsConfirmScreen) {
    Start();
    auto* bubble = Put(3, 5, 1, game::BottomBarController::kBubbleDiscardLevel);
    bubble->SetBubble(game::TimeProvider::Now().Ticks() + 60 * engine::TimeSpan::TicksPerSecond, 0);
    Dia() = 10;
    Tap(3, 5);
    Press("btnBubbleSell");
    driver->Wait(0.5);
    ASSERT_TRUE(Shows("bubbleDiscard"));
    Press("bubbleDiscard/Panel/btnClose");
    driver->Wait(0.5);
    EXPECT_FALSE(Shows("bubbleDiscard"));
    EXPECT_TRUE(bubble->IsBubble());
    EXPECT_EQ(Dia(), 10);

    // Closing the screen took no diamonds and left the bubble whole, so the same steps can be
    // repeated on it, this time with the other button.
    Tap(3, 5);
    Press("btnBubbleSell");
    driver->Wait(0.5);
    Press("bubbleDiscard/Panel/btnDiscard");
    driver->Wait(0.5);
    EXPECT_FALSE(Shows("bubbleDiscard"));
    EXPECT_EQ(Dia(), 10 - game::BottomBarController::kBubbleDiscardCost);
    EXPECT_LE(bubble->BubbleFinishTime, 1) << "the bubble's time runs out at once";
}

// The coffee machine as a timed box: it starts locked and opens after half an hour.
void TimedMachines() {
    // Changes the row for 200_3 in the shared item table and leaves the other rows alone. It is
    // given to Start as the set-up step, so the machines put on the board afterwards are created
    // locked. Restart does not run it again.
    for (auto& row : game::GameTables::Get().itemData.properties) {
        if (row.group == 200 && row.value == 3) {
            row.unlockDuration = 30;
        }
    }
}

TEST_F(BottomBarTest, ATimedBoxStartsFinishesForDiamondsOrAnAdAndOneOpensAtATime) {
    Start(TimedMachines);
    auto* first = dynamic_cast<game::BoardOriginItemBehaviour*>(Put(3, 5, 200, 3));
    auto* second = dynamic_cast<game::BoardOriginItemBehaviour*>(Put(5, 5, 200, 3));
    ASSERT_TRUE(first->LockItem);
    Tap(3, 5);
    EXPECT_TRUE(Shows("btnUnlock"));
    EXPECT_TRUE(Shows("btnAdUnlock"));
    EXPECT_FALSE(Shows("btnReset"));
    Press("btnUnlock");
    EXPECT_GT(first->FinishUnLockTime, 0) << "the first press starts the timer";

    Tap(5, 5);
    EXPECT_FALSE(Bar().btnUnlock->enable) << "one box opens at a time";
    // The disabled button still takes the tap, so the press succeeds and what counts is that no
    // timer has started on the second box.
    Press("btnUnlock");
    EXPECT_EQ(second->FinishUnLockTime, 0) << "a disabled unlock only says why";
    EXPECT_FALSE(Shows("btnAdUnlock"));
    ASSERT_TRUE(Shows("btnReset"));
    Press("btnReset");
    driver->Frames(30);
    ASSERT_TRUE(game::UIViews::Instance()->messagePopup->isOpen());
    // Confirming swaps the two boxes in one step: the first one's finish time goes back to 0 and
    // the second one's is set. At no point do both run.
    ASSERT_TRUE(driver->Tap("//messagePopup/Panel/btnConfirm"));
    driver->Frames(30);
    EXPECT_EQ(first->FinishUnLockTime, 0) << "the running one is stopped";
    EXPECT_GT(second->FinishUnLockTime, 0) << "and this one started instead";

    Dia() = 100;
    Tap(5, 5);
    Press("btnUnlock");
    EXPECT_FALSE(second->LockItem);
    EXPECT_EQ(Dia(), 100 - second->UnlockDiaCost());

    // The first box was stopped by the swap and has no timer, yet an ad opens it outright without
    // starting one first.
    Tap(3, 5);
    Press("btnAdUnlock");
    EXPECT_FALSE(first->LockItem);
    EXPECT_EQ(UIGameBottom::UnLockAdView(), 1);
    Restart();
    EXPECT_FALSE(dynamic_cast<game::BoardOriginItemBehaviour*>(item(3, 5))->LockItem);
    EXPECT_FALSE(dynamic_cast<game::BoardOriginItemBehaviour*>(item(5, 5))->LockItem);
    EXPECT_EQ(UIGameBottom::UnLockAdView(), 1);
}

TEST_F(BottomBarTest, TheBagTakesALockedBoxButNotOneThatIsOpeningOrOpened) {
    Start(TimedMachines);
    auto* opening = dynamic_cast<game::BoardOriginItemBehaviour*>(Put(3, 5, 200, 3));
    opening->StartUnlock();
    auto* opened = dynamic_cast<game::BoardOriginItemBehaviour*>(Put(4, 5, 200, 3));
    opened->UnlockItem(false);
    Put(5, 5, 200, 3);
    // The three boxes cover the three states: opening, opened and still locked. All are dragged
    // the same way, and the first two must end up back on their own cells.
    for (int x : {3, 4, 5}) {
        ASSERT_TRUE(driver->Drag(Name(x, 5), "//btnInventory"));
        driver->Frames(30);
    }
    EXPECT_EQ(at(3, 5), "200_3");
    EXPECT_EQ(at(4, 5), "200_3");
    EXPECT_EQ(at(5, 5), "");
    // A reference to the live list, not a copy, so the later check that it is empty sees the item
    // leave the bag.
    const auto& stored = UserAPI::GetInventoryData().InItems;
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored[0].LockItem);

    ASSERT_TRUE(driver->Tap("//btnInventory"));
    driver->Frames(40);
    ASSERT_TRUE(driver->Tap("//inventory/Panel/scroll/cells/cell_0"));
    ASSERT_TRUE(driver->Tap("//inventory/Panel/btnClose"));
    driver->Frames(40);
    EXPECT_TRUE(stored.empty());
    int locked = 0;
    board().ForEachCell([&](BoardCellBehaviour& c) {
        auto* gen = dynamic_cast<game::BoardOriginItemBehaviour*>(c.Item());
        // The returned box may land on any free cell, so it is found by its state. The box at 3,5
        // is locked but has a finish time, and the one at 4,5 is no longer locked, which leaves
        // just the returned one to count.
        locked += gen && gen->Value() == 3 && gen->LockItem && gen->FinishUnLockTime == 0;
    });
    EXPECT_EQ(locked, 1) << "it comes back still locked";
}

TEST_F(BottomBarTest, TheDescriptionLineNamesEachKindItsOwnWay) {
    Start();
    auto row = [](int group, int value) { return *game::GameResLoader::FindItem(group, value); };
    auto named = [](int group, int value) {
        return "<color=#A93800>" + game::GameString::BoardItemName(group, value) + "</color>";
    };
    EXPECT_EQ(game::BoardItemDesc::Description(row(200, 3)), named(200, 3)) << "a generator";
    EXPECT_EQ(game::BoardItemDesc::Description(row(1, 4)), "LV.4 : " + named(1, 4));
    // A star item keeps its level but shows a text shared by its kind in place of its own name. A
    // generator shows no level, and a magic tool has its explanation after the name.
    EXPECT_EQ(game::BoardItemDesc::Description(row(201, 2)),
              "LV.2 : <color=#A93800>" + game::GameString::Get("item_desc_star") + "</color>");
    EXPECT_EQ(game::BoardItemDesc::Description(row(1001, 1)),
              named(1001, 1) + " : " + game::GameString::Get("item_desc_1001"))
        << "a magic tool";
}

} // namespace
} // namespace board_test
