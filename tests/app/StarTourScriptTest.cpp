// The star gift's tour of the second floor, played on the real binary: closing the star gift
// the first time points at the floor's manager, the hire screen's button, the gold, and the
// gold work item's upgrade screen, one tap each; it is offered once.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/app/ScriptedGame.h"
#include "tests/fixtures/StarTourPlayer.h"

namespace {

class StarTourScript : public app_test::ScriptedGame {
protected:
    // A level-6 player with the first two floors finished, the first one's manager at work,
    // the third floor open, diamonds to hire a manager, and the star gift open.
    void Seed() {
        WriteRecord(
            star_tour::PlayerRecord({"inven", "daily_bonus_track", "collection", "daily_gift",
                                     "star_gift", "outgame", "throttle", "shop", "pass"}));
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
