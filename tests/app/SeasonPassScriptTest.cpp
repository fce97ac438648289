// The season pass played through the real binary's line scripts during the winter season: the
// start popup on the street leads through the order bar's cell to the pass, the first level's
// free reward is claimed once, the plus tier bought in the sandbox store adds its points and
// opens the premium rewards, and all of it is there again after a restart.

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

class SeasonPassScript : public app_test::ScriptedGame {
protected:
    // A player of level 12 whose features are all open and announced, with a store that
    // completes every purchase.
    void Prepare() {
        EditRecord([](nlohmann::json& record) {
            record["Level"]["Level"] = 12;
            for (auto& [flag, open] : record["Contents"]["UnLockContents"].items()) {
                open = true;
            }
            for (const char* key : {"inven", "collection", "pass", "power_mode", "outgame",
                                    "throttle", "daily_bonus_track", "daily_gift", "daily_gift2"}) {
                record["Log"]["log"][std::string("finish_tutorial/") + key] = 1;
            }
            // The portal's start popup and its cutscene, due on the board from level 10, were
            // seen in an earlier session.
            record["Log"]["log"]["start_popup/portal"] = 1;
        });
        CompletePurchases();
    }

    const engine::DateTime winter{2026, 12, 20, 12, 0, 0};
};

TEST_F(SeasonPassScript, TheStartPopupLeadsToThePassWhoseRewardsAndTierAreKeptOverARestart) {
    ASSERT_TRUE(PlayAt(winter, "", "fresh").is_object());
    Prepare();
    const std::string pass = "//seasonPass_Christmas/Panel";
    auto played = PlayAt(winter,
                         // The day's gift greets the start; then, a Sunday, the energy pass
                         // offers itself on the board; the player leaves both for now.
                         "expect //dailyGift active\n"
                         "tap //dailyGift/Panel/btnClose\nwait 2\n"
                         "expect //eventPassStart_EnergyFever active\nkey back\nwait 2\n"
                         "tap //btnHome\nwait 4\n"
                         // The last-chance sale kept from the start comes first (the player
                         // holds no diamonds); the pass's popup follows.
                         "expect //onlyOneChance active\n"
                         "tap //onlyOneChance/Panel/btnClose\nwait 2\n"
                         "expect //seasonPassStart_Christmas active\n"
                         "tap //seasonPassStart_Christmas/Panel/btnStart\nwait 4\n"
                         "tap //focus/hitFocus\nwait 3\n"
                         "expect //seasonPass_Christmas active\n"
                         "tap //messagePopup/Panel/btnConfirm\nwait 1\n"
                         "tap " +
                             pass +
                             "/track/content/passCell_1/freeBtn\nwait 1\n"
                             "expect " +
                             pass +
                             "/track/content/passCell_1/freeBtn inactive\n"
                             "tap " +
                             pass +
                             "/purchaseBtn\nwait 1\n"
                             "tap //seasonPassUpgrade_Christmas/Panel/plusBtn\nwait 12\n"
                             "expect //seasonPassUpgrade_Christmas inactive\n"
                             "expect " +
                             pass +
                             "/purchaseBtn inactive\n"
                             "expect " +
                             pass + "/buffGo active\n",
                         "played");
    ASSERT_TRUE(played.is_object());
    auto season = played["seasonPass"];
    EXPECT_EQ(season["theme"], "Christmas");
    EXPECT_EQ(season["unlocked"], true);
    EXPECT_EQ(season["tier"], "plus");
    EXPECT_EQ(season["level"], 8) << "2000 points from level 1 of the winter track";
    EXPECT_EQ(season["claimed"], nlohmann::json::array({"free/1"}));
    EXPECT_EQ(season["quests"].size(), 9u);

    auto again = PlayAt(winter,
                        "expect //seasonPassCell active\n"
                        "expect //seasonPassCell/btnSeasonPass/bar/progressText text \"0 / 9\"\n"
                        // The board opens on its front order: the player swipes the row back
                        // to its start, where the pass's cell stands.
                        "drag //orderList/bar/scroll //btnSetting\nwait 1\n"
                        "tap //seasonPassCell/btnSeasonPass\nwait 3\n"
                        "expect //seasonPass_Christmas active\n"
                        "tap " +
                            pass + "/track/content/passCell_1/premiumBtn\nwait 1\n",
                        "again");
    ASSERT_TRUE(again.is_object());
    EXPECT_EQ(again["seasonPass"]["tier"], "plus");
    EXPECT_EQ(again["seasonPass"]["level"], 8);
    EXPECT_EQ(again["seasonPass"]["claimed"], nlohmann::json::array({"free/1", "premium/1"}));
}

} // namespace
