// The fixed-order line and a customer's quest played through the real binary's line scripts:
// the line introduces itself once the player is far enough, its cell stands in the order bar
// and the next start shows the same order; a running quest's cell opens its screen, whose
// steps and clear pay once, and the next start remembers it all.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/app/ScriptedGame.h"

namespace {

class OrderLinesScript : public app_test::ScriptedGame {
protected:
    // A player of level 8 past the bag's and the daily bonus's spotlights; `quests` is the
    // save's customer-quest section, and `lineOpen` says the fixed line was introduced.
    void Seed(const nlohmann::json& quests, bool lineOpen = false) {
        nlohmann::json claimed = nlohmann::json::object();
        for (int reached = 1; reached <= 8; ++reached) {
            claimed[std::to_string(reached)] = true;
        }
        nlohmann::json record = {
            {"Level", {{"Level", 8}, {"Exp", 0}, {"LevelReward", claimed}}},
            {"Log",
             {{"log", {{"finish_tutorial/inven", 1}, {"finish_tutorial/daily_bonus_track", 1}}}}},
            {"Quest", {{"customerQuests", quests}}},
        };
        if (lineOpen) {
            record["Contents"] = {{"UnLockContents", {{"FixedOrder", true}}},
                                  {"UniquePopupOpen", {{"FixedOrder", true}}}};
        }
        WriteRecord(record);
    }
    // What a run wrote to its console, for a failure's message.
    std::string Output(const std::string& name) {
        std::ifstream in(dir / (name + ".out"));
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::vector<std::string> Kinds(const nlohmann::json& state) {
        std::vector<std::string> kinds;
        for (const auto& cell : state["orders"]["row"]) {
            kinds.push_back(cell["kind"]);
        }
        return kinds;
    }
};

TEST_F(OrderLinesScript, TheFixedLineOpensOnceItsCellStandsInTheBarAndARestartKeepsTheOrder) {
    Seed(nlohmann::json::object());
    auto opened = PlayState("expect //fixedOrderStart active\n"
                            "wait 3\n"
                            "tap //fixedOrderStart/Panel/confirmBtn\n"
                            "frames 60\n"
                            "expect //fixedOrderCell active\n",
                            "opened");
    ASSERT_TRUE(opened.is_object());
    EXPECT_EQ(opened["fixedOrders"]["unlocked"], true);
    EXPECT_EQ(opened["fixedOrders"]["number"], 1);
    EXPECT_EQ(opened["fixedOrders"]["today"], 0);
    auto offered = opened["fixedOrders"]["offered"];
    ASSERT_TRUE(offered.is_object());
    auto kinds = Kinds(opened);
    auto fixedAt = std::find(kinds.begin(), kinds.end(), "fixedOrder");
    ASSERT_NE(fixedAt, kinds.end());
    EXPECT_EQ(*(fixedAt + 1), "order") << "the fixed order stands before the customers'";

    auto again = PlayState("expect //fixedOrderStart inactive\n"
                           "expect //fixedOrderCell active\n",
                           "again");
    EXPECT_EQ(again["fixedOrders"]["offered"], offered) << "the same order, not a new one";
    EXPECT_EQ(again["fixedOrders"]["number"], 1);
}

TEST_F(OrderLinesScript, AQuestsCellOpensItsStepsWhichPayOnceAndTheClearEndsIt) {
    Seed({{"101",
           {{"characterId", 101},
            {"customerQuestsReceive", nlohmann::json::object()},
            {"customerProgress", 5},
            {"customerOpen", true},
            {"customerEnd", false}}}},
         true);
    // The board opens on its front order: the player swipes the row back to its start, where
    // the quest's cell stands.
    auto played = PlayState("expect //customerQuest_101 active\n"
                            "drag //orderList/bar/scroll //btnSetting\nwait 1\n"
                            "tap //customerQuest_101/btnQuest\n"
                            "frames 60\n"
                            "expect //customerQuest active\n"
                            "expect //customerQuest/Panel/goListPanel active\n"
                            "tap //step_1/btnClaim\n"
                            "frames 5\n"
                            "tap //step_2/btnClaim\n"
                            "frames 5\n"
                            "tap //step_3/btnClaim\n"
                            "frames 5\n"
                            "expect //step_3/goCompleteMark active\n"
                            "tap //customerQuest/Panel/goListPanel/btnReceive\n"
                            "frames 60\n"
                            "expect //customerQuest inactive\n",
                            "cleared");
    ASSERT_TRUE(played.is_object()) << Output("cleared");
    EXPECT_TRUE(played["customerQuests"]["current"].is_null()) << "Nell's quest is done";
    ASSERT_EQ(played["customerQuests"]["records"].size(), 1u);
    EXPECT_EQ(played["customerQuests"]["records"][0]["ended"], true);
    auto kinds = Kinds(played);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "customerQuest"), 0);

    auto again = PlayState("", "again");
    EXPECT_EQ(again["customerQuests"]["records"][0]["ended"], true);
    EXPECT_EQ(Kinds(again), kinds);
}

TEST_F(OrderLinesScript, AQuestItemHandedInFromTheBoardCountsOnceAndLeavesTheBoard) {
    Seed({{"101",
           {{"characterId", 101},
            {"customerQuestsReceive", nlohmann::json::object()},
            {"customerProgress", 0},
            {"customerOpen", true},
            {"customerEnd", false}}}},
         true);
    ASSERT_TRUE(PlayState("", "first").is_object());
    // Two finished stamps on the board, where the new player's first items lay.
    EditRecord([](nlohmann::json& record) {
        for (const char* cell : {"2,5", "2,6"}) {
            auto& item = record["Board"]["onBoardItem"][cell];
            item["group"] = 300;
            item["value"] = 4;
            item["id"] = cell;
        }
    });
    // One by the bottom bar's button, which goes at once; one by a double tap on the item, tapped
    // a third time.
    auto played = PlayState("tap //2_5\nframes 10\n"
                            "tap //btnCustomerQuest\nframes 2\n"
                            "expect //btnCustomerQuest inactive\nframes 60\n"
                            "tap //2_6\nframes 5\ntap //2_6\nframes 2\ntap //2_6\nframes 60\n",
                            "handed");
    ASSERT_TRUE(played.is_object()) << Output("handed");
    EXPECT_EQ(played["customerQuests"]["current"]["items"], 2);
    auto again = PlayState("", "again");
    EXPECT_EQ(again["customerQuests"]["current"]["items"], 2) << "counted once, kept";
    {
        engine::Engine reader(engine::EngineOptions{.dataDir = dir / "data", .seed = 1});
        auto record = nlohmann::json::parse(engine::PlayerPrefs::GetString("USERDATA", "{}"));
        // An empty cell's record has no id.
        EXPECT_EQ(record["Board"]["onBoardItem"]["2,5"]["id"], "") << "the stamps are gone";
        EXPECT_EQ(record["Board"]["onBoardItem"]["2,6"]["id"], "");
    }
}

} // namespace
