// The everyday screens played through the real binary over simulated days: the side buttons
// lead to the daily gift, the bonus track and the collection book; each pays once, the dots
// follow what can be claimed, and the dump reports the check-in, the track, the book and the
// lit dots across restarts.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/app/ScriptedGame.h"

namespace {

class EverydayScript : public app_test::ScriptedGame {
protected:
    // A level-3 player whose first floor has its manager, with the features of those levels
    // open and their spotlights seen.
    void Seed() {
        nlohmann::json log = {{"tutorial/idx", 7}};
        for (const char* seen : {"inven", "daily_bonus_track", "collection", "daily_gift",
                                 "outgame", "throttle", "shop", "pass"}) {
            log[std::string("finish_tutorial/") + seen] = 1;
        }
        nlohmann::json record = {
            {"Level",
             {{"Level", 3}, {"Exp", 0}, {"LevelReward", {{"1", true}, {"2", true}, {"3", true}}}}},
            {"Asset", {{"Gold", 0}, {"Dia", 0}, {"Energy", 100}}},
            {"Contents",
             {{"UnLockContents",
               {{"OutGame", true},
                {"Shop", true},
                {"DailyBonus", true},
                {"Collection", true},
                {"DailyGift", true}}}}},
            {"Meta", {{"PurchaseAssistant", {{"1", true}}}}},
            {"Log", {{"log", log}}},
        };
        WriteRecord(record);
    }
};

constexpr const char* kGiftDay1 = "//dailyGift/Panel/rootCell/day_1/btnReceive";
constexpr const char* kGiftDay2 = "//dailyGift/Panel/rootCell/day_2/btnReceive";

TEST_F(EverydayScript, CheckInBonusTrackAndCollectionPayOnceOverTheDays) {
    Seed();
    // The bonus track: the first cell at once, the second a minute later; a second tap on a
    // claimed cell finds no button.
    auto first = PlayState(
        // The day's gift greets the start; its first day pays once.
        "expect //dailyGift active\n"
        "tap " +
            std::string(kGiftDay1) +
            "\nframes 10\n"
            "expect " +
            std::string(kGiftDay1) +
            " inactive\n"
            "key back\nwait 1\n"
            "expect //btnDailyGift/goBadge inactive\n"
            // The bonus track: the first cell at once, the second a minute later; a second
            // tap on a claimed cell finds no button.
            "expect //btnDailyBonusTrack active\nexpect //btnDailyBonusTrack/goBadge active\n"
            "tap //btnDailyBonusTrack\nwait 1\n"
            "tap //dailyBonusTrack/Panel/scroll/cells/cell_0/btnReceive\nframes 10\n"
            "expect //dailyBonusTrack/Panel/scroll/cells/cell_0/btnReceive inactive\n"
            "expect //dailyBonusTrack/Panel/scroll/cells/cell_1/goRemainTime active\n"
            "clock +61\nwait 1\n"
            "tap //dailyBonusTrack/Panel/scroll/cells/cell_1/btnReceive\nframes 10\n"
            "key back\nwait 1\n"
            "expect //btnDailyBonusTrack/goTime active\n"
            // The collection book: the first tab's first discovery pays one diamond.
            "tap //btnCollection\nwait 1\n"
            "tap //collection/Panel/scroll/content/group_1/rootItem/cell_1_1/btnReward\n"
            "frames 10\n"
            "key back\nwait 1\n"
            // The street's arrival does not offer the gift again.
            "tap //btnHome\nwait 4\n"
            "expect //dailyGift inactive\n",
        "first");
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["bonusTrack"]["nextCell"], 2);
    EXPECT_GT(first["bonusTrack"]["waitSeconds"], 0);
    EXPECT_EQ(first["bonusTrack"]["nextIsVideo"], true);
    EXPECT_EQ(first["checkIn"]["dailyGift"]["day"], 1);
    EXPECT_EQ(first["checkIn"]["dailyGift"]["claimed"], true);
    EXPECT_EQ(first["collection"]["paid"], 1);
    EXPECT_GE(first["collection"]["discovered"], 1);
    // Gold: the track's 20 energy and 50 gold, the gift's 100 gold; one diamond from the book.
    EXPECT_EQ(first["wallet"]["Gold"], 150);
    EXPECT_EQ(first["wallet"]["Dia"], 1);
    for (const auto& badge : first["badges"]) {
        EXPECT_NE(badge, "dailyGift") << "taken today";
    }

    // The same day again after a restart: nothing pays twice.
    auto again = PlayState("expect //dailyGift inactive\ntap //btnHome\nwait 4\n"
                           "expect //dailyGift inactive\n",
                           "again");
    ASSERT_TRUE(again.is_object());
    EXPECT_EQ(again["checkIn"]["dailyGift"]["claimed"], true);
    EXPECT_EQ(again["wallet"]["Gold"], 150);

    // Later the same day the day turns while the game runs: the gift waits on its button,
    // and the next start greets with day 2; the track starts again from its first cell.
    auto turned = PlayState("clock +86400\nwait 2\n"
                            "expect //btnDailyBonusTrack/goBadge active\n"
                            "tap //btnHome\nwait 4\nexpect //dailyGift inactive\n",
                            "turned");
    ASSERT_TRUE(turned.is_object());
    auto next = PlayAt(engine::DeviceClock::Now().AddDays(1),
                       "expect //dailyGift active\n"
                       "tap " +
                           std::string(kGiftDay2) + "\nframes 10\nkey back\nwait 1\n",
                       "next");
    ASSERT_TRUE(next.is_object());
    EXPECT_EQ(next["checkIn"]["dailyGift"]["day"], 2);
    EXPECT_EQ(next["checkIn"]["dailyGift"]["claimed"], true);
    EXPECT_EQ(next["bonusTrack"]["nextCell"], 0);
    EXPECT_EQ(next["wallet"]["Energy"].get<int>() >= 0, true);
}

} // namespace
