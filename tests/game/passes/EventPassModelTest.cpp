// The weekday event passes without a window: which pass is offered when, one run at a time for
// 24 hours, the end of a run by time or by the player, a start-up that finds a run over, and
// the points and diamond-bought levels of a run.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TempDir.h"
#include "engine/time/ClockModule.h"
#include "engine/time/DateTime.h"
#include "game/data/GameEvents.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/passes/EventPassManager.h"
#include "game/passes/EventPassSO.h"
#include "game/root/GameEntry.h"
#include "tests/game/TestWallet.h"

namespace {

using engine::DateTime;
using game::EventPassManager;
using game::EventPassType;
using game::UserAPI;

// 2026-12-24 is a Thursday.
const DateTime kThursday(2026, 12, 24, 10, 0, 0);

// Each of the three rows costs 3 points or 10 diamonds, so a run needs 9 points to climb from
// level 0 to level 3, the last one.
game::EventPassSO Levels() {
    game::EventPassSO table{.type = EventPassType::Mileage};
    for (int idx = 1; idx <= 3; ++idx) {
        table.properties.push_back({.idx = idx,
                                    .eventType = EventPassType::Mileage,
                                    .levelUpPoints = 3,
                                    .levelUpDia = 10});
    }
    return table;
}

// Member order matters here. The temp directory comes first because the engine takes its path, and
// the run and the clock need the engine. Members are destroyed in reverse, so the directory
// outlives the engine that uses it.
class EventPassModelTest : public ::testing::Test {
protected:
    engine::testing::TempDir dir;
    engine::Engine engine{engine::EngineOptions{
        .dataDir = dir.path, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine);
    engine::ManualClock& clock = engine.Module<engine::ClockModule>().UseManualClock(kThursday);

    void SetUp() override {
        UserAPI::LoadAllData();
        // Level 9 is the lowest level at which the passes are offered, so a test that wants the
        // level gate closed has to lower it itself.
        UserAPI::GetLevelData().Level = 9;
    }
    static EventPassType Offered(const EventPassManager& manager) {
        // The start value is Mileage and not None, so a None result proves that TryGetAvailable
        // wrote to its out parameter. The helper drops the returned bool because the type alone
        // tells the callers enough.
        EventPassType type = EventPassType::Mileage;
        manager.TryGetAvailable(type);
        return type;
    }
};

TEST_F(EventPassModelTest, EachPassIsOfferedOnItsWeekdaysFromLevelNine) {
    EventPassManager manager;
    // This has to stop the test on failure, since the next check dereferences the result of find.
    ASSERT_TRUE(UserAPI::GetEventPass().eventPassData.contains(EventPassManager::kPassesKey));
    EXPECT_EQ(
        UserAPI::GetEventPass().eventPassData.find(EventPassManager::kPassesKey)->second.size(),
        2u);
    struct Case {
        DateTime at;
        int level;
        EventPassType offered;
    };
    // The first two rows share one Friday and differ only in level, which isolates the gate
    // between 8 and 9. The Monday row uses level 20 to show that a high level does not open a day
    // without a pass.
    const Case cases[] = {
        {DateTime(2026, 12, 25, 9, 0, 0), 8, EventPassType::None},
        {DateTime(2026, 12, 25, 9, 0, 0), 9, EventPassType::EnergyFever}, // Friday
        {DateTime(2026, 12, 27, 9, 0, 0), 9, EventPassType::EnergyFever}, // Sunday
        {DateTime(2026, 12, 24, 9, 0, 0), 9, EventPassType::Mileage},     // Thursday
        {DateTime(2026, 12, 26, 9, 0, 0), 9, EventPassType::Mileage},     // Saturday
        {DateTime(2026, 12, 28, 9, 0, 0), 20, EventPassType::None},       // Monday
    };
    for (const auto& c : cases) {
        clock.Set(c.at);
        UserAPI::GetLevelData().Level = c.level;
        EXPECT_EQ(Offered(manager), c.offered) << c.at.ToString() << " level " << c.level;
    }
    clock.Set(DateTime(2026, 12, 25, 9, 0, 0));
    UserAPI::GetLevelData().Level = 8;
    // Activation repeats the checks of the offer, so a caller that skips TryGetAvailable still
    // cannot start a pass below level 9 or on the wrong weekday.
    EXPECT_FALSE(manager.TryActivateEventPass(EventPassType::EnergyFever));
    UserAPI::GetLevelData().Level = 9;
    EXPECT_FALSE(manager.TryActivateEventPass(EventPassType::Mileage)) << "not its day";
}

TEST_F(EventPassModelTest, ARunLastsADayBlocksTheOtherAndIsNotOfferedAgainTheDayItEnded) {
    EventPassManager manager;
    std::vector<EventPassType> ended;
    manager.SetEndHandler([&](EventPassType type) { ended.push_back(type); });
    // Starting at 23:00 on Thursday puts nearly all of the 24 hours on Friday, a day of the other
    // pass. That is what lets the test see the running pass block an offer that the weekday alone
    // would allow.
    clock.Set(DateTime(2026, 12, 24, 23, 0, 0));
    ASSERT_TRUE(manager.TryActivateEventPass(EventPassType::Mileage));
    EXPECT_FALSE(EventPassManager::CanOpenStartPopup(EventPassType::Mileage) &&
                 manager.TryActivateEventPass(EventPassType::EnergyFever));

    clock.Set(DateTime(2026, 12, 25, 12, 0, 0)); // Friday
    EXPECT_TRUE(manager.IsActive(EventPassType::Mileage));
    EXPECT_EQ(Offered(manager), EventPassType::None) << "one run at a time";
    EXPECT_FALSE(manager.TryActivateEventPass(EventPassType::EnergyFever));

    // Exactly 24 hours after the start the two queries disagree: TryGetActivate still reports the
    // run while IsActive is already false. The run stays in that state until
    // DeactivateExpiredPasses ends it and calls the end handler.
    clock.Set(DateTime(2026, 12, 25, 23, 0, 0));
    EventPassType running = EventPassType::None;
    EXPECT_TRUE(manager.TryGetActivate(running)) << "the end second still counts as running";
    EXPECT_FALSE(manager.IsActive(EventPassType::Mileage));
    manager.DeactivateExpiredPasses();
    EXPECT_EQ(ended, std::vector<EventPassType>{EventPassType::Mileage});
    EXPECT_FALSE(manager.TryGetActivate(running));
    // It is still Friday, so EnergyFever becomes available as soon as the Mileage run is closed.
    // The end of one pass blocks only that pass for the day, not the other one.
    EXPECT_EQ(Offered(manager), EventPassType::EnergyFever);
    manager.DeactivateExpiredPasses();
    EXPECT_EQ(ended.size(), 1u) << "an idle pass is not ended again";

    // Saturday: a Mileage run the player finishes early is not offered again that day.
    clock.Set(DateTime(2026, 12, 26, 8, 0, 0));
    // The earlier Mileage run ended on Friday, so the rule against a second run on the day of the
    // end does not apply on Saturday.
    ASSERT_TRUE(manager.TryActivateEventPass(EventPassType::Mileage));
    clock.Set(DateTime(2026, 12, 26, 10, 0, 0));
    // An end by the player reaches the same handler as an end by time, which is why the list grows
    // to two entries here.
    manager.DeactivateEventPass(EventPassType::Mileage, true, true);
    EXPECT_EQ(ended.size(), 2u);
    // Saturday is a Mileage day and nothing is running, so only the end earlier that day can
    // explain the missing offer.
    EXPECT_EQ(Offered(manager), EventPassType::None);
    EXPECT_TRUE(EventPassManager::CanOpenStartPopup(EventPassType::Mileage)) << "re-armed";
}

TEST_F(EventPassModelTest, AStartUpFindingARunOverEndsItOnceTheEndPopupIsThere) {
    {
        // The inner scope destroys the first manager before the simulated restart, so the second
        // one can learn of the run only from the user data.
        EventPassManager manager;
        ASSERT_TRUE(manager.TryActivateEventPass(EventPassType::Mileage));
    }
    ASSERT_TRUE(UserAPI::SaveAllData(false));
    // Thirty hours is six past the end of the run, and no manager was alive to notice it ending.
    clock.Set(kThursday.AddHours(30));
    UserAPI::LoadAllData();
    int deactivated = 0;
    // The subscription has to exist before the second manager is built, because the expired run is
    // closed and announced during construction.
    auto sub = game::GameEvents::OnEventPassDeActivate().Subscribe(
        [&](EventPassType type) { deactivated += type == EventPassType::Mileage ? 1 : 0; });
    EventPassManager restarted;
    EXPECT_FALSE(restarted.GetEventPass(EventPassType::Mileage)->isProcessing);
    EXPECT_EQ(deactivated, 1);
    std::vector<EventPassType> ended;
    // No handler was set when the run was closed, so the manager keeps that end and delivers it as
    // soon as a handler arrives. Without this the end popup would be lost after a restart.
    restarted.SetEndHandler([&](EventPassType type) { ended.push_back(type); });
    EXPECT_EQ(ended, std::vector<EventPassType>{EventPassType::Mileage});
    // The test makes no save of its own after the restart. Loading again therefore shows whether
    // the manager itself wrote the ended state to disk.
    UserAPI::LoadAllData();
    EXPECT_FALSE(UserAPI::GetEventPass()
                     .eventPassData.find(EventPassManager::kPassesKey)
                     ->second.find(EventPassType::Mileage)
                     ->second.isProcessing)
        << "saved";
}

TEST_F(EventPassModelTest, PointsRaiseLevelsABoughtLevelKeepsThemAndTheLastLevelStops) {
    game_test::MakeWallet({{1, 10}, {2, 20}});
    // The level is set again after MakeWallet, so that activation meets its level gate whatever
    // the wallet setup left behind.
    UserAPI::GetLevelData().Level = 9;
    EventPassManager manager;
    const auto table = Levels();
    ASSERT_TRUE(manager.TryActivateEventPass(EventPassType::Mileage));
    // This is a reference to the manager's own record, so the checks below read the current level
    // and points without asking again.
    const auto& pass = *manager.GetEventPass(EventPassType::Mileage);

    // AddPoint returns true when the point raises the level. Two points of the three needed return
    // false and are only stored.
    EXPECT_FALSE(manager.AddPoint(EventPassType::Mileage, table));
    EXPECT_FALSE(manager.AddPoint(EventPassType::Mileage, table));
    EXPECT_EQ(pass.currentPoints, 2);
    // With 15 diamonds one level at 10 can be paid and 5 remain, so the second purchase must fail
    // and leave the level at 1.
    UserAPI::GetAssetData().Dia = 15;
    ASSERT_TRUE(manager.BuyLevel(EventPassType::Mileage, table));
    EXPECT_EQ(pass.currentLevel, 1);
    EXPECT_EQ(pass.currentPoints, 2) << "a bought level keeps the points";
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 5);
    EXPECT_FALSE(manager.BuyLevel(EventPassType::Mileage, table)) << "diamonds short";
    EXPECT_EQ(pass.currentLevel, 1);

    // Carried points over a lower target still rise to the next level.
    EXPECT_TRUE(manager.AddPoint(EventPassType::Mileage, table));
    // The two points kept through the purchase plus this one make 3, which meets the target of
    // level 2 and leaves 0.
    EXPECT_EQ(pass.currentLevel, 2);
    EXPECT_EQ(pass.currentPoints, 0);
    // Three more points lead to level 3, the last row of the table. From there a point is refused
    // and not stored, so currentPoints stays at 0.
    for (int i = 0; i < 3; ++i) {
        manager.AddPoint(EventPassType::Mileage, table);
    }
    EXPECT_EQ(pass.currentLevel, 3);
    EXPECT_FALSE(manager.AddPoint(EventPassType::Mileage, table)) << "the last level";
    EXPECT_EQ(pass.currentPoints, 0);
    EXPECT_FALSE(manager.BuyLevel(EventPassType::Mileage, table));
}

TEST(EventPassTablesTest, BothShippedTablesHaveTwentyLevelsAndAFinalReward) {
    for (auto type : {EventPassType::EnergyFever, EventPassType::Mileage}) {
        auto table = game::EventPassSO::Load(engine::Engine::SourceAssetsDir() / "tables", type);
        // Load returns an optional, so a failed load must stop the test before the dereferences
        // below.
        ASSERT_TRUE(table.has_value());
        EXPECT_EQ(table->properties.size(), 20u);
        EXPECT_FALSE(table->finalRewardProp.passRewardProperty.empty());
        // At level 20 there is no further level to reach, which the table expresses as a target of
        // 0 points. Level 0 must have a diamond price, or the first level could be bought for
        // nothing.
        EXPECT_EQ(table->CurrentLevelPoint(20), 0);
        EXPECT_GT(table->CurrentLevelDia(0), 0);
    }
}

} // namespace
