// The street over the shop floors: frames in row order, drags that snap to the last floor
// or stop at it, frames hidden far from view while the row moves, the purchase zoom's input
// lock, the badge questions, and a floor that was due when the game closed opening with its
// frame when the street shows again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestDriver.h"
#include "engine/time/ClockModule.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/tables/GameTables.h"
#include "game/outgame/OutGameBuildFrame.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/outgame/OutGameController.h"
#include "game/outgame/OutGameMain.h"
#include "game/root/GameEntry.h"
#include "tests/game/TestWallet.h"
#include "tests/game/outgame/StreetFixture.h"

namespace {

using game::OutGameBuild;
using game::OutGameBuilds;
using game::OutGameController;
using game::UserAPI;

constexpr float kW = OutGameController::kFrameWidth;

// Group 1 is two priced items; group 3 is free but locked behind group 2.
game::OutGameBuildProperty Floor(int32_t id) {
    // Prices are chosen for the badge and zoom tests: 10 and 20 in group 1, 50 in group 2, nothing
    // in group 3 and 5 in group 4. The cheap items are therefore the ones behind locks.
    game::OutGameBuildProperty row;
    row.id = id;
    row.characterId = 200 + id;
    row.managerCostDia = 10;
    row.GoldWork = {600, 60, 20, 10, 30, 15, 5};
    row.EnergyWork = {600, 60, 5, 2, 20, 10, 3};
    row.decoItems1 = {1, 2};
    row.decoItemCosts1 = {10, 20};
    row.decoItemExps1 = {3, 6};
    row.decoItems2 = {3};
    row.decoItemCosts2 = {50};
    row.decoItems3 = {4};
    row.decoItems4 = {5};
    row.decoItemCosts4 = {5};
    return row;
}

// The temporary directory is declared before the engine that is given its path, so it is also
// destroyed after it. The list of added floors likewise comes before the subscription that writes
// to it.
class OutGameViewTest : public ::testing::Test {
protected:
    engine::testing::TempDir data;
    engine::Engine engine{engine::EngineOptions{
        .dataDir = data.path, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine);
    engine::testing::TestDriver driver{engine};
    game::GameTables tables = [] {
        game::GameTables t;
        t.buildData.properties = {Floor(1), Floor(2), Floor(3), Floor(4)};
        t.doubleUpgradeData.properties = {{1, {1}}};
        return t;
    }();
    OutGameBuilds& builds = OutGameBuilds::Get();
    game::OutGameMain* street = nullptr;
    std::vector<int32_t> added;
    engine::Subscription addedWatch = game::GameEvents::OnAddedOutGameBuild().Subscribe(
        [this](int32_t id) { added.push_back(id); });

    // The floors must be loaded before a test shows the street, since its frames are made from
    // them. Tests that change the save record call Load once more before showing it.
    void SetUp() override {
        game_test::MakeWallet({{1, 100000}});
        builds.Load(tables);
    }

    // The street built and shown, as the game controller does it.
    void ShowStreet() { street = street_test::ShowStreet(driver); }
    OutGameController& ctr() const { return *street->Ctr(); }
    static void BuyAll(OutGameBuild& build) { street_test::BuyAll(build); }
    // Finishes the last floor and takes its reward through its frame: the next one opens.
    void OpenNextFloor() {
        // The reward handler adds a floor to the list, so the finished one is picked out first.
        // The wait lets the new frame pop in and the row scroll to it, and callers rely on both
        // having ended.
        auto& last = *builds.Builds().back();
        BuyAll(last);
        ctr().OnCompleteReward(*ctr().Frame(last.ID()));
        driver.Wait(0.7);
    }
};

TEST_F(OutGameViewTest, FloorsStandInTableOrderOneFrameEachAndTheStreetOpensOnTheLast) {
    auto& process = UserAPI::GetMetaData().BuildProcess;
    // Floor 3 is written before floor 2, and the frames are still expected at 0, kW and 2 * kW in
    // the table's order. Floor 1's own data serves as a valid saved state for both.
    process.insert_or_assign(3, builds.Find(1)->ToData());
    process.insert_or_assign(2, builds.Find(1)->ToData());
    builds.Load(tables);
    ShowStreet();
    ASSERT_EQ(ctr().FrameCache().size(), 3u);
    for (int32_t id : {1, 2, 3}) {
        auto* frame = ctr().Frame(id);
        ASSERT_NE(frame, nullptr) << id;
        EXPECT_EQ(frame->gameObject().name(), "Frame_" + std::to_string(id));
        EXPECT_FLOAT_EQ(frame->transform().rectTransform()->anchoredPosition().x, kW * (id - 1));
    }
    // With three floors the last one begins two widths along. The content moves left to show it,
    // so its position is the same distance with a minus sign.
    EXPECT_FLOAT_EQ(ctr().MaxScrollPosition(), 2 * kW);
    EXPECT_FLOAT_EQ(ctr().ContentX(), -2 * kW);
}

TEST_F(OutGameViewTest, ADragEndingNearTheLastFloorSnapsToItAndNoDragGoesPastIt) {
    ShowStreet();
    OpenNextFloor();
    ASSERT_EQ(builds.Builds().size(), 2u);
    ASSERT_EQ(added, std::vector<int32_t>{2});
    EXPECT_FLOAT_EQ(ctr().Frame(2)->transform().localScale().x, 1) << "popped in";
    EXPECT_NEAR(ctr().ContentX(), -kW, 0.5f) << "scrolled to the new floor";

    driver.Drag({360, 640}, {460, 640}, 20);
    driver.Wait(0.6);
    EXPECT_NEAR(ctr().ContentX(), -kW, 0.5f) << "100 units back: snapped";

    // The position is read before any waiting, so it shows that the limit holds during the drag
    // itself and not only after a snap back.
    driver.Drag({360, 640}, {100, 640}, 20);
    EXPECT_NEAR(ctr().ContentX(), -kW, 0.5f) << "held at the last floor while dragging on";
    driver.Wait(0.6);
    EXPECT_NEAR(ctr().ContentX(), -kW, 1.f);

    // This drag leaves the share of a floor's width within which the row snaps back, so the
    // content has to stay above that limit. The 100 unit drag earlier stayed within it.
    driver.Drag({200, 640}, {600, 640}, 40);
    driver.Wait(1.0);
    EXPECT_GT(ctr().ContentX(), -kW * (1 - OutGameController::kSnapShare))
        << "400 units back: left where it went";
    // A scripted move to a floor, and none while the street is hidden.
    int moved = 0;
    // The callback reports the end of the move. On a hidden street no move starts, so the second
    // call below must leave the count at 1.
    ctr().OnMoveScrollRect(2, [&] { ++moved; });
    driver.Wait(0.3);
    EXPECT_EQ(moved, 1);
    EXPECT_NEAR(ctr().ContentX(), -kW, 0.5f);
    street->gameObject().SetActive(false);
    ctr().OnMoveScrollRect(1, [&] { ++moved; });
    driver.Wait(0.3);
    EXPECT_EQ(moved, 1);
}

TEST_F(OutGameViewTest, WhileTheRowMovesOnlyTheFramesNearTheVisiblePartShow) {
    auto& process = UserAPI::GetMetaData().BuildProcess;
    for (int32_t id : {2, 3, 4}) {
        process.insert_or_assign(id, builds.Find(1)->ToData());
    }
    builds.Load(tables);
    ShowStreet();
    // Reads the flag of the frame's "front" child itself, so a parent being switched off would not
    // change the answer.
    auto shown = [this](int32_t id) {
        return ctr().Frame(id)->transform().Find("front")->gameObject().activeSelf();
    };
    EXPECT_TRUE(shown(1)) << "all shown before the first move";
    // Frames are hidden only once the row moves, so a short drag is needed that still snaps back
    // to floor 4. Floor 2, two widths away, stays shown while floor 1, at three, is hidden.
    driver.Drag({360, 640}, {460, 640}, 20);
    driver.Wait(0.6);
    EXPECT_FALSE(shown(1)) << "three floors away";
    EXPECT_TRUE(shown(2));
    EXPECT_TRUE(shown(4));

    // The view crosses the whole row, so the roles swap: floor 1 has to come back, together with
    // its decoration bubbles, and floor 4 is now the one too far away.
    ctr().OnMoveScrollRect(1, {});
    driver.Wait(0.4);
    EXPECT_TRUE(shown(1)) << "a scripted move shows where it goes";
    EXPECT_TRUE(driver.IsActive("//Frame_1/deco_1/bubble")) << "with its state put back";
    EXPECT_FALSE(shown(4));
}

TEST_F(OutGameViewTest, ThePurchaseZoomLocksInputUntilItEndsHoweverItEnds) {
    ShowStreet();
    auto& events = engine::EventSystem::Get();
    auto& frame = *ctr().Frame(1);
    auto& build = *builds.Find(1);
    UserAPI::GetAssetData().Gold = 100;

    int32_t exp = UserAPI::GetLevelData().Exp;
    ctr().OnPurchaseDecoItem(frame, *build.GetDecoItem(1));
    EXPECT_TRUE(build.GetDecoItem(1)->Equipped);
    EXPECT_EQ(UserAPI::GetLevelData().Exp, exp + 3) << "the experience comes with the purchase";
    EXPECT_FALSE(events.inputEnabled());
    // Item 2 costs 20 and 90 gold is left, so neither price nor lock stands in the way; the
    // running zoom is what refuses it.
    ctr().OnPurchaseDecoItem(frame, *build.GetDecoItem(2));
    EXPECT_FALSE(build.GetDecoItem(2)->Equipped) << "no purchase while zooming";
    // Input is still locked after one second and free after 1.9, so the zoom has to end between
    // the two. Position and scale are checked afterwards because it must put both back.
    driver.Wait(1.0);
    EXPECT_FALSE(events.inputEnabled());
    driver.Wait(0.9);
    EXPECT_TRUE(events.inputEnabled());
    EXPECT_NEAR(ctr().ContentX(), 0, 0.5f);
    EXPECT_FLOAT_EQ(ctr().FrameCache().at(1)->transform().parent()->localScale().x, 1);

    // Another scripted scroll that stops every tween mid-zoom gives the input back too.
    ctr().OnPurchaseDecoItem(frame, *build.GetDecoItem(2));
    driver.Wait(0.3);
    // Makes sure the zoom is really under way. Otherwise the check after killing the tweens would
    // pass without proving anything.
    ASSERT_FALSE(events.inputEnabled());
    // Killed tweens do not reach their normal end, so giving the input back cannot depend on that
    // end alone. One frame is allowed for the release.
    engine::Tweens::KillAll();
    driver.Frames(1);
    EXPECT_TRUE(events.inputEnabled());
    EXPECT_FALSE(ctr().IsZooming());

    // With the effect switched off, both steps run at once and nothing locks.
    ctr().effectOff = true;
    // Both callbacks must have run by the time ZoomWithScroll returns; no frame is stepped before
    // the count is read.
    int steps = 0;
    ctr().ZoomWithScroll(
        1.1f, frame.transform(), 0.75f, [&] { ++steps; }, [&] { ++steps; });
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(events.inputEnabled());
}

TEST_F(OutGameViewTest, BadgesCountOnlyWhatThePlayerCanTakeNow) {
    ShowStreet();
    // Five gold would pay for item 5 and item 4 is free, but both are in locked groups, and the
    // cheapest open item costs 10. Raising the balance to exactly 10 turns the answer.
    UserAPI::GetAssetData().Gold = 5;
    EXPECT_FALSE(ctr().IsPurchasableAnything()) << "the free item is on a locked row";
    UserAPI::GetAssetData().Gold = 10;
    EXPECT_TRUE(ctr().IsPurchasableAnything());

    BuyAll(*builds.Find(1));
    EXPECT_FALSE(ctr().IsPurchasableAnything()) << "everything is bought";
    EXPECT_EQ(ctr().GetPossibleRewardCount(), 0) << "no manager yet";
    // Exactly the manager's price, so hiring must bring the balance to 0. Only then do the two
    // work items count as rewards.
    UserAPI::GetAssetData().Dia = 10;
    ctr().OnHireManager(*ctr().Frame(1));
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 0);
    EXPECT_EQ(ctr().GetPossibleRewardCount(), 2) << "never collected: both ready";
    int64_t gold = UserAPI::GetAssetData().Gold;
    ctr().OnCollectWork(*ctr().Frame(1), game::OutGameBuildWorkItem::kWorkTypeGold);
    EXPECT_EQ(UserAPI::GetAssetData().Gold, gold + 20);
    // The gold work has begun a new cycle, which leaves the energy work as the one still ready.
    EXPECT_EQ(ctr().GetPossibleRewardCount(), 1);
}

TEST_F(OutGameViewTest, AFloorDueWhenTheGameClosedOpensWithItsFrameOnEntering) {
    // The reward was recorded but the game ended before the next floor opened.
    BuyAll(*builds.Find(1));
    // Called on the floor itself: TakeCompleteReward on the builds would also open the next floor.
    // This leaves the state wanted here, a reward recorded with no floor 2.
    builds.Find(1)->CompleteReward();
    ShowStreet();
    int entered = 0;
    auto watch = street->onEntered.Subscribe([&] { ++entered; });
    // Showing the street has not opened the floor yet. It is due on entering, which switching the
    // street off and on sets going and which finishes after kEntryDelay; the extra 0.6 covers the
    // scroll to the new frame.
    ASSERT_EQ(builds.Builds().size(), 1u);
    street->gameObject().SetActive(false);
    street->gameObject().SetActive(true);
    driver.Wait(game::OutGameMain::kEntryDelay + 0.6);
    ASSERT_EQ(builds.Builds().size(), 2u);
    EXPECT_NE(ctr().Frame(2), nullptr) << "no blank floor at the end of the row";
    EXPECT_EQ(added, std::vector<int32_t>{2});
    EXPECT_EQ(entered, 1);
    EXPECT_NEAR(ctr().ContentX(), -kW, 0.5f);

    // A second entry must be harmless: it raises onEntered again, but floor 2 has no recorded
    // reward, so no third floor opens.
    street->gameObject().SetActive(false);
    street->gameObject().SetActive(true);
    driver.Wait(game::OutGameMain::kEntryDelay + 0.1);
    EXPECT_EQ(builds.Builds().size(), 2u) << "the new floor is not finished";
    EXPECT_EQ(entered, 2);
}

} // namespace
