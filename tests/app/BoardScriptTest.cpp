// The board played through the real binary's line scripts, as a player would: the new board,
// a merge, a move and a swap by dragging cells by name, and the same board at the next start.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/app/ScriptedGame.h"

namespace {

class BoardScript : public app_test::ScriptedGame {
protected:
    // Plays the lines after reaching the board. The board's cells as the dump shows them.
    nlohmann::json Play(const std::string& lines, const std::string& name) {
        auto state = PlayState(lines, name);
        return state.is_null() ? state : state["board"]["cells"];
    }
    // The save record the last run left.
    nlohmann::json SavedRecord() {
        engine::Engine store(engine::EngineOptions{.dataDir = dir / "data", .seed = 1});
        return nlohmann::json::parse(engine::PlayerPrefs::GetString("USERDATA"), nullptr, false);
    }
};

TEST_F(BoardScript, MergeMoveAndSwapByDraggingCellsAndTheBoardStaysAfterARestart) {
    auto fresh = Play("", "fresh");
    ASSERT_TRUE(fresh.is_object());
    EXPECT_EQ(fresh["3_6"]["item"], "1_3");
    EXPECT_EQ(fresh["3_6"]["freeze"], true);
    EXPECT_EQ(fresh["3_2"]["lock"], true);
    EXPECT_EQ(fresh["3_2"]["unlockLevel"], 9);

    auto played = Play("drag //3_5 //5_5\nframes 40\n"  // 1_1 onto 1_1: a merge
                       "drag //4_6 //3_5\nframes 40\n"  // onto the emptied cell: a move
                       "drag //2_5 //3_5\nframes 40\n", // 2_1 onto 1_2: a swap
                       "played");
    ASSERT_TRUE(played.is_object());
    EXPECT_EQ(played["5_5"]["item"], "1_2");
    EXPECT_EQ(played["5_6"]["freeze"], true) << "the box beside the merge opened frozen";
    EXPECT_EQ(played["3_5"]["item"], "2_1");
    EXPECT_EQ(played["4_6"]["item"], nullptr);

    auto again = Play("", "again");
    EXPECT_EQ(again, played);
}

TEST_F(BoardScript, TheFirstGeneratorMadeByMergingStartsWithTheFirstBatteryAndKeepsIt) {
    // The new player's two coffee machines of level 1, then the result onto the level 2.
    // Its first-sight popup lists what it makes: both chains, levels 1 and 2.
    auto merged = Play("drag //3_4 //4_4\nframes 40\ndrag //2_4 //4_4\nframes 60\n"
                       "expect //newOriginItem active\nexpect //spawn_1_1 active\n"
                       "expect //spawn_2_2 active\n",
                       "merged");
    ASSERT_TRUE(merged.is_object());
    ASSERT_EQ(merged["4_4"]["item"], "200_3");
    auto battery = [this] {
        auto record = SavedRecord();
        auto id = std::to_string(record["Board"]["onBoardItem"]["4,4"]["originId"].get<int64_t>());
        return std::pair{
            record["Charge"]["Charged"].value(id + "/count", -1),
            record["Quest"]["dailyQuestProgress"].value("ORIGIN_ITEM_CHARGE_BATTERY", 0)};
    };
    EXPECT_EQ(battery(), std::pair(180, 1))
        << "the first battery ever, and the merge's charge counted";

    auto again = Play("", "again");
    EXPECT_EQ(again["4_4"]["item"], "200_3");
    EXPECT_EQ(battery(), std::pair(180, 1));
}

TEST_F(BoardScript, ATopItemOnTheBoardWithoutAMergeIsOfferedItsRewardOnce) {
    ASSERT_TRUE(Play("", "first").is_object());
    // Top items that came without a merge (a throw, the inventory, an earlier version): one
    // of an ordinary chain, one of a chain that never pays a top reward.
    EditRecord([](nlohmann::json& record) {
        auto& cells = record["Board"]["onBoardItem"];
        for (auto [key, group, value] : {std::tuple{"3,5", 1, 10}, {"4,5", 20203, 3}}) {
            auto& cell = cells[key];
            cell["id"] = key;
            cell["group"] = group;
            cell["value"] = value;
            cell["isBox"] = false;
        }
    });
    auto offered = [this](const char* name) {
        auto state = PlayState("", name);
        return state.is_null() ? state : state["orders"]["highLevelRewards"];
    };
    const auto one = nlohmann::json::parse(R"([{"group": 1, "value": 10}])");
    EXPECT_EQ(offered("loaded"), one);
    EXPECT_EQ(offered("again"), one) << "kept until claimed, and not offered twice";
}

TEST_F(BoardScript, ThePlayerBuysTheExpansionRowThroughTheBoardsButtonFromLevelFive) {
    // Players from real play, at level 4 and at level 8.
    LoadSave("level4");
    ASSERT_TRUE(Play("expect //InGameBoardExpand inactive\n", "level4").is_object());

    LoadSave("level8");
    // The one-time page about holding a generator was seen in an earlier session.
    EditRecord(
        [](nlohmann::json& record) { record["Log"]["log"]["finish_tutorial/throttle"] = 1; });
    CompletePurchases();
    auto bought = Play("expect //InGameBoardExpand active\ntap //InGameBoardExpand\nwait 1\n"
                       "expect //boardExpand active\ntap //boardExpand/Panel/btnBuy\nwait 3\n"
                       "expect //InGameBoardExpand inactive\n",
                       "bought");
    ASSERT_TRUE(bought.is_object());
    for (int x = 0; x < 7; ++x) {
        const auto name = std::to_string(x) + "_0";
        EXPECT_EQ(bought[name]["lock"], false) << name;
        EXPECT_EQ(bought[name]["item"], "601_5") << name;
    }
    auto again = Play("expect //InGameBoardExpand inactive\n", "again");
    EXPECT_EQ(again["3_0"], bought["3_0"]) << "the row stays open at the next start";
}

} // namespace
