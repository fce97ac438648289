// The content managers' operations that the board, the data and the shell rely on.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/DateTime.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/events/EventItemManager.h"
#include "game/events/EventScheduleManager.h"
#include "game/orders/CharacterManager.h"
#include "game/orders/QuestManager.h"
#include "game/passes/EventPassManager.h"
#include "game/passes/SeasonPassManager.h"
#include "game/root/GameEntry.h"

namespace shell_test {
namespace {

using engine::DateTime;

// The run is made from the engine before the constructor body loads the user data, so each test
// starts with both in place and can reach the records through `UserAPI`.
struct ContentManagersTest : ::testing::Test {
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine);
    ContentManagersTest() { game::UserAPI::LoadAllData(); }
};

TEST_F(ContentManagersTest, QuestCountersLiveInTheRecordAndAnnounceEachChange) {
    game::DailyQuestData table;
    game::QuestManager quests(table);
    std::vector<game::GameActionType> daily, season;
    auto a = game::GameEvents::OnUpdateQuest().Subscribe(
        [&daily](game::GameActionType t) { daily.push_back(t); });
    auto b = game::GameEvents::OnUpdateSeasonPassQuest().Subscribe(
        [&season](game::GameActionType t) { season.push_back(t); });
    using game::GameActionType;

    // Despite its name, the daily setter adds to the counter: 3 and then -1 leave 2. The season
    // setter further down replaces the value instead, taking 5 to 1.
    quests.SetDailyQuestProgress(GameActionType::MERGE, 3);
    quests.SetDailyQuestProgress(GameActionType::MERGE, -1);
    EXPECT_EQ(game::UserAPI::GetQuestData().dailyQuestProgress.at(GameActionType::MERGE), 2);
    EXPECT_EQ(daily.size(), 2u);

    // The second argument does not become the counter's value: passing 9 still reads 0. This first
    // read also creates the counter, which counts as a change and is announced.
    EXPECT_EQ(quests.GetSeasonPassQuestProgress(GameActionType::ORDER_COMPLETE, 9), 0)
        << "a missing counter starts at 0";
    quests.AddSeasonPassQuestProgress(GameActionType::ORDER_COMPLETE, 4);
    quests.AddSeasonPassQuestProgress(GameActionType::ORDER_COMPLETE, 1);
    EXPECT_EQ(quests.GetSeasonPassQuestProgress(GameActionType::ORDER_COMPLETE), 5);
    quests.SetSeasonPassQuestProgress(GameActionType::ORDER_COMPLETE, 1);
    EXPECT_EQ(quests.GetSeasonPassQuestProgress(GameActionType::ORDER_COMPLETE), 1);
    // The two later reads find an existing counter and announce nothing, so the total stays at 1 +
    // 2 + 1.
    EXPECT_EQ(season.size(), 4u) << "creation, two additions and the set";
}

TEST_F(ContentManagersTest, TheEventBoxFindsTriggerRowsAndCountsPendingItems) {
    // Rows 1 and 4 share user level 4 so that the lookup has to choose between them, while row 2
    // carries both an order number and an origin group.
    game::EventItemData table;
    table.AddItem({.id = 1, .triggerUserLv = 4});
    table.AddItem({.id = 2, .triggerOrderNum = 6, .triggerOriginGroup = 200});
    table.AddItem({.id = 3, .triggerBuildNum = 2});
    table.AddItem({.id = 4, .triggerUserLv = 4});
    game::EventItemManager box(table);
    EXPECT_EQ(box.GetPropAtUserLv(4)->id, 1) << "the first matching row";
    EXPECT_EQ(box.GetPropAtOrderNum(200, 6)->id, 2);
    // Order number 6 matches row 2 but group 201 does not: both must agree, otherwise the result
    // is null.
    EXPECT_EQ(box.GetPropAtOrderNum(201, 6), nullptr);
    EXPECT_EQ(box.GetPropAtBuildNum(2)->id, 3);
    EXPECT_EQ(box.GetPropAtUserLv(5), nullptr);

    int added = 0;
    auto sub = game::GameEvents::OnAddedEventItem().Subscribe([&added] { ++added; });
    // Each call stores an entry of its own and announces it, even when the id and value repeat, so
    // four calls leave four entries.
    box.AddEventItem(9001, 2);
    box.AddEventItem(9001, 4);
    box.AddEventItem(9001, 4);
    box.AddEventItem(9002, 7);
    EXPECT_EQ(added, 4);
    EXPECT_EQ(game::UserAPI::GetContentsData().EventItems.size(), 4u);
    // The highest value is taken per id: 9001 holds 2, 4 and 4, so the 7 stored under 9002 has no
    // influence. An id with no entries gives 0.
    EXPECT_EQ(box.GetHighestValueOnEventBox(9001), 4);
    EXPECT_EQ(box.GetHighestValueOnEventBox(9003), 0);
    EXPECT_EQ(box.GetHighestValueCount(9001, 4), 2);
}

TEST_F(ContentManagersTest, TheCalendarOpensSeasonPassesFromTheirStartDayToTheEndOfTheCloseDay) {
    game::EventScheduleData table;
    table.AddItem({.type = 1,
                   .passTypeKey = game::SeasonPassType::Christmas,
                   .startDate = {2026, 12, 15},
                   .closeDate = {2026, 12, 31}});
    // Winter's dates cover the whole Christmas period, so if its type were ignored it would be
    // open in the cases below, including on 14 December, when nothing should be.
    table.AddItem({.type = 2,
                   .passTypeKey = game::SeasonPassType::Winter,
                   .startDate = {2026, 12, 1},
                   .closeDate = {2026, 12, 31}});
    // Month 13 is not a date, and this row must never open, though its close date lies after the
    // last case's time.
    table.AddItem({.type = 1,
                   .passTypeKey = game::SeasonPassType::NewYear,
                   .startDate = {2026, 13, 1},
                   .closeDate = {2027, 1, 14}});
    struct Case {
        DateTime now;
        std::optional<game::SeasonPassType> open;
    };
    // The cases sit on either side of each edge: the last second before the start day, its first
    // second, and the last two seconds of the close day.
    const Case cases[] = {
        {DateTime(2026, 12, 14, 23, 59, 59), std::nullopt},
        {DateTime(2026, 12, 15, 0, 0, 0), game::SeasonPassType::Christmas},
        {DateTime(2026, 12, 31, 23, 59, 58), game::SeasonPassType::Christmas},
        // The close second itself already counts as closed.
        {DateTime(2026, 12, 31, 23, 59, 59), std::nullopt},
        {DateTime(2027, 1, 1, 0, 0, 0), std::nullopt},
    };
    for (const auto& c : cases) {
        game::EventScheduleManager calendar(table, c.now);
        const auto* state = calendar.GetCurrentState();
        // A null state means that no pass is open and is turned into an empty optional, so both
        // outcomes compare in one line. The ticks tell which case failed.
        EXPECT_EQ(state ? std::optional(state->type) : std::nullopt, c.open) << c.now.Ticks();
        EXPECT_FALSE(calendar.PassChance(game::SeasonPassType::Winter, c.now))
            << "only season-pass rows count";
    }
    // `PassChance` judges by the time handed to it, not the one the calendar was made with: this
    // calendar is made on the 20th, yet the answer changes between 31 December and 1 January.
    game::EventScheduleManager calendar(table, DateTime(2026, 12, 20));
    EXPECT_TRUE(calendar.PassChance(game::SeasonPassType::Christmas, DateTime(2026, 12, 31)));
    EXPECT_FALSE(calendar.PassChance(game::SeasonPassType::Christmas, DateTime(2027, 1, 1)))
        << "closed once its close time has passed";
}

TEST_F(ContentManagersTest, PortraitsFaceTheAskedWayWhicheverWayTheirArtIsDrawn) {
    game::CharacterData table;
    table.AddItem({.id = 0, .resource = "keeper", .horizontalDirection = 1});
    table.AddItem({.id = 102, .resource = "left_facing", .horizontalDirection = -1});
    game::CharacterManager characters(table);
    EXPECT_EQ(characters.GetProp(0)->resource, "keeper");
    EXPECT_EQ(characters.GetProp(5), nullptr);
    struct Case {
        int32_t id;
        int dir;
        float scaleX;
    };
    // The sign of the result is the asked direction times the direction the art is drawn in, and
    // the size is kept: 102 is drawn to -1, so asking for 1 gives -2 and asking for -1 gives 2. Id
    // 5 has no row and, asked for -1, ends at -2.
    const Case cases[] = {{0, 1, 2}, {0, -1, -2}, {102, 1, -2}, {102, -1, 2}, {5, -1, -2}};
    for (const auto& c : cases) {
        auto* go = engine::GameObject::Create("portrait");
        // Starting from a negative x shows that the old sign does not carry over: id 0 facing 1
        // must end at 2. The y scale of 3 has to come through unchanged.
        go->transform().SetLocalScale({-2, 3, 1});
        characters.ConvertTransformDirection(go->transform(), c.dir, c.id);
        EXPECT_EQ(go->transform().localScale().x, c.scaleX) << c.id << " facing " << c.dir;
        EXPECT_EQ(go->transform().localScale().y, 3);
    }
}

TEST_F(ContentManagersTest, PassesAreReadFromTheirRecords) {
    // A reference into the user's record, so the passes inserted below are what the manager reads.
    // Indexing creates the entry if it is not there yet.
    auto& eventPasses =
        game::UserAPI::GetEventPass().eventPassData[game::EventPassManager::kPassesKey];
    // Both passes are marked as processing, so only the end time, compared with the time asked
    // about, separates them.
    game::EventPass ended{.isProcessing = true, .endTime = DateTime(2026, 12, 1)};
    game::EventPass running{.isProcessing = true, .endTime = DateTime(2026, 12, 30)};
    eventPasses.insert_or_assign(game::EventPassType::EnergyFever, ended);
    eventPasses.insert_or_assign(game::EventPassType::Mileage, running);
    game::EventPassManager events;
    DateTime now(2026, 12, 20);
    EXPECT_FALSE(events.IsActive(game::EventPassType::EnergyFever, now));
    EXPECT_TRUE(events.IsActive(game::EventPassType::Mileage, now));
    // The argument is both input and output: it goes in as the ended pass and comes back as the
    // one still running. When nothing runs any more, the call returns false and resets it to
    // `None`.
    auto type = game::EventPassType::EnergyFever;
    EXPECT_TRUE(events.TryGetActivate(type, now));
    EXPECT_EQ(type, game::EventPassType::Mileage);
    EXPECT_FALSE(events.TryGetActivate(type, DateTime(2027, 1, 1)));
    EXPECT_EQ(type, game::EventPassType::None);

    game::SeasonPassManager seasons;
    EXPECT_FALSE(seasons.GetLastSeasonPass());
    auto& seasonPasses =
        game::UserAPI::GetSeasonPass().seasonPassData[game::SeasonPassManager::kPassesKey];
    // The highest level does not decide: Halloween at 3 loses to Christmas at 1. Winter's default
    // record is passed over as well, although it is inserted last.
    seasonPasses.insert_or_assign(game::SeasonPassType::Halloween,
                                  game::SeasonPass{.currentLevel = 3});
    seasonPasses.insert_or_assign(game::SeasonPassType::Christmas,
                                  game::SeasonPass{.currentLevel = 1});
    seasonPasses.insert_or_assign(game::SeasonPassType::Winter, game::SeasonPass{});
    // The manager takes the records when it is made, as at start-up.
    game::SeasonPassManager loaded;
    auto last = loaded.GetLastSeasonPass();
    // Stops the test on an empty result, since the next line dereferences it.
    ASSERT_TRUE(last);
    EXPECT_EQ(last->first, game::SeasonPassType::Christmas);
}

} // namespace
} // namespace shell_test
