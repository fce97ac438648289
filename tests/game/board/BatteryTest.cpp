// A generator's battery on a device clock the tests move by hand: the first battery ever, the
// catch-up after time away, the free and paid charges and over-charge, the recharge while the
// game runs with a countdown that moves, and the saved keys it leaves behind.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/ClockModule.h"
#include "game/board/BoardOriginItemBattery.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/data/tables/ItemData.h"
#include "game/root/GameEntry.h"

namespace {

// A bare object for a battery's routine to run on.
struct Host : engine::Component {};

using engine::DateTime;
using engine::TimeSpan;
using game::BoardOriginItemBattery;
using game::UserAPI;

// The members are built in declaration order and each leans on the one before: the run is made on
// the engine, and the hand-moved clock replaces the engine's own before any battery reads the
// time. Every test gets a new fixture, so saved charge data does not pass between tests.
class BatteryTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine);
    engine::ManualClock& clock =
        engine.Module<engine::ClockModule>().UseManualClock(DateTime(2026, 3, 2, 15, 30, 0));
    // The two intervals are in different units: chargeInterval is in seconds (60 gives one charge
    // a minute), while fullChargeInterval is in minutes (60 means an empty battery waits an hour).
    // Tests may change the row before they build a battery from it.
    game::BoardItemProperty row = [] {
        game::BoardItemProperty r;
        r.mergeItemType = game::MergeItemType::Origin;
        r.group = 200;
        r.value = 3;
        r.chargeCount = 90;
        r.chargeInterval = 60;
        r.fullChargeInterval = 60;
        return r;
    }();

    // With the flag at 0 no battery gets the extra of the very first one, so the counts below
    // start from plain sizes. Only the first test raises it.
    BatteryTest() { UserAPI::UpdateLogData(BoardOriginItemBattery::kFirstBoxFlag, 0); }

    // A saved battery of a generator, last written `away` ago.
    void Saved(int count, TimeSpan away, bool overCharged = false, const std::string& id = "17") {
        auto& charge = UserAPI::GetChargeData();
        // Call this before constructing the battery, which takes its state from these keys.
        // insert_or_assign matters because a looped test reuses the same id and must overwrite
        // what the previous battery saved.
        charge.Charged.insert_or_assign(id + "/count", count);
        charge.Charged.insert_or_assign(id + "/last_update",
                                        (game::TimeProvider::Now() - away).Ticks());
        charge.IsOverCharged.insert_or_assign(id + "/is_overcharged", overCharged);
    }
    // Seconds of a running game: the device clock and the frames move together.
    void Play(int seconds) {
        for (int s = 0; s < seconds; ++s) {
            // The clock jumps a whole second first, and the 60 frames that follow all see that
            // same time.
            clock.AdvanceSeconds(1);
            for (int f = 0; f < 60; ++f) {
                engine.Step(1.0 / 60);
            }
        }
    }
};

TEST_F(BatteryTest, TheFirstBatteryEverHoldsExtraAndLaterOnesStartFull) {
    // The test never lowers the flag itself, so the plain 90 of the second battery shows that
    // building the first one used it up.
    UserAPI::UpdateLogData(BoardOriginItemBattery::kFirstBoxFlag, 1);
    BoardOriginItemBattery first(row, "1", 200, 3);
    EXPECT_EQ(first.Count(), BoardOriginItemBattery::kFirstBoxCount);
    EXPECT_FALSE(first.Charging());
    // Held past its size like an over-charge: a granted charge or a clamp keeps the extra.
    first.Charge(false);
    first.AddCount(0);
    EXPECT_EQ(first.Count(), BoardOriginItemBattery::kFirstBoxCount);
    // Spending exactly the extra lands on 90, and the over-charge ends on reaching the size, not
    // only below it.
    first.Consume(first.Count() - 90);
    EXPECT_FALSE(first.IsOverCharged());
    BoardOriginItemBattery second(row, "2", 200, 3);
    EXPECT_EQ(second.Count(), 90);
    EXPECT_EQ(UserAPI::GetChargeData().Charged.at("2/count"), 90);

    // A row without a size falls back to the default instead of giving a battery that can hold
    // nothing.
    row.chargeCount = 0;
    BoardOriginItemBattery unsized(row, "3", 200, 3);
    EXPECT_EQ(unsized.FullCount(), BoardOriginItemBattery::kDefaultFullCount);
}

TEST_F(BatteryTest, TimeAwayRechargesByTheIntervalOrByWholeRefillsWhenEmpty) {
    struct Case {
        const char* what;
        int saved;
        TimeSpan away;
        bool overCharged;
        int expected;
    };
    // From 3, ten minutes add 600 / 60 = 10 charges and give 13; two hours would add 120 and are
    // capped at 90. At 0 the single charges do not apply: 59 minutes give nothing, and 60 give all
    // 90 at once. A negative `away` puts the saved time in the future.
    const Case cases[] = {
        {"ten minutes at a charge a minute", 3, TimeSpan::FromMinutes(10), false, 13},
        {"two hours fill it", 3, TimeSpan::FromHours(2), false, 90},
        {"empty stays empty short of a whole refill", 0, TimeSpan::FromMinutes(59), false, 0},
        {"empty refills completely after one", 0, TimeSpan::FromMinutes(60), false, 90},
        {"an over-charged battery gains nothing", 150, TimeSpan::FromHours(5), true, 150},
        {"a clock turned back gains nothing", 3, -TimeSpan::FromHours(5), false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Saved(c.saved, c.away, c.overCharged);
        BoardOriginItemBattery battery(row, "17", 200, 3);
        EXPECT_EQ(battery.Count(), c.expected);
        // Charging holds for any count below 90, zero included, and not for the 150 held by the
        // over-charged battery.
        EXPECT_EQ(battery.Charging(), c.expected < 90);
    }
}

TEST_F(BatteryTest, FreeChargeOverChargesUntilSpendingBringsItBack) {
    Saved(40, {});
    BoardOriginItemBattery battery(row, "17", 200, 3);
    int charged = 0;
    auto sub = battery.onCharged.Subscribe([&charged] { ++charged; });

    battery.Charge(true);
    // 40 + 180 = 220: the free charge adds twice the size of 90 and is not cut off at it.
    EXPECT_EQ(battery.Count(), 220);
    EXPECT_TRUE(battery.IsOverCharged());
    EXPECT_TRUE(UserAPI::GetChargeData().IsOverCharged.at("17/is_overcharged"));
    battery.Charge(false); // a paid charge on top changes nothing
    EXPECT_EQ(battery.Count(), 220);
    battery.AddCount(5);
    EXPECT_EQ(battery.Count(), 220);
    // Both Charge calls notify, even the paid one that left the count alone; AddCount does not.
    EXPECT_EQ(charged, 2);

    // 220 - 129 = 91, still one above the size. The next unit reaches 90, which ends the
    // over-charge but is full, so recharging starts only at 89.
    battery.Consume(129);
    EXPECT_TRUE(battery.IsOverCharged());
    EXPECT_FALSE(battery.Charging());
    battery.Consume(1);
    EXPECT_EQ(battery.Count(), 90);
    EXPECT_FALSE(battery.IsOverCharged());
    EXPECT_FALSE(battery.Charging());
    battery.Consume(1);
    EXPECT_TRUE(battery.Charging());

    // A paid charge fills from 89 up to 90 and no further, unlike the free one.
    battery.Charge(false);
    EXPECT_EQ(battery.Count(), 90);
    EXPECT_FALSE(battery.Charging());
    // Both ways of lowering the count stop at zero.
    battery.AddCount(-500);
    EXPECT_EQ(battery.Count(), 0);
    battery.Consume(3);
    EXPECT_EQ(battery.Count(), 0);
}

TEST_F(BatteryTest, ASelfDestroyingGeneratorsBatteryNeverRefills) {
    row.destroy = true;
    // Ten hours would fill an ordinary battery from 2 to 90, so an unchanged 2 shows that the
    // destroy flag switches off the catch-up. The lines below check the same for the running
    // recharge and for a paid charge.
    Saved(2, TimeSpan::FromHours(10));
    BoardOriginItemBattery battery(row, "17", 200, 3);
    EXPECT_EQ(battery.Count(), 2);
    EXPECT_EQ(battery.Updater(), nullptr);
    battery.Consume(1);
    EXPECT_FALSE(battery.Charging());
    battery.Charge(false);
    EXPECT_EQ(battery.Count(), 1);
}

TEST_F(BatteryTest, WhileThePlayerPlaysItRechargesAndItsCountdownMoves) {
    Saved(50, {});
    auto* host = engine::GameObject::Create("Generator")->AddComponent<Host>();
    BoardOriginItemBattery battery(row, "17", 200, 3);
    battery.StartUpdate(*host);
    Play(2);
    // The countdown is refreshed before each reading, so the two values compared are both current.
    battery.UpdateInterval();
    auto before = battery.RemainTime();
    Play(20);
    battery.UpdateInterval();
    EXPECT_LT(battery.RemainTime(), before) << "the countdown of a partly charged battery moves";
    EXPECT_GT(battery.TotalRemainTime(), 0);
    Play(45);
    // 2 + 20 + 45 = 67 seconds have passed, enough for one charge at 60 seconds and not for a
    // second.
    EXPECT_EQ(battery.Count(), 51);

    // Its routine ends with its host: no more charges come.
    engine::GameObject::Destroy(&host->gameObject());
    // With a living host, 130 more seconds would bring at least two charges.
    Play(130);
    EXPECT_EQ(battery.Count(), 51);

    // An empty battery shows the time to the whole refill, and fills when it is up.
    Saved(0, {}, false, "18");
    // Two minutes, so 120 seconds to the whole refill. After 1 + 90 = 91 seconds the count is
    // still 0, although a single charge takes only 60; after 131 it is 90.
    row.fullChargeInterval = 2;
    auto* host2 = engine::GameObject::Create("Generator2")->AddComponent<Host>();
    BoardOriginItemBattery empty(row, "18", 200, 3);
    empty.StartUpdate(*host2);
    Play(1);
    empty.UpdateInterval();
    EXPECT_GT(empty.RemainTime(), TimeSpan::FromSeconds(100));
    Play(90);
    EXPECT_EQ(empty.Count(), 0);
    Play(40);
    EXPECT_EQ(empty.Count(), 90);
    EXPECT_FALSE(empty.Charging());
    EXPECT_EQ(empty.TotalRemainTime(), 0);
}

TEST_F(BatteryTest, ForgettingABatteryRemovesEveryKeyOfItsGeneratorOnly) {
    Saved(10, {});
    auto* host = engine::GameObject::Create("Generator")->AddComponent<Host>();
    {
        // The inner scope ends both batteries before the keys are deleted, and no frame runs
        // afterwards, so nothing writes them back before the checks. The id "170" begins with "17"
        // on purpose: matching on the bare id would delete the neighbour's keys too.
        BoardOriginItemBattery battery(row, "17", 200, 3);
        battery.StartUpdate(*host);
        BoardOriginItemBattery other(row, "170", 200, 3);
        Play(2);
    }
    BoardOriginItemBattery::DeleteSavedKeys("17");
    const auto& charge = UserAPI::GetChargeData();
    for (const auto& [key, value] : charge.Charged) {
        // rfind from position 0 can match only at the start, so this asks whether the key begins
        // with "170". A leftover "17/count" fails, having a slash where the 0 should be.
        EXPECT_EQ(key.rfind("170", 0), 0u) << key << " is left behind";
    }
    EXPECT_FALSE(charge.IsOverCharged.contains("17/is_overcharged"));
    EXPECT_TRUE(charge.Charged.contains("170/count"));
}

} // namespace
