// The street played through the real binary's line scripts: a player whose orders earned the
// gold and diamonds goes to the street, buys the first shop's decorations one by one (its
// level on the sign rising), hires its manager, collects a work item, takes the finished
// shop's reward and sees the next shop; the next start shows the same street.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/app/ScriptedGame.h"

namespace {

class StreetScript : public app_test::ScriptedGame {
protected:
    // Plays the lines after reaching the board. The floors as the dump shows them.
    nlohmann::json Play(const std::string& lines, const std::string& name) {
        auto state = PlayState(lines, name);
        return state.is_null() ? state : state["outgame"]["floors"];
    }

    // What a few rounds of orders would have paid, put in the stored record.
    void Earn(int gold, int dia) {
        EditRecord([gold, dia](nlohmann::json& record) {
            record["Asset"]["Gold"] = gold;
            record["Asset"]["Dia"] = dia;
            // The one-time page about holding a generator was seen in an earlier session.
            record["Log"]["log"]["finish_tutorial/throttle"] = 1;
            // The everyday features' spotlights were seen in those rounds.
            for (const char* seen :
                 {"daily_bonus_track", "collection", "daily_gift", "shop", "pass"}) {
                record["Log"]["log"][std::string("finish_tutorial/") + seen] = 1;
            }
            // The market stall's own orders, which open on the board past level 7, were introduced
            // then too.
            record["Contents"]["UnLockContents"]["FixedOrder"] = true;
            record["Contents"]["UniquePopupOpen"]["FixedOrder"] = true;
        });
    }

    // The season events' street popups were seen already, whatever season the day is in.
    void SeenSeasonPopups() {
        engine::Engine store(engine::EngineOptions{.dataDir = dir / "data", .seed = 1});
        for (const char* theme : {"Sakura", "WaterPark", "Christmas"}) {
            for (const char* kind : {"Mini", "Daily", "Parade"}) {
                engine::PlayerPrefs::SetInt(std::string("Game_Popup_Opened_") + theme + kind, 1);
            }
        }
        ASSERT_TRUE(engine::PlayerPrefs::Save());
    }
};

TEST_F(StreetScript, TheFirstShopIsFinishedItsManagerPaysAndTheNextShopStaysOpen) {
    auto fresh = Play("expect //btnHome inactive\n", "fresh");
    ASSERT_EQ(fresh.size(), 1u);
    Earn(1500, 60);

    std::string lines = "tap //btnHome\nwait 2\nexpect //Frame_1/level/txtLevel text \"1\"\n";
    const char* levels[] = {"1", "1", "2", "2", "2", "3", "3", "3", "4", "4", "4", "4"};
    for (int idx = 1; idx <= 12; ++idx) {
        std::string slot = "//Frame_1/deco_" + std::to_string(idx);
        lines += "expect " + slot + "/bubble active\ntap " + slot + "\nwait 2\nexpect " + slot +
                 "/bubble inactive\nexpect //Frame_1/level/txtLevel text \"" + levels[idx - 1] +
                 "\"\n";
        if (idx == 2) {
            // The first level opens the level screen; the player closes it.
            lines += "expect //levelUpReward active\nkey back\nwait 1\n";
        }
    }
    // The hire leaves few diamonds: the last-chance sale opens once, and the player closes it.
    lines += "tap //Frame_1/btnHire\nwait 1\ntap //buildCharacterDetail/Panel/btn\nframes 5\n"
             "expect //onlyOneChance active\nwait 1\ntap //onlyOneChance/Panel/btnClose\nwait 1\n"
             "tap //Frame_1/goldWork/btnGold\nframes 5\n"
             "expect //Frame_1/goldWork/txtTimer active\n"
             // With its manager the floor opens the daily gift: today's is taken.
             "wait 1\ntap //btnDailyGift\nwait 1\n"
             "tap //dailyGift/Panel/rootCell/day_1/btnReceive\nframes 5\nkey back\nwait 1\n"
             "tap //Frame_1/btnReward\nwait 1\ntap //buildCompleteReward/Panel/btnClaim\nwait 2\n"
             "expect //Frame_1/btnReward inactive\n"
             "expect //Frame_2/deco_1/bubble active\n";
    auto played = Play(lines, "played");
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0]["level"], 4);
    EXPECT_EQ(played[0]["manager"], true);
    EXPECT_EQ(played[0]["gold"]["finish"], false) << "collected; the next cycle runs";
    EXPECT_EQ(played[1]["id"], 2);

    SeenSeasonPopups();
    // Back on the board the bag's spotlight shows first; its tap opens the bag.
    auto again = Play("expect //focus active\ntap //focus/hitFocus\nwait 1\nkey back\nwait 1\n"
                      "tap //btnHome\nwait 2\n"
                      "expect //Frame_2/level/txtLevel text \"1\"\n"
                      "expect //Frame_1/level/txtLevel text \"4\"\n"
                      "expect //Frame_1/btnHire inactive\n"
                      "tap //btnPlay\nwait 1\nexpect //btnHome active\n",
                      "again");
    ASSERT_EQ(again.size(), 2u);
    for (const char* key : {"id", "level", "equipped", "manager", "completeReward"}) {
        EXPECT_EQ(again[0][key], played[0][key]) << key;
        EXPECT_EQ(again[1][key], played[1][key]) << key;
    }
}

} // namespace
