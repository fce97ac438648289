// The star gift's tour of the second floor, played on the real binary: closing the star gift
// the first time points at the floor's manager, the hire screen's button, the gold, and the
// gold work item's upgrade screen, one tap each; it is offered once.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/app/ScriptedGame.h"

namespace {

class StarTourScript : public app_test::ScriptedGame {
protected:
    // A level-6 player with the first two floors finished, the first one's manager at work,
    // the third floor open, diamonds to hire a manager, and the star gift open.
    void Seed() {
        nlohmann::json log = {{"tutorial/idx", 7}};
        for (const char* seen : {"inven", "daily_bonus_track", "collection", "daily_gift",
                                 "star_gift", "outgame", "throttle", "shop", "pass"}) {
            log[std::string("finish_tutorial/") + seen] = 1;
        }
        auto floor = [](bool done) {
            nlohmann::json decos = nlohmann::json::array();
            for (int idx = 1; idx <= 12; ++idx) {
                decos.push_back({{"Idx", idx}, {"Equipped", done}});
            }
            return nlohmann::json{{"Level", 1}, {"DecoItems", decos}};
        };
        nlohmann::json claimed = nlohmann::json::object();
        for (int reached = 1; reached <= 6; ++reached) {
            claimed[std::to_string(reached)] = true;
        }
        nlohmann::json record = {
            {"Level", {{"Level", 6}, {"Exp", 0}, {"LevelReward", claimed}}},
            {"Asset", {{"Gold", 0}, {"Dia", 900}, {"Energy", 100}}},
            {"Contents",
             {{"UnLockContents",
               {{"OutGame", true}, {"Shop", true}, {"StarGift", true}, {"DailyGift", true}}}}},
            {"Meta",
             {{"BuildProcess", {{"1", floor(true)}, {"2", floor(true)}, {"3", floor(false)}}},
              {"BuildCompleteReward", {{"1", true}, {"2", true}}},
              {"LastLevel", 3},
              {"PurchaseAssistant", {{"1", true}}}}},
            {"Log", {{"log", log}}},
        };
        WriteRecord(record);
    }
};

TEST_F(StarTourScript, ClosingTheStarGiftLeadsOnceThroughTheSecondFloor) {
    Seed();
    const std::string hole = "tap //focus/hitFocus\nwait 1\n";
    auto toured = PlayState( // The day's gift greets the start; the player closes it.
        "tap //dailyGift/Panel/btnClose\nwait 2\n"
        "tap //btnHome\nwait 3\n"
        "tap //btnStarGift\nwait 1\n"
        "tap //starGift/Panel/btnClose\nwait 2\n"
        "expect //focus active\n" +
            hole + "expect //buildCharacterDetail active\n" + hole + hole + hole +
            "wait 1\nexpect //buildWorkItemDetail active\n"
            "expect //focus active\n",
        "toured");
    ASSERT_TRUE(toured.is_object());
    EXPECT_EQ(toured["outgame"]["floors"][1]["manager"], true) << toured["outgame"].dump();

    // The tour is offered once: back on the street after a restart nothing points the way.
    auto again = PlayState("tap //btnHome\nwait 3\nexpect //focus inactive\n", "again");
    EXPECT_TRUE(again.is_object());
}

} // namespace
