// The game clock's reset periods, the login day and the run timer, on a device clock the tests
// set and turn by hand.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/ClockModule.h"
#include "game/data/DateLifeCycle.h"
#include "game/data/GameRun.h"
#include "game/data/GameRunTimer.h"
#include "game/data/LoginData.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/root/GameEntry.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using game::DateLifeCycle;
using game::UserAPI;

// Members are built in the order they stand: the engine, then the run in it, then the manual clock
// taken from the engine's clock module. Every test therefore starts on Monday 2 March 2026 at
// 15:30 with a new run.
class GameClockTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine);
    // 2026-03-02 is a Monday.
    engine::ManualClock& clock =
        engine.Module<engine::ClockModule>().UseManualClock(DateTime(2026, 3, 2, 15, 30, 0));

    void At(DateTime now) { clock.Set(now); }
    void Turn(TimeSpan span) { clock.Advance(span); }
    // Reads the saved end date as raw ticks, past DateLifeCycle, so that a test can tell what was
    // stored from what the object reports.
    int64_t Saved(const std::string& id) { return UserAPI::GetLifeCycle().dateCycle[id]; }
};

TEST_F(GameClockTest, EachKindOfPeriodEndsWhereItsRuleSays) {
    struct Case {
        const char* what;
        DateTime now;
        DateLifeCycle::Type type;
        // Above 0 this selects the constructor that takes minutes, and the type of the row is then
        // not used.
        int minutes;
        DateTime end;
    };
    // Weeks end at the midnight that begins Sunday: Monday the 2nd gives the 8th, while Sunday the
    // 8th at 10:00 is already past that midnight and gives the 15th. Weekly instead adds seven
    // full days and keeps the time of day, as the 1440 minutes of the last row do: 15:30:20 stays
    // 15:30:20 a day later.
    const Case cases[] = {
        {"a day at 23:59 ends a minute later", DateTime(2026, 3, 2, 23, 59, 0),
         DateLifeCycle::Type::Day, 0, DateTime(2026, 3, 3)},
        {"every week from Sunday 10:00 ends next Sunday", DateTime(2026, 3, 8, 10, 0, 0),
         DateLifeCycle::Type::EveryWeek, 0, DateTime(2026, 3, 15)},
        {"every week from Monday ends on Sunday", DateTime(2026, 3, 2, 15, 30, 0),
         DateLifeCycle::Type::EveryWeek, 0, DateTime(2026, 3, 8)},
        {"seven days from Monday 15:30", DateTime(2026, 3, 2, 15, 30, 0),
         DateLifeCycle::Type::Weekly, 0, DateTime(2026, 3, 9, 15, 30, 0)},
        {"two days end at the second midnight", DateTime(2026, 3, 2, 15, 30, 0),
         DateLifeCycle::Type::TwoDay, 0, DateTime(2026, 3, 4)},
        {"minutes are not truncated", DateTime(2026, 3, 2, 15, 30, 20), DateLifeCycle::Type::Day,
         1440, DateTime(2026, 3, 3, 15, 30, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        At(c.now);
        // An id of its own for each row, since a period with a saved end date would take that over
        // instead of working out a new one.
        auto id = std::string("period/") + c.what;
        auto period =
            c.minutes > 0 ? DateLifeCycle(c.minutes, id, true) : DateLifeCycle(c.type, id);
        EXPECT_EQ(period.EndDate(), c.end);
        EXPECT_EQ(Saved(id), c.end.Ticks()) << "the end date is kept in the save record";
    }
}

TEST_F(GameClockTest, NewPeriodsRunTheirFirstActionAndMinutePeriodsMayStartExpired) {
    int firstRuns = 0;
    UserAPI::GetLifeCycle().dateCycle["zeroed"] = 0;
    DateLifeCycle zeroed(DateLifeCycle::Type::Day, "zeroed", [&] { ++firstRuns; });
    EXPECT_EQ(firstRuns, 1) << "an entry of 0 counts as new";
    EXPECT_FALSE(zeroed.CheckExpired());
    // The same id again: the first object has already stored its end date, so this one finds it
    // and leaves the action alone.
    DateLifeCycle again(DateLifeCycle::Type::Day, "zeroed", [&] { ++firstRuns; });
    EXPECT_EQ(firstRuns, 1) << "a saved end date is no first time";

    // False as the last argument leaves the end date unwritten. It reads as 0 ticks, which lies
    // before any present time, so the period counts as expired.
    DateLifeCycle unset(30, "sale", false);
    EXPECT_TRUE(unset.CheckExpired()) << "no end date written: expired at once";
    EXPECT_EQ(unset.EndDate().Ticks(), 0);
}

TEST_F(GameClockTest, ADailyResetRunsOnceAfterTheDayChangesHoweverLongAgo) {
    // Made on Monday at 15:30, so it ends on Tuesday at 00:00.
    DateLifeCycle daily(DateLifeCycle::Type::Day, "daily_quest");
    EXPECT_FALSE(daily.CheckExpired());
    EXPECT_FALSE(daily.HasDayChanged());
    Turn(TimeSpan(8, 0, 0)); // Monday 23:30
    EXPECT_FALSE(daily.HasDayChanged());
    Turn(TimeSpan(1, 0, 0)); // Tuesday 00:30
    EXPECT_TRUE(daily.HasDayChanged()) << "the first day after, not the second";

    // From Tuesday 00:30 this leads to Friday 6 March, 02:30.
    Turn(TimeSpan(3, 2, 0, 0)); // three days later
    EXPECT_TRUE(daily.CheckExpired());
    EXPECT_TRUE(daily.HasDayChanged());
    int resets = 0;
    // Asks five times at one and the same moment. The first answer leads to RefreshEndDate, which
    // works from the present and not from the old end date, so the missed days do not bring a
    // reset each: the new end is Saturday the 7th at midnight.
    for (int second = 0; second < 5; ++second) {
        if (daily.CheckExpired()) {
            ++resets;
            daily.RefreshEndDate();
        }
    }
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(daily.EndDate(), DateTime(2026, 3, 7));

    DateLifeCycle weekly(DateLifeCycle::Type::EveryWeek, "weekly");
    // Thirty days pass well beyond the end of the week, yet HasDayChanged stays false for this
    // type; callers must ask CheckExpired instead.
    Turn(TimeSpan(30, 0, 0, 0));
    EXPECT_FALSE(weekly.HasDayChanged()) << "only day periods tell a day change";
}

TEST_F(GameClockTest, AClockTurnedBackNeverRunsAResetTwice) {
    DateLifeCycle daily(DateLifeCycle::Type::Day, "daily_roulette");
    Turn(TimeSpan(1, 0, 0, 0)); // Tuesday: the reset runs
    ASSERT_TRUE(daily.CheckExpired());
    daily.RefreshEndDate();
    // Wednesday 4 March at 00:00. This date has to survive every turn back below.
    auto tuesdayEnd = daily.EndDate();

    int resets = 0;
    for (auto back : {TimeSpan(-1, 0, 0, 0), TimeSpan(-3, 0, 0, 0), TimeSpan(-7, 0, 0, 0)}) {
        // Back to the real Tuesday before each turn, so the three distances do not add up.
        At(DateTime(2026, 3, 3, 15, 30, 0));
        Turn(back);
        // The player waits through the old days until the real Tuesday comes back.
        for (int hour = 0; hour < -back.TotalHours(); ++hour) {
            Turn(TimeSpan(1, 0, 0));
            if (daily.CheckExpired() || daily.HasDayChanged()) {
                ++resets;
                daily.RefreshEndDate();
            }
        }
        EXPECT_EQ(daily.EndDate(), tuesdayEnd);
    }
    EXPECT_EQ(resets, 0);
}

TEST_F(GameClockTest, AnEndDateFromAClockFarInTheFutureIsMovedToTheNextEndAndLogged) {
    // The period is made while the clock stands five years ahead, which saves an end date in 2031.
    At(DateTime(2031, 3, 2, 12, 0, 0));
    DateLifeCycle daily(DateLifeCycle::Type::Day, "daily_bonus_track");
    ASSERT_EQ(daily.EndDate(), DateTime(2031, 3, 3));

    // Captures from before the clock goes back, so that the message about the moved end date is
    // caught.
    engine::LogCapture log;
    At(DateTime(2026, 3, 2, 12, 0, 0));
    // Unlike the few days in the test above, a distance of five years is not waited out: the end
    // moves to the coming midnight, in the save record too. The answer is still false, so moving
    // the date does not count as a reset.
    EXPECT_FALSE(daily.CheckExpired());
    EXPECT_EQ(daily.EndDate(), DateTime(2026, 3, 3)) << "not five years of waiting";
    EXPECT_EQ(Saved("daily_bonus_track"), DateTime(2026, 3, 3).Ticks());
    EXPECT_TRUE(log.Contains("daily_bonus_track: the end date"));

    // A clock at the calendar's end does not break the period.
    At(DateTime(9999, 12, 31, 12, 0, 0));
    // The next midnight would lie past the last date a DateTime can hold, so the end stops at
    // MaxValue.
    daily.RefreshEndDate();
    EXPECT_EQ(daily.EndDate(), DateTime::MaxValue());
}

TEST_F(GameClockTest, TheDeveloperOffsetMovesPeriodsButNotTheLoginDay) {
    game::LoginData login;
    login.InitializeLoginDay();
    DateLifeCycle daily(DateLifeCycle::Type::Day, "daily_check_in");
    ASSERT_EQ(UserAPI::GetContentsData().LoginDay, 1);

    // The offset is added to the device time. A day ahead passes the period's end on 3 March at
    // 00:00, while the login day goes by the device clock and stays at 1.
    game::TimeProvider::SetOffset(TimeSpan(1, 0, 0, 0));
    EXPECT_EQ(game::TimeProvider::Now(), DateTime(2026, 3, 3, 15, 30, 0));
    EXPECT_TRUE(daily.CheckExpired());
    login.UpdateLoginDay();
    EXPECT_EQ(UserAPI::GetContentsData().LoginDay, 1);
    game::TimeProvider::Reset();
    EXPECT_EQ(game::TimeProvider::GetOffset(), TimeSpan::Zero());
}

TEST_F(GameClockTest, LoginDaysCountEachDayOnceAndAGapAsOne) {
    // Days 2, 3, 4 and 7 of March: the jump from offset 2 to 5 adds one login day, not three.
    const int dayOffsets[] = {0, 1, 2, 5};
    const int expected[] = {1, 2, 3, 4};
    for (size_t i = 0; i < std::size(dayOffsets); ++i) {
        At(DateTime(2026, 3, 2, 9, 0, 0) + TimeSpan(dayOffsets[i], 0, 0, 0));
        // A new object each time, so the count can go on only from what the run's data holds.
        game::LoginData login; // a new launch
        login.InitializeLoginDay();
        login.InitializeLoginDay(); // a second start on the same day
        EXPECT_EQ(UserAPI::GetContentsData().LoginDay, expected[i]) << "day " << dayOffsets[i];
    }
    // The clock turned back counts nothing.
    At(DateTime(2026, 3, 1, 9, 0, 0));
    // 1 March lies before the last counted day, so the count stays at 4.
    game::LoginData back;
    back.InitializeLoginDay();
    EXPECT_EQ(UserAPI::GetContentsData().LoginDay, 4);
}

TEST_F(GameClockTest, TheRunTimerCountsPlayTimeAcrossPausesButNeverBackwards) {
    // An hour from earlier sessions, to which the timer adds its own time.
    UserAPI::GetLifeCycle().runtime = 3600;
    game::GameRunTimer timer;
    Turn(TimeSpan(0, 2, 5));
    // 3600 + 125 seconds. The minute and hour formats give the whole time in one unit, rounded
    // down: 3725 / 60 is 62 and 3725 / 3600 is 1.
    EXPECT_EQ(timer.GetCurrentRuntime(), 3725);
    EXPECT_EQ(timer.GetFormattedTime(game::TimeFormat::Default), "01h : 02m : 05s");
    EXPECT_EQ(timer.GetFormattedTime(game::TimeFormat::Minutes), "62");
    EXPECT_EQ(timer.GetFormattedTime(game::TimeFormat::Hours), "1");
    EXPECT_EQ(timer.GetFormattedTime(game::TimeFormat::Seconds), "3725");

    timer.PauseTimer();
    // Pausing writes the total back to the record. The next stretch builds on it: 3725 + 75 =
    // 3800, without the five hours in between.
    EXPECT_EQ(UserAPI::GetLifeCycle().runtime, 3725);
    Turn(TimeSpan(5, 0, 0)); // away: not play time
    timer.ResumeTimer();
    Turn(TimeSpan(0, 0, 75));
    timer.PauseTimer();
    EXPECT_EQ(UserAPI::GetLifeCycle().runtime, 3800) << "play after coming back counts too";

    timer.ResumeTimer();
    // The stretch since ResumeTimer now measures minus two days. It counts as nothing instead of
    // being taken off the total.
    Turn(TimeSpan(-2, 0, 0, 0));
    timer.PauseTimer();
    EXPECT_EQ(UserAPI::GetLifeCycle().runtime, 3800) << "a clock turned back takes no time away";
}

} // namespace
