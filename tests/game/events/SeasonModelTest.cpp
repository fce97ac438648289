// The season event's models without a window: the calendar's windows, winner, countdowns,
// finished flag and closed mark; the stock's order and its older stored form; the mission
// ladder's deliveries, payments and the grand prize, across a restart and a new edition.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/TempDir.h"
#include "engine/time/ClockModule.h"
#include "engine/time/DateTime.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/tables/GameTables.h"
#include "game/events/EventBoardItemDisplay.h"
#include "game/events/EventMission.h"
#include "game/events/EventScheduleManager.h"
#include "game/root/GameEntry.h"
#include "tests/game/TestWallet.h"

namespace {

using engine::DateTime;
using game::ContentsType;
using game::EventScheduleManager;
using game::UserAPI;

// Runs the season models against the source assets, with the clock held at noon on 20 March 2027.
// The calendar tests hand their own times to the manager, while the stock and ladder tests check
// what survives by building a second object over the same player record.
class SeasonModelTest : public ::testing::Test {
protected:
    engine::Engine engine{
        engine::EngineOptions{.assetsDir = engine::Engine::SourceAssetsDir(), .seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine);
    engine::ManualClock& clock =
        engine.Module<engine::ClockModule>().UseManualClock(DateTime(2027, 3, 20, 12, 0, 0));

    // A small calendar with two kinds of row: type 0 is keyed by contentsKey and type 1, the
    // passes, by passTypeKey. The order of the rows matters. WhiteDay starts a day before Sakura
    // but stands after it, so a rule that picked the later start instead of the later row would
    // give a different winner.
    static game::EventScheduleData Calendar() {
        game::EventScheduleData table;
        table.AddItem({.type = 0,
                       .contentsKey = ContentsType::Christmas,
                       .startDate = {2026, 12, 1},
                       .closeDate = {2027, 1, 10}});
        table.AddItem({.type = 0,
                       .contentsKey = ContentsType::Sakura,
                       .startDate = {2027, 3, 15},
                       .closeDate = {2027, 3, 25}});
        table.AddItem({.type = 0,
                       .contentsKey = ContentsType::WhiteDay,
                       .startDate = {2027, 3, 14},
                       .closeDate = {2027, 3, 20}});
        // This pass closes two years before it starts. The countdown test relies on such a row
        // being left out of the listing.
        table.AddItem({.type = 1,
                       .passTypeKey = game::SeasonPassType::Christmas,
                       .startDate = {2027, 3, 1},
                       .closeDate = {2025, 3, 31}});
        table.AddItem({.type = 1,
                       .passTypeKey = game::SeasonPassType::NewYear,
                       .startDate = {2027, 3, 1},
                       .closeDate = {2027, 3, 31}});
        return table;
    }
};

TEST_F(SeasonModelTest, TheCalendarOpensEachSeasonForItsDaysAndTheLaterRowWins) {
    auto table = Calendar();
    struct Case {
        DateTime now;
        ContentsType active;
    };
    const Case cases[] = {
        {DateTime(2026, 11, 30, 23, 59, 59), ContentsType::None},
        {DateTime(2026, 12, 1, 0, 0, 0), ContentsType::Christmas},
        {DateTime(2027, 1, 10, 23, 59, 58), ContentsType::Christmas},
        // The close second itself already counts as closed.
        {DateTime(2027, 1, 10, 23, 59, 59), ContentsType::None},
        // Two open rows: the later one in the table is the active season.
        {DateTime(2027, 3, 16, 9, 0, 0), ContentsType::WhiteDay},
        {DateTime(2027, 3, 21, 9, 0, 0), ContentsType::Sakura},
    };
    for (const auto& c : cases) {
        // The active season is worked out for the time given here, so each case needs its own
        // manager. On 16 March both Sakura (15 to 25) and WhiteDay (14 to 20) are open and
        // WhiteDay wins; on 21 March WhiteDay is over and Sakura takes its place.
        EventScheduleManager calendar(table, c.now);
        EXPECT_EQ(calendar.GetActiveEventType(), c.active) << c.now.ToString();
        // These rows lie just outside the Christmas window, one second before it opens and on its
        // closing second, so asking for Christmas by name must fail as well.
        if (c.active == ContentsType::None) {
            EXPECT_FALSE(calendar.SeasonEventChance(ContentsType::Christmas, c.now));
        }
    }
}

TEST_F(SeasonModelTest, CountdownsAndThePassPrefixFollowTheCloseTime) {
    auto table = Calendar();
    EventScheduleManager calendar(table, DateTime(2027, 3, 20, 12, 0, 0));
    // A close date counts to the last second of its day, so the row's 25 March becomes 23:59:59.
    const DateTime close(2027, 3, 25, 23, 59, 59);
    EXPECT_EQ(calendar.GetCloseTime(ContentsType::Sakura), close);
    // TimeSpan takes days, hours, minutes and seconds. With 25 hours left the text shows days,
    // hours and minutes, "1D 01:00"; below one day it changes to hours, minutes and seconds.
    EXPECT_EQ(calendar.GetLeftTime(ContentsType::Sakura, close - engine::TimeSpan(0, 25, 0, 0)),
              "1D 01:00");
    EXPECT_EQ(calendar.GetLeftTime(ContentsType::Sakura, close - engine::TimeSpan(0, 5, 3, 9)),
              "05:03:09");
    EXPECT_EQ(calendar.GetLeftTime(ContentsType::Sakura, close), "00:00:00");
    // The pass countdown is formatted apart from the season one: the same 5 hours, 3 minutes and 9
    // seconds come out as "5:03:09", with no leading zero on the hour. The last argument is the
    // text returned when there is no time to show.
    EXPECT_EQ(calendar.GetLeftTime(game::SeasonPassType::NewYear,
                                   DateTime(2027, 3, 31, 23, 59, 59) - engine::TimeSpan(0, 5, 3, 9),
                                   "over"),
              "5:03:09");
    EXPECT_EQ(calendar.GetLeftTime(game::SeasonPassType::Christmas, DateTime(2027, 3, 20), "over"),
              "over")
        << "a malformed pass row is not listed";
    // The prefix is the close date as two-digit year, month and day, so 31 March 2027 gives
    // "270331". A pass with another close date gets another prefix.
    EXPECT_EQ(calendar.GetVisitedPrefix(game::SeasonPassType::NewYear), "270331");
    // Midnight at the start of the close date still lies inside the window, since the pass runs to
    // the end of that day.
    EXPECT_TRUE(calendar.PassChance(game::SeasonPassType::NewYear, DateTime(2027, 3, 31)));
}

TEST_F(SeasonModelTest, AFinishedOrClosedSeasonStaysClosedWhenTheClockIsTurnedBack) {
    UserAPI::LoadAllData();
    auto table = Calendar();
    const DateTime inside(2027, 3, 21, 9, 0, 0);
    {
        EventScheduleManager calendar(table, inside);
        EXPECT_TRUE(calendar.SeasonEventChance(ContentsType::Sakura, inside));
        // Finishing a season ends its chance but does not remove it as the active season: the two
        // questions have separate answers. The flag is stored under the season's name and close
        // time, so an edition with another close date would not find it.
        calendar.SetPurchase(ContentsType::Sakura);
        EXPECT_FALSE(calendar.SeasonEventChance(ContentsType::Sakura, inside));
        EXPECT_EQ(calendar.GetActiveEventType(), ContentsType::Sakura);
        // The flag's key does not depend on the device's language or region.
        EXPECT_EQ(UserAPI::GetLogData("Purchased_Sakura_2027-03-25 23:59:59", 0), 1);
    }
    // Removes the finished flag set above. Otherwise the checks below would pass because of that
    // flag and prove nothing about the closed mark.
    UserAPI::GetAllData().Log.log.clear();
    {
        EventScheduleManager calendar(table, inside);
        const DateTime after(2027, 3, 26, 0, 0, 0);
        // Inside the window the call reports false and leaves the season open. Once the close time
        // has passed it reports true and records the closing, and from then on that mark outweighs
        // whatever time is passed in.
        EXPECT_FALSE(calendar.MarkClosedIfOver(ContentsType::Sakura, inside));
        EXPECT_TRUE(calendar.MarkClosedIfOver(ContentsType::Sakura, after));
        EXPECT_EQ(calendar.GetLeftTime(ContentsType::Sakura, after), "00:00:00");
        EXPECT_FALSE(calendar.SeasonEventChance(ContentsType::Sakura, inside))
            << "the clock turned back into the season";
    }
    // A manager that never saw the closing must still refuse, so the mark has to live in the
    // player's data and not in the object.
    EventScheduleManager nextStart(table, inside);
    EXPECT_FALSE(nextStart.SeasonEventChance(ContentsType::Sakura, inside))
        << "a start with the clock turned back";
}

TEST_F(SeasonModelTest, TheStockThrowsItsLastLevelFirstAndKeepsItsOrderAcrossARestart) {
    UserAPI::LoadAllData();
    const int32_t group = static_cast<int32_t>(ContentsType::Sakura);
    {
        game::EventBoardItemDisplay stock(group);
        stock.InitializeDisplay();
        // Three of level 2, then five and two more of level 1, make the total of 10. The nine of
        // the foreign group are not counted.
        stock.SetEventItem(group, 2, 3);
        stock.SetEventItem(group, 1, 5);
        stock.SetEventItem(group + 1, 1, 9); // another event's item
        stock.SetEventItem(group, 1, 2);
        EXPECT_EQ(stock.Total(), 10);
        // GetEventItem only looks at the next item and ConsumeItem takes it away. Level 1 was
        // added last, so its 5 + 2 = 7 items go first; after them level 2 comes up and one of its
        // three is taken.
        for (int i = 0; i < 7; ++i) {
            ASSERT_EQ(stock.GetEventItem()->Value, 1) << i;
            stock.ConsumeItem();
        }
        EXPECT_EQ(stock.GetEventItem()->Value, 2);
        stock.ConsumeItem();
    }
    // No save call stands between the two objects, so the changes must have reached the shared
    // record as they were made. One entry is left, level 2 with two of its three items; the
    // emptied level 1 must not come back.
    game::EventBoardItemDisplay reloaded(group);
    reloaded.InitializeDisplay();
    ASSERT_EQ(reloaded.EventItems().size(), 1u);
    EXPECT_EQ(reloaded.EventItems()[0].second, 2);
    EXPECT_EQ(reloaded.GetEventItem()->Value, 2);
}

TEST_F(SeasonModelTest, AnOlderStoredStockMovesIntoTheRecordOnceAndABrokenOneWaits) {
    UserAPI::LoadAllData();
    // The older form is JSON text stored under the theme's name. Group 7018 is the Christmas
    // group, and the quantity of 4 is the total expected after the move.
    engine::PlayerPrefs::SetString("Christmas",
                                   R"({"Items": [{"Group": 7018, "Value": 1, "Quantity": 4}]})");
    engine::PlayerPrefs::SetString("Sakura", "{broken");
    game::EventBoardItemDisplay christmas(static_cast<int32_t>(ContentsType::Christmas));
    christmas.InitializeDisplay();
    EXPECT_EQ(christmas.Total(), 4);
    // The old key has to go once its items are in the record. If it stayed, a later start could
    // bring the same four items in again.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Christmas"));
    EXPECT_EQ(UserAPI::GetBoardData().eventBoardSpawnItems["Christmas"].size(), 1u);
    game::EventBoardItemDisplay sakura(static_cast<int32_t>(ContentsType::Sakura));
    sakura.InitializeDisplay();
    // Text that cannot be parsed yields an empty stock and keeps its key, so the failed move
    // destroys nothing.
    EXPECT_EQ(sakura.Total(), 0);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("Sakura")) << "kept for the next start";
}

// A ladder of three missions for level 2 (x2), level 3 (x1) and level 4 (x1).
game::EventTypeDataSO Ladder() {
    game::EventTypeDataSO settings;
    settings.ContentsType = ContentsType::Sakura;
    // The number of finished missions is stored under this key, as the delivery test reads it back
    // from eventMissionProgress.
    settings.CompleteKey = "Sakura_Done";
    settings.InitSeasonEventKey = "Sakura_Board";
    // An item is written as group and level, so "7001_2" is a level 2 item of group 7001. The last
    // number is how many must be delivered.
    settings.missionProperties = {{1, game::ItemType::BoardItem, "7001_2", 2},
                                  {2, game::ItemType::BoardItem, "7001_3", 1},
                                  {3, game::ItemType::BoardItem, "7001_4", 1}};
    // The rewards match the missions by their first number. The amounts 5, 7, 11 and 100 add up
    // differently in every combination, so a balance shows exactly which ones were paid.
    settings.rewardProperties = {{1, game::ItemType::Dia, "", 5},
                                 {2, game::ItemType::Dia, "", 7},
                                 {3, game::ItemType::Dia, "", 11}};
    settings.totalReward = {0, game::ItemType::Dia, "", 100};
    return settings;
}

// Follows the diamonds through three ladders over one record: 5 and 7 from the first make 12, then
// 11 and the grand prize of 100 from the second make 123, and the third can pay no more of the
// grand prize.
TEST_F(SeasonModelTest, DeliveriesPayEachMissionOnceAndTheGrandPrizeOnceEvenAfterARestart) {
    UserAPI::LoadAllData();
    game_test::MakeWallet({{1, 10}, {2, 20}});
    auto settings = Ladder();
    auto dia = [] { return UserAPI::GetAssetData().Dia; };
    int64_t start = dia();
    {
        game::EventMission ladder(settings);
        ladder.CreateMission();
        EXPECT_TRUE(ladder.CanCompleteMission(2));
        // GetValue tells whether items of a level may still merge. Level 1 may, since merging
        // leads to the level 2 asked for; merging level 2 would use up the very items the mission
        // needs.
        EXPECT_TRUE(ladder.GetValue(1));
        EXPECT_FALSE(ladder.GetValue(2)) << "items stop merging at the asked level";
        // Deliver returns the index of the mission that took the item, or -1 if none did. No
        // mission asks for level 5.
        EXPECT_EQ(ladder.Deliver(5), -1) << "no open mission of that level takes it";
        // The first mission needs two items. One delivery leaves it as the current mission; the
        // second finishes it, pays 5 and moves on to index 1, with no separate call to collect.
        EXPECT_EQ(ladder.Deliver(2), 0);
        EXPECT_EQ(ladder.LastMissionIndex(), 0);
        EXPECT_EQ(ladder.Deliver(2), 0);
        // Paid and advanced at once: a run that ends now keeps both.
        EXPECT_EQ(ladder.LastMissionIndex(), 1);
        EXPECT_EQ(UserAPI::GetContentsData().eventMissionProgress["Sakura_Done"], 1);
        EXPECT_TRUE(ladder.IsRewardReceived(0));
        EXPECT_EQ(dia(), start + 5);
        EXPECT_EQ(ladder.Deliver(2), -1) << "a done mission takes no more";
        EXPECT_EQ(ladder.Deliver(3), 1);
    }
    {
        // Built from the same settings with nothing handed over, so index 2 and the kept progress
        // can only come from the stored record.
        game::EventMission restarted(settings);
        restarted.CreateMission();
        EXPECT_EQ(restarted.LastMissionIndex(), 2);
        EXPECT_EQ(restarted.Cells()[0].progress, 2) << "a paid mission keeps its progress";
        // Checks for rewards after the restart. Both finished missions were paid on delivery, so
        // the balance has to stay at start + 12.
        restarted.GetRewardCheck();
        EXPECT_EQ(dia(), start + 12) << "no mission is paid twice";
        EXPECT_FALSE(restarted.CanReceive());
        EXPECT_EQ(restarted.Deliver(4), 2);
        EXPECT_TRUE(restarted.AllCompleted());
        EXPECT_TRUE(restarted.GetValue(7)) << "every level merges once all are done";
        EXPECT_FALSE(restarted.CanCompleteMission(4));
        // The first call pays the 100 and the second is refused without changing the balance: 12 +
        // 11 + 100 = 123.
        EXPECT_TRUE(restarted.ReceiveTotal());
        EXPECT_FALSE(restarted.ReceiveTotal());
        EXPECT_EQ(dia(), start + 123);
    }
    game::EventMission again(settings);
    again.CreateMission();
    EXPECT_FALSE(again.ReceiveTotal()) << "the grand prize is paid once";
    // A new edition: the board's first visit clears the count; done missions then ask again.
    again.ResetKey();
    // Created after the reset so that it starts from the cleared record. The first mission is
    // current again, with no progress and its reward not yet received.
    game::EventMission edition(settings);
    edition.CreateMission();
    EXPECT_EQ(edition.LastMissionIndex(), 0);
    EXPECT_EQ(edition.Cells()[0].progress, 0);
    EXPECT_FALSE(edition.IsRewardReceived(0));
}

TEST_F(SeasonModelTest, ABrokenThemeFileLeavesThatThemeOutAndTheOthersLoad) {
    engine::testing::TempDir dir;
    std::filesystem::create_directories(dir.path / "events");
    // The only items in this folder are levels 1 and 2 of group 7001, which is what mission items
    // are checked against. Each stream is a temporary that closes at the end of its statement, so
    // the files are complete before Load reads them.
    std::ofstream(dir.path / "ItemData.json")
        << R"([{"mergeItemType": 2, "group": 7001, "value": 1, "resource": "b_1"},
               {"mergeItemType": 2, "group": 7001, "value": 2, "resource": "b_2"}])";
    const char* good = R"({"ContentsType": 7001, "CompleteKey": "k", "InitSeasonEventKey": "i",
        "missionProperties": [{"idx": 1, "itemType": 5, "itemValue": "7001_2", "qty": 2}],
        "rewardProperties": [{"idx": 1, "itemType": 3, "itemValue": "", "qty": 5}],
        "totalReward": {"idx": 0, "itemType": 3, "itemValue": "", "qty": 9}})";
    std::ofstream(dir.path / "events" / "Sakura.json") << good;
    // A mission asking for an item that does not exist, a file named after another theme and
    // a file that is no JSON at all.
    std::ofstream(dir.path / "events" / "Christmas.json")
        << R"({"ContentsType": 7018, "CompleteKey": "k", "InitSeasonEventKey": "i",
        "missionProperties": [{"idx": 1, "itemType": 5, "itemValue": "7018_9", "qty": 2}],
        "rewardProperties": [{"idx": 1, "itemType": 3, "itemValue": "", "qty": 5}]})";
    // The same text that loads as Sakura.json, so its content is sound and only the mismatch
    // between the file name and type 7001 can keep it out.
    std::ofstream(dir.path / "events" / "WaterPark.json") << good;
    std::ofstream(dir.path / "events" / "Halloween.json") << "{broken";
    // A separate set of tables, loaded from the temporary folder, so the shared ones from
    // GameTables::Get are not replaced by these broken files.
    game::GameTables tables;
    tables.Load(dir.path);
    ASSERT_EQ(tables.seasonEvents.size(), 1u);
    EXPECT_NE(tables.SeasonEvent(ContentsType::Sakura), nullptr);
    EXPECT_EQ(tables.SeasonEvent(ContentsType::Christmas), nullptr);
}

TEST_F(SeasonModelTest, EveryShippedSeasonHasItsSettingsItemsAndTextsAndIsAlwaysNear) {
    // These are the tables in the source assets, so a change to the shipped calendar or to a theme
    // file can fail this test with no change in code.
    const auto& tables = game::GameTables::Get();
    const auto& rows = tables.eventScheduleData.properties;
    // Only type 0 rows name a season theme; a pass row has no settings to look up.
    for (const auto& row : rows) {
        if (row.type == 0) {
            EXPECT_NE(tables.SeasonEvent(row.contentsKey), nullptr)
                << static_cast<int>(row.contentsKey);
        }
    }
    EXPECT_GE(tables.seasonEvents.size(), 2u);
    for (const auto& settings : tables.seasonEvents) {
        EXPECT_FALSE(settings.missionProperties.empty());
    }
    // From the end of 2026 on for two years, a season is open or opens within four months.
    for (DateTime day(2026, 12, 27); day < DateTime(2028, 12, 27);
         day = day + engine::TimeSpan(7, 0, 0, 0)) {
        // Starts again for each sampled week; one row that fits is enough.
        bool near = false;
        for (const auto& row : rows) {
            if (row.type != 0) {
                continue;
            }
            DateTime start(row.startDate[0], row.startDate[1], row.startDate[2]);
            DateTime close(row.closeDate[0], row.closeDate[1], row.closeDate[2], 23, 59, 59);
            // For a season already running, start minus day is negative and so below 120 days,
            // which lets one comparison cover both open and coming seasons. The test against the
            // close time drops those already over. A start exactly 120 days away does not count.
            near = near || (day < close && start - day < engine::TimeSpan(120, 0, 0, 0));
        }
        EXPECT_TRUE(near) << day.ToString();
    }
}

} // namespace
