// A season event played through the real binary's line scripts, with the script's clock moved
// into the spring season: the event button opens the event board, the generator throws the
// stocked items, a merge raises two of them, a double tap delivers one; the next start shows
// the same board, stock and missions, and a start after the season's end finds it closed. In
// winter the event's page leads to the parade, claimed in order, and the dump reports it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/time/DateTime.h"
#include "engine/time/DeviceClock.h"
#include "game/data/UserAPI.h"
#include "game/root/GameEntry.h"
#include "game/unlocks/GameUnlockContents.h"
#include "tests/app/ScriptedGame.h"

namespace {

class SeasonEventScript : public app_test::ScriptedGame {
protected:
    // A player of level 4 with six spring items in stock.
    void Prepare() {
        engine::Engine engine{engine::EngineOptions{
            .dataDir = dir / "data", .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 7}};
        game::GameEntry::MakeRun(engine);
        game::UserAPI::LoadAllData();
        game::UserAPI::GetLevelData().Level = 4;
        // The features of those levels were announced before: no spotlight covers the board.
        game::GameUnlockContents::FinishTutorial("inven");
        game::GameUnlockContents::FinishTutorial("daily_bonus_track");
        game::UserAPI::GetBoardData().eventBoardSpawnItems["Sakura"] = {{7001, 1, 6}};
        game::UserAPI::SaveAllData(false);
        engine.Shutdown();
    }

    const engine::DateTime spring{2027, 3, 20, 12, 0, 0};
};

TEST_F(SeasonEventScript, TheSpringBoardIsPlayedKeptOverARestartAndClosedAfterTheSeason) {
    ASSERT_TRUE(PlayAt(spring, "", "fresh").is_object());
    Prepare();

    auto played = PlayAt(spring,
                         "expect //btnEvent active\ntap //btnEvent\nwait 1\n"
                         "tap //eventPage/Panel/cell_Board\nwait 1\n"
                         "tap //btnGenerator\nframes 10\ntap //btnGenerator\nframes 10\n"
                         "tap //btnGenerator\nframes 10\ntap //btnGenerator\nwait 1.5\n"
                         "drag //event_1_0 //event_0_0\nwait 1\n"
                         "drag //event_3_0 //event_2_0\nwait 1\n"
                         "tap //event_0_0\nwait 0.6\ntap //event_0_0\nframes 5\n"
                         "tap //event_0_0\nwait 1\n",
                         "played");
    ASSERT_TRUE(played.is_object());
    auto season = played["season"];
    EXPECT_EQ(season["active"], "Sakura");
    EXPECT_EQ(season["open"], true);
    EXPECT_EQ(season["stock"], nlohmann::json({{"1", 2}}));
    EXPECT_EQ(season["missions"][0]["progress"], 1);
    EXPECT_EQ(season["board"]["2,0"], "7001_2");
    EXPECT_TRUE(season["board"]["0,0"].is_null()) << "the delivered item left the board";

    auto again = PlayAt(spring + engine::TimeSpan(0, 2, 0, 0), "", "again");
    EXPECT_EQ(again["season"]["board"], season["board"]);
    EXPECT_EQ(again["season"]["stock"], season["stock"]);
    EXPECT_EQ(again["season"]["missions"], season["missions"]);

    auto after =
        PlayAt(engine::DateTime(2027, 4, 19, 9, 0, 0), "expect //btnEvent inactive\n", "after");
    EXPECT_TRUE(after["season"]["active"].is_null());
    EXPECT_EQ(after["season"]["open"], false);
}

TEST_F(SeasonEventScript, TheWinterPageLeadsToTheParadeAndTheDumpShowsItAndTheRoulette) {
    const engine::DateTime winter{2026, 12, 28, 10, 0, 0};
    ASSERT_TRUE(PlayAt(winter, "", "fresh").is_object());
    Prepare();
    auto played = PlayAt(winter,
                         "expect //seasonEventCell active\ntap //btnEvent\nwait 1\n"
                         "tap //eventPage/Panel/cell_Parade\nwait 1\n"
                         "tap //seasonEventParade/Panel/scrollRect/cellRoot/cell_1/purchaseBtn\n"
                         "wait 1\n"
                         "tap //seasonEventParade/Panel/scrollRect/cellRoot/cell_0/purchaseBtn\n"
                         "wait 1\n",
                         "parade");
    ASSERT_TRUE(played.is_object());
    EXPECT_EQ(played["season"]["active"], "Christmas");
    EXPECT_EQ(played["season"]["parade"]["nextCell"], 1) << "claimed in order only";
    EXPECT_EQ(played["roulette"]["spinsToday"], 0);
    EXPECT_EQ(played["roulette"]["nextPrice"], 0);
}

} // namespace
