// The weekday event pass played through the real binary's line scripts on a Thursday by a
// level-9 player: the start popup on the board starts the Mileage run and the order bar shows
// its cell, whose tap opens the pass; a level bought with diamonds is played in and pays its
// free reward, a pass-line reward waits for the line, the line bought in the sandbox store pays
// it once, all of it is kept over a restart, and a day later the run ends with its end popup.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/DateTime.h"
#include "engine/time/DeviceClock.h"
#include "tests/app/ScriptedGame.h"

namespace {

class EventPassScript : public app_test::ScriptedGame {
protected:
    // A player of this level with diamonds to spend, and a store that completes every purchase.
    // With `everything`, all its features are open and announced.
    void Prepare(int level = 9, bool everything = false) {
        EditRecord([level, everything](nlohmann::json& record) {
            record["Level"]["Level"] = level;
            for (int reached = 1; reached <= level; ++reached) {
                record["Level"]["LevelReward"][std::to_string(reached)] = true;
            }
            record["Log"]["log"]["finish_tutorial/inven"] = 1;
            record["Asset"]["Dia"] = 500;
            if (everything) {
                for (auto& [flag, open] : record["Contents"]["UnLockContents"].items()) {
                    open = true;
                }
                for (const char* key : {"collection", "pass", "power_mode", "outgame", "throttle",
                                        "daily_bonus_track", "daily_gift", "daily_gift2", "shop"}) {
                    record["Log"]["log"][std::string("finish_tutorial/") + key] = 1;
                }
            }
        });
        CompletePurchases();
    }

    // 2026-12-31 is a Thursday, a Mileage day.
    const engine::DateTime thursday{2026, 12, 31, 4, 30, 0};
};

TEST_F(EventPassScript, ARunStartsFromItsPopupPaysItsLevelsAndLineAndEndsADayLater) {
    // The first session three days before, as the player's own.
    ASSERT_TRUE(PlayAt(thursday.AddHours(-72), "", "fresh").is_object());
    Prepare();
    const std::string pass = "//eventPass/Panel/";
    const std::string row1 = pass + "scroll/rows/eventPassRow_1/";
    // The board's arrival popups come one after the other; the pass's start popup among them.
    auto played = PlayAt(thursday,
                         // The day's sale waits behind the spotlight for the street.
                         "tap //focus/hitFocus\nwait 3\n"
                         "expect //eventPassStart_Mileage active\n"
                         "tap //eventPassStart_Mileage/Panel/btnStart\nwait 4\n"
                         "tap //dailyBonusTrack/Panel/btnClose\nwait 3\n"
                         "tap //fixedOrderStart/Panel/confirmBtn\nwait 3\n"
                         "expect //eventPassCell active\n"
                         // The board keeps its front order in view: the player swipes the row
                         // back to its start, where the pass's cell stands.
                         "drag //orderList/bar/scroll //btnSetting\nwait 1\n"
                         "tap //eventPassCell/btnEventPass\nwait 2\n"
                         "tap " +
                             pass +
                             "levelUpButton\nwait 1\n"
                             "expect " +
                             pass +
                             "levelUpGo active\n"
                             "tap " +
                             pass +
                             "levelUpGo\nwait 3\n"
                             "tap " +
                             row1 +
                             "passCell_1\nwait 1\n"
                             "expect //messagePopup active\n"
                             "tap //messagePopup/Panel/btnConfirm\nwait 1\n"
                             "tap " +
                             row1 +
                             "freeCell\nwait 1\n"
                             "tap " +
                             pass +
                             "purchaseBtn\nwait 4\n"
                             "expect " +
                             pass +
                             "purchaseBtn inactive\n"
                             "tap " +
                             row1 +
                             "passCell_1\nwait 2\n"
                             "tap " +
                             row1 +
                             "passCell_1\nwait 2\n"
                             "tap " +
                             pass + "scroll/rows/eventPassRow_2/freeCell\nwait 2\n",
                         "played");
    ASSERT_TRUE(played.is_object());
    EXPECT_EQ(played["eventPass"]["type"], "Mileage");
    EXPECT_EQ(played["eventPass"]["level"], 1);
    const auto claimed = nlohmann::json::array({"Mileage/Free/0/1", "Mileage/Pass/0/1"});
    EXPECT_EQ(played["eventPassRun"]["claimed"], claimed) << "each once; level 2 not reached";
    EXPECT_EQ(played["eventPassRun"]["purchased"], true);
    EXPECT_EQ(played["eventPassRun"]["prevLevel"], 1);
    // Level 1 costs 12 diamonds, its pass-line reward pays 9 and the free one 11 energy.
    EXPECT_EQ(played["wallet"]["Dia"], 500 - 12 + 9);

    auto again = PlayAt(thursday.AddHours(1), "", "again");
    EXPECT_EQ(again["eventPass"]["level"], 1);
    EXPECT_EQ(again["eventPassRun"]["claimed"], claimed);
    EXPECT_EQ(again["eventPassRun"]["purchased"], true);
    EXPECT_EQ(again["eventPassRun"]["cellShown"], true);

    auto ended = PlayAt(thursday.AddHours(25), "expect //eventPassEnd active\n", "ended");
    EXPECT_EQ(ended["eventPass"]["type"], "None");
    EXPECT_EQ(ended["eventPassRun"]["cellShown"], false);
}

TEST_F(EventPassScript, TheBoardsArrivalOffersThePassBeforeThePortalAndNeverBoth) {
    // Late on a Wednesday in May, outside the calendar's seasons; the Mileage day begins
    // while the player is on the street.
    const engine::DateTime wednesday{2027, 5, 19, 23, 40, 0};
    ASSERT_TRUE(PlayAt(wednesday.AddHours(-72), "", "fresh").is_object());
    Prepare(10, true);
    auto played = PlayAt(wednesday,
                         // The day's gift greets the start.
                         "tap //dailyGift/Panel/btnClose\nwait 2\n"
                         "tap //btnHome\nwait 4\n"
                         "tap //onlyOneChance/Panel/btnClose\nwait 2\n"
                         // The arrival offers the star gift.
                         "tap //starGift/Panel/btnClose\nwait 2\n"
                         "clock +1800\n"
                         "tap //btnPlay\nwait 4\n"
                         // The pass is offered, and the portal's scene waits for the next
                         // arrival rather than covering it.
                         "expect //eventPassStart_Mileage active\n"
                         "expect //cutscene inactive\n"
                         "tap //eventPassStart_Mileage/Panel/btnStart\nwait 4\n"
                         "expect //cutscene inactive\n"
                         "tap //btnHome\nwait 4\n"
                         "key back\nwait 2\n"
                         "tap //btnPlay\nwait 4\n"
                         "expect //cutscene active\n"
                         "expect //eventPassStart_Mileage inactive\n",
                         "played");
    ASSERT_TRUE(played.is_object());
    EXPECT_EQ(played["eventPass"]["type"], "Mileage");
}

} // namespace
