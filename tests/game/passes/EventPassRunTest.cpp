// A weekday event pass's run as the player meets it: the rewards a cell pays (once, only for a
// reached level, the pass line only once bought, nothing once the run is over), the points the
// order bar's cell counts from landing marks, a run that ends while its screen is open, and the
// countdown's text.

#include <gtest/gtest.h>

#include <string>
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
#include "game/passes/EventPassRewards.h"
#include "game/passes/EventPassSO.h"
#include "game/passes/UIEventPass.h"
#include "game/passes/UIEventPassOrderListCell.h"
#include "game/root/GameEntry.h"
#include "tests/game/TestWallet.h"

namespace {

using engine::DateTime;
using game::EventPassCellProperty;
using game::EventPassManager;
using game::EventPassRewards;
using game::EventPassType;
using game::PassCellType;
using game::UserAPI;
using Claim = game::EventPassRewards::Claim;

// 2026-12-26 is a Saturday, a Mileage day.
const DateTime kSaturday(2026, 12, 26, 9, 0, 0);

// Builds two levels with a chosen point target. Each level pays 10 diamonds on the free line, and
// 20 diamonds and 30 gold on the pass line. The final reward is 100 diamonds, so each diamond
// reward has its own amount and a wrong payment shows in the balance.
game::EventPassSO Table(int32_t points) {
    game::EventPassSO table{.type = EventPassType::Mileage};
    for (int idx = 1; idx <= 2; ++idx) {
        game::EventPassProperty row{.idx = idx,
                                    .eventType = EventPassType::Mileage,
                                    .levelUpPoints = points,
                                    .levelUpDia = 5};
        row.basicRewardProperty = {.idx = 1, .itemType = game::ItemType::Dia, .qty = 10};
        row.passRewardProperty = {{.idx = 1, .itemType = game::ItemType::Dia, .qty = 20},
                                  {.idx = 2, .itemType = game::ItemType::Gold, .qty = 30}};
        table.properties.push_back(row);
    }
    table.finalRewardProp.passRewardProperty = {
        {.idx = 1, .itemType = game::ItemType::Dia, .qty = 100}};
    return table;
}

// The clock stands on a Mileage day at level 9, so a test can activate Mileage at once. The engine
// is declared after the directory it stores its data in and before the run and clock taken from
// it.
class EventPassRunTest : public ::testing::Test {
protected:
    engine::testing::TempDir dir;
    engine::Engine engine{engine::EngineOptions{
        .dataDir = dir.path, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine);
    engine::ManualClock& clock = engine.Module<engine::ClockModule>().UseManualClock(kSaturday);
    game::UserController* wallet = nullptr;

    void SetUp() override {
        UserAPI::LoadAllData();
        wallet = game_test::MakeWallet({{1, 10}, {2, 20}});
        UserAPI::GetLevelData().Level = 9;
        // A balance of zero lets the tests compare diamonds with plain sums of rewards.
        UserAPI::GetAssetData().Dia = 0;
    }
};

TEST_F(EventPassRunTest, ACellPaysOnceForAReachedLevelAndThePassLineOnlyOnceBought) {
    EventPassManager manager;
    const auto table = Table(3);
    ASSERT_TRUE(manager.TryActivateEventPass(EventPassType::Mileage));
    const auto rows = EventPassRewards::GenerateRewardProps(table);
    // The result has 20 rows although this table has two levels. Rows are indexed from 0, so
    // rows[0] belongs to level 1, and code that walks them must accept empty rows.
    ASSERT_EQ(rows.size(), 20u);
    // The free cell comes first, followed by the two cells of the pass line. The indexes used
    // below depend on this order.
    ASSERT_EQ(rows[0].size(), 3u);
    EXPECT_TRUE(rows[2].empty()) << "a level the table lacks has no cells";
    // The key is built from the pass, the line and the row counted from 0, so level 1 appears as
    // 0. Claims are remembered under such keys, so a changed format would no longer match claims
    // already stored.
    EXPECT_EQ(rows[0][1].GetReceiveKey(), "Mileage/Pass/0/1");
    // Kept in a local because the case table below stores the address of its first cell.
    const auto finals = EventPassRewards::FinalCells(table);
    const EventPassCellProperty& free1 = rows[0][0];
    const EventPassCellProperty& pass1 = rows[0][1];
    const EventPassCellProperty& free2 = rows[1][0];

    EXPECT_EQ(EventPassRewards::TryClaim(manager, table, free1, {}), Claim::NotReached);
    // Three points at a target of 3 raise the run to level 1, which makes the cell refused above
    // payable.
    for (int i = 0; i < 3; ++i) {
        manager.AddPoint(EventPassType::Mileage, table);
    }
    ASSERT_EQ(manager.GetEventPass(EventPassType::Mileage)->currentLevel, 1);

    struct Case {
        const EventPassCellProperty* cell;
        Claim expected;
        int64_t dia;
    };
    // The order of the rows matters, as each claim builds on those before it. Only the first pays,
    // so the balance stays at 10 afterwards. The final cell reports Locked although its level is
    // not reached either, which shows that the purchase is checked before the level.
    const Case before[] = {
        {&free1, Claim::Granted, 10},    {&free1, Claim::AlreadyReceived, 10},
        {&pass1, Claim::Locked, 10},     {&free2, Claim::NotReached, 10},
        {&finals[0], Claim::Locked, 10},
    };
    for (const auto& c : before) {
        EXPECT_EQ(EventPassRewards::TryClaim(manager, table, *c.cell, {}), c.expected)
            << c.cell->GetReceiveKey();
        EXPECT_EQ(UserAPI::GetAssetData().Dia, c.dia) << c.cell->GetReceiveKey();
    }
    EventPassRewards::SetPurchased(EventPassType::Mileage, true);
    // With the line bought, the same cell that was Locked pays its 20 diamonds. The refused
    // attempt before the purchase did not use it up.
    EXPECT_EQ(EventPassRewards::TryClaim(manager, table, pass1, {}), Claim::Granted);
    EXPECT_EQ(EventPassRewards::TryClaim(manager, table, pass1, {}), Claim::AlreadyReceived);
    EXPECT_EQ(EventPassRewards::TryClaim(manager, table, finals[0], {}), Claim::NotReached)
        << "the final row waits for the last level";
    // The sum is 10 from the free cell and 20 from the pass cell. The two refused claims in
    // between added nothing.
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 30);

    manager.DeactivateEventPass(EventPassType::Mileage, true, true);
    // This is the 30 gold of level 1, which is reached, bought and not yet claimed. Only the end
    // of the run can refuse it.
    EXPECT_EQ(EventPassRewards::TryClaim(manager, table, rows[0][2], {}), Claim::Over);
    EXPECT_EQ(UserAPI::GetAssetData().Gold, 0) << "nothing is paid once the run is over";

    // The next run starts clean.
    EventPassRewards::ResetRun(table);
    // Cells carry no claim state of their own, so the old reference can be asked again after the
    // reset and now reads as not received.
    EXPECT_FALSE(EventPassRewards::IsReceived(free1));
    EXPECT_FALSE(EventPassRewards::IsPurchased(EventPassType::Mileage));
    EXPECT_EQ(EventPassRewards::PrevLevel(EventPassType::Mileage), 0);
}

TEST_F(EventPassRunTest, EachLandingMarkCountsOnePointHoweverOftenTheCellWasBound) {
    EventPassManager manager;
    ASSERT_TRUE(manager.TryActivateEventPass(EventPassType::Mileage));
    auto* screenGo = engine::GameObject::Create("eventPass");
    auto* screen = screenGo->AddComponent<game::UIEventPass>();
    screen->Setup(manager);
    // Replaces whatever table Setup may have stored for Mileage, so that the target is the 10
    // points this test counts with.
    screen->eventPassSOs.insert_or_assign(EventPassType::Mileage, Table(10));
    auto* cell = game::UIEventPassOrderListCell::Build(nullptr);
    cell->eventPass = engine::Ref<game::UIEventPass>(screen);
    cell->passManager = &manager;
    // Binding three times stands for a cell that is reused. If each binding made a mark count
    // again, ten marks would give more than ten points and the checks on level and remainder would
    // fail.
    for (int i = 0; i < 3; ++i) {
        cell->SetType(EventPassType::Mileage);
    }
    int levelUps = 0;
    // Subscribed before the first mark lands, so no level-up can go uncounted.
    auto sub = game::GameEvents::OnEventPassLevelUp().Subscribe([&] { ++levelUps; });
    const auto& pass = *manager.GetEventPass(EventPassType::Mileage);

    // The cell compares the mark's type with the one it is bound to, so a mark of EnergyFever adds
    // nothing to the Mileage run.
    cell->OnAttracted(EventPassType::EnergyFever);
    EXPECT_EQ(pass.currentPoints, 0) << "a mark of another pass";
    for (int i = 0; i < 10; ++i) {
        cell->OnAttracted(EventPassType::Mileage);
    }
    // Ten marks meet the target exactly, giving one level-up event, level 1 and no points left
    // over. The next mark starts the new level at 1.
    EXPECT_EQ(levelUps, 1);
    EXPECT_EQ(pass.currentLevel, 1);
    EXPECT_EQ(pass.currentPoints, 0);
    cell->OnAttracted(EventPassType::Mileage);
    EXPECT_EQ(pass.currentPoints, 1);

    // Marks still in flight when the run ends count nowhere.
    clock.Set(kSaturday.AddHours(25));
    // The run began at 9:00 on Saturday and it is now 10:00 on Sunday, an hour past its end. The
    // test has run no expiry sweep, so the mark must be refused on time alone.
    cell->OnAttracted(EventPassType::Mileage);
    EXPECT_EQ(pass.currentPoints, 1);
}

TEST_F(EventPassRunTest, ARunEndingWhileItsScreenIsOpenEndsOnceAndDoesNotStartAgainThatDay) {
    EventPassManager manager;
    std::vector<EventPassType> ended;
    manager.SetEndHandler([&](EventPassType type) { ended.push_back(type); });
    const auto table = Table(3);
    ASSERT_TRUE(manager.TryActivateEventPass(EventPassType::Mileage));
    // Six points at 3 each reach level 2, the top of this table. Together with the purchase this
    // makes the cells met in the loop below due.
    for (int i = 0; i < 6; ++i) {
        manager.AddPoint(EventPassType::Mileage, table);
    }
    EventPassRewards::SetPurchased(EventPassType::Mileage, true);
    // The loop also walks the empty rows of levels the table lacks, which contribute no claims.
    for (const auto& row : EventPassRewards::GenerateRewardProps(table)) {
        for (const auto& cell : row) {
            EXPECT_EQ(EventPassRewards::TryClaim(manager, table, cell, {}), Claim::Granted);
        }
    }
    const int64_t paid = UserAPI::GetAssetData().Dia;
    // The player finished the run from its screen; the screen's own end check and the expiry
    // sweep come after and end nothing more.
    manager.DeactivateEventPass(EventPassType::Mileage, true, true);
    // The run is already closed at this point, so the sweep finds nothing and the handler is not
    // called a second time.
    manager.DeactivateExpiredPasses();
    EXPECT_EQ(ended, std::vector<EventPassType>{EventPassType::Mileage});
    EXPECT_TRUE(EventPassManager::CanOpenStartPopup(EventPassType::Mileage));

    // A start popup still queued from before the end starts nothing and clears nothing.
    clock.Set(kSaturday.AddHours(2));
    // It is 11:00 on the same Saturday and no run is active. Weekday and level would both allow a
    // start, so the refusal comes from the end earlier that day.
    EXPECT_FALSE(manager.TryActivateEventPass(EventPassType::Mileage));
    const auto rows = EventPassRewards::GenerateRewardProps(table);
    // The answer is AlreadyReceived and not Over, so a claimed cell keeps that state after the
    // run. It also proves that the refused start did not clear the claims, which would have let
    // them be paid twice.
    for (const auto& cell : rows[0]) {
        EXPECT_EQ(EventPassRewards::TryClaim(manager, table, cell, {}), Claim::AlreadyReceived);
    }
    EXPECT_EQ(UserAPI::GetAssetData().Dia, paid);
    // The next Mileage day runs again.
    clock.Set(DateTime(2026, 12, 31, 9, 0, 0));
    // This is a Thursday, the next weekday on which Mileage runs.
    EXPECT_TRUE(manager.TryActivateEventPass(EventPassType::Mileage));
}

} // namespace
