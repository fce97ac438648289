// The energy recharge, the battery-style counter, the one-second tick and the live number
// texts, on a device clock the tests move by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/time/ClockModule.h"
#include "engine/ui/Text.h"
#include "game/data/ChargeValueUpdater.h"
#include "game/data/GameRun.h"
#include "game/data/MainLooper.h"
#include "game/data/UITextValueUpdater.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/VisibleObjectUpdater.h"
#include "game/data/WalletLinks.h"
#include "game/data/tables/LevelUpExpData.h"
#include "game/root/GameEntry.h"
#include "tests/game/TestWallet.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using game::UserAPI;

// Two kinds of time are moved separately: Step runs game frames, while the clock calls move the
// date that recharging is measured against. A test that needs both has to move both. The engine is
// declared first because the run and the clock are taken from it.
class TimedCountersTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine);
    engine::ManualClock& clock =
        engine.Module<engine::ClockModule>().UseManualClock(DateTime(2026, 3, 2, 15, 30, 0));

    void Step(int frames = 1) {
        // Sixty frames make one second of game time, so Step(70) is a little over a second and is
        // sure to pass a one-second interval.
        for (int i = 0; i < frames; ++i) {
            engine.Step(1.0 / 60);
        }
    }
    // A wallet on an object of its own, with a small level table.
    game::UserController& Wallet() {
        auto* wallet = game_test::MakeWallet({{1, 10}, {2, 20}});
        return *wallet;
    }
    // Returns a reference into the saved record, so a test can set the energy by assigning to the
    // call.
    int& Energy() { return UserAPI::GetAssetData().Energy; }
};

TEST_F(TimedCountersTest, EnergyRechargesToTheCapAndKeepsMoreFromRewards) {
    struct Case {
        const char* what;
        int energy;
        int secondsAway;
        int expected;
        bool full;
    };
    // One unit takes 120 seconds. From 95, 900 seconds would give 7 units and 102, so the cap of
    // 100 applies; from 50, 310 seconds give 2 units with 70 seconds left over; a day is worth 720
    // units. The 150 stays, as the cap limits recharging and does not take energy away. The first
    // and third rows reach 100 by recharging and still expect IsFull to be false after that same
    // update.
    const Case cases[] = {
        {"fifteen minutes from 95 stop at the cap", 95, 15 * 60, 100, false},
        {"part of a unit carries over", 50, 2 * 120 + 70, 52, false},
        {"a day away fills from empty", 0, 24 * 3600, 100, false},
        {"a reward past the cap is kept", 150, 3600, 150, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the saved start of the previous case; otherwise its time would count towards
        // this one.
        UserAPI::GetChargeData().Charged.clear();
        Energy() = c.energy;
        auto& charge = *Wallet().EnergyCharge();
        // The first update starts the unit at the current time and the second counts what has
        // passed since, so the clock has to move between the two.
        charge.UpdateCharge();
        clock.AdvanceSeconds(c.secondsAway);
        charge.UpdateCharge();
        EXPECT_EQ(Energy(), c.expected);
        EXPECT_EQ(charge.IsFull, c.full);
        engine::GameObject::Destroy(&charge.gameObject());
        Step();
    }
}

TEST_F(TimedCountersTest, EnergySpentBeforeAQuitRechargesFromTheSavedStartAtTheNextLaunch) {
    Energy() = 40;
    auto& charge = *Wallet().EnergyCharge();
    charge.UpdateCharge();
    // 100 of the unit's 120 seconds pass, so no energy is added and 20 seconds remain.
    clock.AdvanceSeconds(100);
    charge.UpdateCharge();
    EXPECT_EQ(charge.RemainTimeStr, "0:20");
    EXPECT_EQ(charge.remainingSeconds(), 20);

    // The record survives the quit; the next launch counts the time away at its first update.
    auto saved = UserAPI::GetChargeData().Charged[game::UserController::kEnergyChargeId];
    engine::GameObject::Destroy(&charge.gameObject());
    Step();
    // With the 100 seconds before the quit this makes 480, exactly four units: 40 becomes 44 and a
    // whole new unit of 2:00 is left to run.
    clock.AdvanceSeconds(20 + 120 * 3);
    auto& next = *Wallet().EnergyCharge();
    // The saved start is already in place before the first update. A start set to the current time
    // would lose the time away.
    EXPECT_EQ(next.chargeStartDate().Ticks(), saved);
    next.UpdateCharge();
    EXPECT_EQ(Energy(), 44);
    EXPECT_EQ(next.RemainTimeStr, "2:00");
}

TEST_F(TimedCountersTest, AClockTurnedBackRechargesFromTheCurrentTime) {
    struct Case {
        const char* what;
        TimeSpan back;
    };
    const Case cases[] = {
        {"an hour back", TimeSpan::FromHours(1)},
        {"six days back", TimeSpan::FromDays(6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before left the clock turned back, so the date is set again before the new
        // counter starts.
        clock.Set(DateTime(2026, 3, 2, 15, 30, 0));
        UserAPI::GetChargeData().Charged.clear();
        Energy() = 3;
        auto& charge = *Wallet().EnergyCharge();
        charge.UpdateCharge();
        // 50 seconds into a unit of 120 leaves 70, shown as 1:10. It proves that a unit was under
        // way before the clock goes back.
        clock.AdvanceSeconds(50);
        charge.UpdateCharge();
        ASSERT_EQ(charge.RemainTimeStr, "1:10");

        engine::LogCapture log;
        // The saved start now lies in the future. Waiting for the clock to reach it again would
        // stop the recharge for an hour or for six days.
        clock.Advance(-c.back);
        std::vector<std::string> shown;
        for (int second = 0; second < 600; ++second) {
            charge.UpdateCharge();
            // Keeps a text only when it differs from the last one, so the size of the list counts
            // the changes the player would see.
            if (shown.empty() || shown.back() != charge.RemainTimeStr) {
                shown.push_back(charge.RemainTimeStr);
            }
            clock.AdvanceSeconds(1);
        }
        // The loop's last update comes at 599 seconds. This one, at 600, completes the fifth unit
        // and takes 3 to 8.
        charge.UpdateCharge();
        EXPECT_EQ(Energy(), 8) << "ten minutes of play recharge five units";
        EXPECT_EQ(shown.front(), "2:00") << "the unit starts again at the turned-back time";
        EXPECT_GE(shown.size(), 120u) << "the countdown runs";
        EXPECT_TRUE(log.Contains("before the charge start"));
        engine::GameObject::Destroy(&charge.gameObject());
        Step();
    }
}

TEST_F(TimedCountersTest, AChargeStartFromAClockFarInTheFutureCountsAgainFromNow) {
    Energy() = 10;
    auto& charge = *Wallet().EnergyCharge();
    // The unit starts while the clock stands in 2030, so returning to 2026 leaves a start almost
    // four years ahead.
    clock.Set(DateTime(2030, 1, 1, 12, 0, 0));
    charge.UpdateCharge();
    engine::LogCapture log;
    clock.Set(DateTime(2026, 3, 2, 15, 30, 0));
    charge.UpdateCharge();
    EXPECT_TRUE(log.Contains("before the charge start"));
    // 240 seconds after the return are two units, from 10 to 12, counted from the moment the clock
    // was found to be behind the start.
    clock.AdvanceSeconds(240);
    charge.UpdateCharge();
    EXPECT_EQ(Energy(), 12) << "recharging goes on instead of waiting four years";

    // About 274 years are some 8.6 billion seconds, more than a 32-bit integer holds. The result
    // must still be the cap, not a wrapped or negative amount.
    clock.Set(DateTime(2300, 1, 1, 12, 0, 0));
    charge.UpdateCharge();
    EXPECT_EQ(Energy(), 100) << "centuries ahead fill the bar once";
    EXPECT_TRUE(log.Contains("days past the charge start"));
}

TEST_F(TimedCountersTest, PausingWithEnergyToRechargeSchedulesTheFullReminder) {
    // Writes pushes and clears into one list, so the final comparison checks their order as well
    // as their content.
    struct Reminders : game::IChargeReminders {
        bool granted = true;
        std::vector<std::string> calls;
        bool PermissionGranted() override { return granted; }
        void OnPush(const std::string& id, const std::string& item, int64_t seconds) override {
            calls.push_back(id + " " + item + " " + std::to_string(seconds));
        }
        void ClearAll() override { calls.push_back("clear"); }
    } reminders;
    // The link is declared after the reminders object and so ends first, which keeps the wallet
    // from calling an object that is gone.
    auto link = game::WalletLinks::Get().SetReminders(&reminders);
    Energy() = 90;
    auto& charge = *Wallet().EnergyCharge();
    charge.UpdateCharge();
    clock.AdvanceSeconds(100);
    // Ten missing units take 1200 seconds, and 100 of them have passed, so the reminder is due in
    // 1100. Coming back from the pause clears it, as the player can now see the bar.
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    reminders.granted = false;
    engine.SetApplicationPaused(true);
    Energy() = 100;
    charge.UpdateCharge();
    reminders.granted = true;
    engine.SetApplicationPaused(true);
    EXPECT_EQ(reminders.calls,
              (std::vector<std::string>{"ingame_energy_charge Energy 1100", "clear"}))
        << "full in ten units less the 100 seconds charged; none without permission or when full";
}

TEST_F(TimedCountersTest, BoostEnergyHalvesTheUnitTimeWhileItLasts) {
    auto& wallet = Wallet();
    // The boost ends at 15:31, one minute after the fixture's clock starts, so 61 seconds take the
    // clock just past it.
    UserAPI::GetModeData().BoostEnergyEndTime = DateTime(2026, 3, 2, 15, 31, 0).Ticks();
    // The unit time is worked out again during a frame, so a frame has to run after the boost is
    // set and another after the clock moves.
    Step();
    EXPECT_EQ(wallet.EnergyCharge()->chargeSec(), 60);
    clock.AdvanceSeconds(61);
    Step();
    EXPECT_EQ(wallet.EnergyCharge()->chargeSec(), 120) << "within a frame of the boost's end";
}

TEST_F(TimedCountersTest, ABatteryCounterFillsWholeWhenEmptyAndByTheMinuteWhenPartlyCharged) {
    int value = 0;
    game::ChargeValueUpdater battery;
    battery.Capacity = 5;
    // The counter does not hold the amount itself: it reads it through one callback and adds units
    // through the other. Both capture value by reference, which lets the test set the charge
    // directly.
    battery.GetCurrencyValue = [&] { return value; };
    battery.ChargeValue = [&](int units) { value += units; };
    battery.SetId("origin_200");
    battery.SetChargeSec(90);
    // An empty battery waits for this full refill of 1800 seconds and then gets its whole capacity
    // at once. Single units apply when some charge is left.
    battery.SetFullChargeMin(30);

    battery.UpdateCharge();
    EXPECT_EQ(battery.RemainTimeStr, "00:30:00");
    // An hour back and forward again counts nothing.
    clock.AdvanceSeconds(-3600);
    battery.UpdateCharge();
    clock.AdvanceSeconds(3600);
    battery.UpdateCharge();
    EXPECT_EQ(battery.accumulatedSeconds(), 0);
    // 1700 of 1800 seconds leave 100. The next 150 bring the total to 1850, which fills all five
    // units and leaves 50.
    clock.AdvanceSeconds(1700);
    battery.UpdateCharge();
    EXPECT_EQ(value, 0);
    EXPECT_EQ(battery.RemainingSeconds, 100);
    clock.AdvanceSeconds(150);
    battery.UpdateCharge();
    EXPECT_EQ(value, 5);
    EXPECT_EQ(battery.accumulatedSeconds(), 50) << "the seconds beyond the refill carry over";

    value = 5;
    battery.UpdateCharge();
    EXPECT_EQ(battery.RemainTimeStr, "Full");
    // A full counter stores a start of 0 under its id with _start added, so time that passes while
    // it is full is not measured from an old date.
    EXPECT_EQ(UserAPI::GetChargeData().Charged["origin_200_start"], 0);

    value = 3;
    battery.UpdateCharge();
    std::vector<std::string> shown;
    // Samples are taken after 1, 21, 41 and 61 seconds. The first three fall within one unit, and
    // the fourth comes after it is complete, when the countdown is back at a minute.
    for (int second = 0; second < 61; ++second) {
        clock.AdvanceSeconds(1);
        battery.UpdateCharge();
        if (second % 20 == 0) {
            shown.push_back(battery.RemainTimeStr);
        }
    }
    EXPECT_EQ(value, 4) << "one unit per full minute of play";
    EXPECT_EQ(shown, (std::vector<std::string>{"00:00:59", "00:00:39", "00:00:19", "00:01:00"}))
        << "the countdown counts down";
}

TEST_F(TimedCountersTest, UnitTimesOfZeroFromTheTablesAreLoggedAndCharge) {
    engine::LogCapture log;
    int value = 0;
    game::ChargeValueUpdater battery;
    battery.Capacity = 2;
    battery.GetCurrencyValue = [&] { return value; };
    battery.ChargeValue = [&](int units) { value += units; };
    battery.SetId("origin_broken");
    battery.SetChargeSec(0);
    battery.SetFullChargeMin(0);
    // With both times at 0 the battery still reaches its capacity of 2 within a minute, and the
    // log names the counter's id so the faulty table row can be found.
    battery.UpdateCharge();
    clock.AdvanceSeconds(60);
    battery.UpdateCharge();
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(log.Contains("origin_broken: a full refill time of 0 cannot charge"));
}

TEST_F(TimedCountersTest, TheTickIsRaisedAtOnceThenEverySecondOfGameTime) {
    auto* looper = engine::GameObject::Create("MainLooper")->AddComponent<game::MainLooper>();
    int ticks = 0;
    auto sub = looper->AddExecuteEverySecond([&] { ++ticks; });
    Step();
    EXPECT_EQ(ticks, 1);
    // 180 frames are three seconds of game time, which adds three ticks to the one raised on the
    // first frame.
    Step(60 * 3);
    EXPECT_EQ(ticks, 4);
    engine::Time::Get().timeScale = 0;
    Step(60 * 3);
    EXPECT_EQ(ticks, 4) << "the tick stands still with the game";
    // Game time runs again before the subscription is dropped. With time still stopped, an
    // unchanged count would prove nothing about the unsubscribing.
    engine::Time::Get().timeScale = 1;
    sub.Reset();
    Step(60 * 2);
    EXPECT_EQ(ticks, 4);
}

TEST_F(TimedCountersTest, ANumberTextShowsSmallGainsAtOnceAndCountsUpLargeOnes) {
    auto* host = engine::GameObject::CreateUI("Counter");
    auto* text = host->AddComponent<engine::Text>();
    int64_t value = 100;
    game::UITextValueUpdater counter([&] { return value; }, text, "");
    counter.StartInterval(*text);
    EXPECT_EQ(text->text(), "100");

    // A gain of 2 is too small to count up, so the new number is there within 20 frames, a third
    // of a second.
    value = 102;
    Step(20);
    EXPECT_EQ(text->text(), "102");

    // The gain is 1048, and a tenth of it in whole numbers is 104. Ten steps reach 1142, so the
    // count has to end on the real value of 1150 and not on the sum of its steps.
    value = 1150;
    std::vector<std::string> shown;
    for (int frame = 0; frame < 60; ++frame) {
        // Reads the text after each frame; the first entry must still be the old number, as the
        // count does not begin with a jump.
        Step();
        if (shown.empty() || shown.back() != text->text()) {
            shown.push_back(text->text());
        }
    }
    EXPECT_EQ(shown.front(), "102");
    EXPECT_EQ(shown.back(), "1,150");
    EXPECT_GE(shown.size(), 8u) << "ten steps of 104 reach the new value";

    counter.Stop();
    value = 2000;
    Step(40);
    EXPECT_EQ(text->text(), "1,150") << "stopped while icons fly";
    // The half second is a further wait: after 20 frames, a third of a second, the old text still
    // stands, and after 80 frames the new value has been reached.
    counter.Resume(0.5f);
    Step(20);
    EXPECT_EQ(text->text(), "1,150");
    Step(60);
    EXPECT_EQ(text->text(), "2,000");
}

TEST_F(TimedCountersTest, ATimeTextShowsMinutesAndSeconds) {
    auto* text = engine::GameObject::CreateUI("Timer")->AddComponent<engine::Text>();
    game::UITextValueUpdater timer([] { return int64_t{0}; }, text, "mm:ss");
    // A negative time shows as zero, and whole hours are dropped: 3725 seconds are one hour, two
    // minutes and five seconds, shown as 02:05.
    const std::pair<int64_t, const char*> cases[] = {{-5, "00:00"}, {3725, "02:05"}, {59, "00:59"}};
    for (const auto& [seconds, expected] : cases) {
        timer.UpdateText(seconds);
        EXPECT_EQ(text->text(), expected) << seconds;
    }
}

TEST_F(TimedCountersTest, AMarkerShowsUntilSeenForItsValueAndAgainWhenTheValueMovesOn) {
    auto* host = engine::GameObject::Create("Hud")->AddComponent<game::MainLooper>();
    auto* marker = engine::GameObject::Create("lvPointer");
    int level = 0;
    // The last argument is the lowest value that shows the marker, so level 0 keeps it hidden and
    // level 5 shows it.
    game::VisibleObjectUpdater pointer(
        "lv_pointer", marker, [&] { return level; }, 1);
    pointer.StartIntervalUpdate(*host, 1.f);
    Step(70);
    EXPECT_FALSE(marker->activeSelf()) << "below its start value";

    level = 5;
    Step(70);
    EXPECT_TRUE(marker->activeSelf());
    pointer.Confirm();
    // Seen marks are stored under the id and the value together. Level 6 has no mark yet, which is
    // why the marker comes back.
    EXPECT_EQ(UserAPI::GetNotification().visiblePointer["lv_pointer/5"], true);
    Step(70);
    EXPECT_FALSE(marker->activeSelf()) << "seen for this value";
    level = 6;
    Step(70);
    EXPECT_TRUE(marker->activeSelf()) << "a new value is new again";

    // Without a value, the condition alone shows it, and nothing confirms it away.
    auto* energyMarker = engine::GameObject::Create("energyChargePointer");
    bool empty = false;
    // The value callback is left empty, so visibility follows the condition at each check, both
    // when it becomes true and when it turns false again.
    game::VisibleObjectUpdater energy("energy_pointer", energyMarker, {}, 0, [&] { return empty; });
    energy.StartIntervalUpdate(*host, 1.f);
    Step(70);
    EXPECT_FALSE(energyMarker->activeSelf());
    empty = true;
    Step(70);
    EXPECT_TRUE(energyMarker->activeSelf());
    empty = false;
    Step(70);
    EXPECT_FALSE(energyMarker->activeSelf());
}

} // namespace
