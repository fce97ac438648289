// The board screen's counters in a run of the game: live numbers, the energy countdown, reward
// icons landing on their counters, the wallet in the dump, and recharge and the day's reset
// across restarts with the device clock moved on.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/json/StateReport.h"
#include "engine/testing/PlayerView.h"
#include "engine/time/ManualClock.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardManager.h"
#include "game/board/BoardOriginItemBattery.h"
#include "game/board/BoardOriginItemBehaviour.h"
#include "game/board/InGameMain.h"
#include "game/data/GameEffect.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/hud/InGameUI.h"
#include "game/hud/UIGameHud.h"
#include "game/hud/UIInfoPopups.h"
#include "game/root/GameController.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewController.h"
#include "tests/game/root/StartupFixture.h"

namespace hud_test {
namespace {

using game::GameItemProvider;
using game::ItemType;
using game::UserAPI;

// The leading "//" makes this a whole path. Path() puts it in front of names that do not start
// that way themselves.
constexpr const char* kHud = "//UIGameHud";

struct HudTest : shell_test::StartupTest {
    void SetUp() override {
        // The services are written before Boot, so the run already finds the permission granted
        // when it starts.
        WriteServices({{"notifications", {{"permission", "grant"}}}});
        Boot();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests below can
        // take a running board for granted.
        ASSERT_TRUE(ReachBoard());
    }
    // A path under the HUD, or a whole path when it starts with "//".
    static std::string Path(const std::string& path) {
        // "topBar/Gold/icon" becomes "//UIGameHud/topBar/Gold/icon", while "//eventCell/EventCell"
        // is passed on as it is, since that cell is not looked up under the HUD.
        return path.starts_with("//") ? path : std::string(kHud) + "/" + path;
    }
    std::string Text(const std::string& path) {
        return driver->TextOf(Path(path)).value_or("<none>");
    }
    bool Active(const std::string& path) { return driver->IsActive(Path(path)); }
    game::UserController& Wallet() { return *game::UserController::Instance(); }
    engine::Vec2 Centre(const std::string& path) {
        // Unlike Text(), this has no fallback: value() throws when there is no rectangle for the
        // path, and the test fails there instead of measuring against a made-up point.
        auto rect = driver->ScreenRect(Path(path)).value();
        return {rect.x + rect.width / 2, rect.y + rect.height / 2};
    }
};

TEST_F(HudTest, TheCountersShowTheWalletLiveWithTheEnergyCountdown) {
    EXPECT_EQ(Text("topBar/Energy/txtEnergy"), "100");
    EXPECT_EQ(Text("topBar/Gold/txtGold"), "0");
    EXPECT_EQ(Text("topBar/Level/txtLv"), "0");
    EXPECT_FALSE(Active("topBar/Energy/goEnergyCharge")) << "no countdown while full";

    // 100 - 3 = 97 takes the bar below full, which is what brings up the countdown that was hidden
    // a moment ago.
    ASSERT_TRUE(Wallet().AddEnergy(-3));
    Wallet().AddGold(1234, false);
    driver->Wait(2.1); // the countdown moves on its own second
    EXPECT_EQ(Text("topBar/Energy/txtEnergy"), "97");
    EXPECT_EQ(Text("topBar/Gold/txtGold"), "1,234");
    ASSERT_TRUE(Active("topBar/Energy/goEnergyCharge"));
    EXPECT_EQ(Text("topBar/Energy/goEnergyCharge/txtHeartChargeTime"), "1:59");

    // One unit takes 120 seconds, so this wait adds exactly one, from 97 to 98. The countdown then
    // shows the same 1:59 as before the wait, because the seconds already run towards the next
    // unit were not thrown away.
    driver->Wait(120);
    EXPECT_EQ(UserAPI::GetAssetData().Energy, 98);
    EXPECT_EQ(Text("topBar/Energy/txtEnergy"), "98");
    EXPECT_EQ(Text("topBar/Energy/goEnergyCharge/txtHeartChargeTime"), "1:59")
        << "the part of a unit already charged carries over";

    Wallet().AddExp(12);
    driver->Wait(1);
    EXPECT_EQ(Text("topBar/Level/txtLv"), "1");

    ASSERT_TRUE(GameItemProvider::Provide(ItemType::UnlimitedEnergy, 30));
    driver->Frames(2);
    EXPECT_TRUE(Active("topBar/Energy/goEnergyUnlimited"));
    // The stored energy is still below 100, so the countdown is not hidden because the bar is
    // full. The unlimited sign replaces both the number and the countdown.
    EXPECT_FALSE(Active("topBar/Energy/txtEnergy"));
    EXPECT_FALSE(Active("topBar/Energy/goEnergyCharge"));
}

TEST_F(HudTest, RewardIconsLeaveFromTheRewardAndLandOnTheirCounters) {
    // One reward and where it should arrive. A null counter means that the HUD has no plain number
    // to compare for this kind, so it is checked in the saved data after the loop.
    struct Case {
        ItemType kind;
        int64_t qty;
        const char* target;
        const char* counter;
        const char* shown;
    };
    // The cases share one run and nothing is reset between them. Energy therefore shows 100 + 20 =
    // 120, which also tells that a reward may lift it above the full 100.
    const Case cases[] = {
        {ItemType::Gold, 100, "topBar/Gold/icon", "topBar/Gold/txtGold", "100"},
        {ItemType::Energy, 20, "topBar/Energy/icon", "topBar/Energy/txtEnergy", "120"},
        {ItemType::Dia, 6, "topBar/Dia/icon", "topBar/Dia/txtDia", "6"},
        {ItemType::Star, 3, "topBar/Star/icon", "topBar/Star/txtStar", "3"},
        {ItemType::Exp, 5, "topBar/Level", nullptr, nullptr},
        {ItemType::BoardItem, 2, "//eventCell/EventCell", "//eventCell/EventCell/txtEventCount",
         "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        GameItemProvider::Params from;
        from.ThrowStartPos = {0, -2, 0}; // below the middle of the screen
        from.ItemValue = "1_2";
        from.ThrowingBoardItem = true;
        ASSERT_TRUE(GameItemProvider::Provide(c.kind, c.qty, from));

        // Follow every icon until it lands.
        std::map<engine::GameObject*, engine::Vec2> last;
        std::vector<engine::Vec2> landed;
        for (int frame = 0; frame < 300; ++frame) {
            driver->Frames(1);
            std::map<engine::GameObject*, engine::Vec2> now;
            // The layer may not be there in a given frame. The map of this frame then stays empty,
            // and the icons of the frame before count as landed.
            if (auto* layer = engine::GameObject::Find("RewardEffects")) {
                for (int i = 0; i < layer->transform().childCount(); ++i) {
                    auto* icon = &layer->transform().GetChild(i)->gameObject();
                    auto p = icon->transform().position();
                    now[icon] = {p.x, p.y};
                }
            }
            for (const auto& [icon, at] : last) {
                if (!now.contains(icon)) {
                    landed.push_back(at);
                }
            }
            last = now;
            // The first frames are let through even when they are empty, so a late start of the
            // icons is not taken for the end of the flight. The limit of 300 frames ends the loop
            // if an icon never lands.
            if (frame > 10 && now.empty()) {
                break;
            }
        }
        // The number of icons follows the quantity up to a ceiling, which is 7 for gold and 10 for
        // the other kinds.
        EXPECT_EQ(static_cast<int>(landed.size()),
                  std::min(GameItemProvider::IconCount(c.qty), c.kind == ItemType::Gold ? 7 : 10));
        auto target = Centre(c.target);
        for (auto at : landed) {
            // The tolerance is needed because the recorded point comes from the last frame in
            // which the icon still existed, which can be a little short of the target.
            EXPECT_NEAR(at.x, target.x, 40);
            EXPECT_NEAR(at.y, target.y, 40);
        }
        // The number can still be counting up when the last icon is gone, so it gets a second to
        // reach its final value.
        driver->Wait(1);
        if (c.counter) {
            EXPECT_EQ(Text(c.counter), c.shown);
        }
    }
    // Experience was the case without a counter, so its 5 points are read from the level data. The
    // two board items are two entries in the box and not one entry with a count.
    EXPECT_EQ(UserAPI::GetLevelData().Exp, 5);
    EXPECT_EQ(UserAPI::GetContentsData().EventItems.size(), 2u);
}

TEST_F(HudTest, TheGoldCounterWaitsForTheCoinsAndCountsUpAsTheyLand) {
    GameItemProvider::Params from;
    from.ThrowStartPos = {0, -2, 0};
    ASSERT_TRUE(GameItemProvider::Provide(ItemType::Gold, 100, from));
    // The wallet holds the full amount before a single frame has run. What follows is display
    // only, so code that needs the balance must read the wallet and not the counter.
    EXPECT_EQ(UserAPI::GetAssetData().Gold, 100) << "granted at once";

    std::vector<std::string> shown;
    bool landed = false;
    int flying = 0;
    for (int frame = 0; frame < 400; ++frame) {
        driver->Frames(1);
        int now = game::GameEffect::FlyingCount();
        // Becomes true when the number of flying coins first drops, and then stays true. With
        // counts of 3, 7, 7, 6 the rise to 7 changes nothing and the step to 6 marks the first
        // landing.
        landed = landed || (flying > 0 && now < flying);
        flying = now;
        auto text = Text("topBar/Gold/txtGold");
        if (!landed) {
            EXPECT_EQ(text, "0") << "the number waits while the coins are in the air";
        }
        // Keeps a text only when it differs from the last one, so a number that stands still for
        // many frames is one entry. The strict comparison at the end depends on this.
        if (shown.empty() || shown.back() != text) {
            shown.push_back(text);
        }
        if (text == "100" && now == 0) {
            break;
        }
    }
    ASSERT_TRUE(landed);
    EXPECT_EQ(shown.back(), "100");
    // Four entries mean the starting 0, the final 100 and at least two amounts between them, so a
    // counter that jumped straight to the end would fail.
    EXPECT_GE(shown.size(), 4u) << "it counts through the amounts between";
    for (size_t i = 1; i < shown.size(); ++i) {
        // Reading the texts as plain integers works because they stay at or below 100. From a text
        // with a thousands comma, such as "1,234", stoi would read just the 1.
        EXPECT_LT(std::stoi(shown[i - 1]), std::stoi(shown[i]));
    }
}

TEST_F(HudTest, TheEventCellShowsItselfEmptyUntilTheFirstBoardItemLands) {
    GameItemProvider::Params from;
    from.ThrowStartPos = {0, -2, 0};
    from.ItemValue = "1_2";
    from.ThrowingBoardItem = true;
    ASSERT_TRUE(GameItemProvider::Provide(ItemType::BoardItem, 1, from));
    EXPECT_EQ(UserAPI::GetContentsData().EventItems.size(), 1u) << "boxed at once";
    const char* cell = "//eventCell/EventCell";
    bool landed = false;
    for (int frame = 0; frame < 300 && !landed; ++frame) {
        driver->Frames(1);
        // A single item was sent off, so an empty sky means that it has landed. The checks below
        // run on the frames before that, when the box already holds the item but the cell must
        // still look empty.
        landed = game::GameEffect::FlyingCount() == 0;
        if (!landed) {
            EXPECT_TRUE(Active(cell));
            EXPECT_FALSE(Active("//eventCell/EventCell/imgItem")) << "the item is in the air";
            EXPECT_EQ(Text("//eventCell/EventCell/txtEventCount"), "0");
        }
    }
    ASSERT_TRUE(landed);
    EXPECT_TRUE(Active("//eventCell/EventCell/imgItem"));
    EXPECT_EQ(Text("//eventCell/EventCell/txtEventCount"), "1");
}

TEST_F(HudTest, TheEnergyPointerShowsWhileTheEnergyIsOut) {
    EXPECT_FALSE(Active("topBar/Energy/energyChargePointer"));
    // Takes all of the 100 the run starts with. The 5 added further down are enough to send the
    // pointer away, so it stands for empty and not for low energy.
    ASSERT_TRUE(Wallet().AddEnergy(-100));
    driver->Wait(1.2);
    EXPECT_TRUE(Active("topBar/Energy/energyChargePointer"));
    ASSERT_TRUE(Wallet().AddEnergy(5));
    driver->Wait(1.2);
    EXPECT_FALSE(Active("topBar/Energy/energyChargePointer"));
    EXPECT_FALSE(Active("topBar/Level/lvPointer")) << "no level-up reward screen to lead to";
}

TEST_F(HudTest, TheBatteryPointerStandsOverTheSelectedGeneratorWhileItIsEmpty) {
    auto& board = game::GameController::Instance()->InGame->Ctr();
    auto& cell = *board.GetCell(3, 5);
    // The cell is emptied and its lock taken off before the generator is placed, so the test does
    // not depend on what the starting board holds there.
    cell.RemoveItem();
    cell.SetLock(false, true, 0);
    auto* gen =
        dynamic_cast<game::BoardOriginItemBehaviour*>(board.GenerateItemOnCell(3, 5, 200, 3, true));
    // The cast gives null if the new item is of another class, and a generator may come without a
    // battery. Both are dereferenced below, so either one stops the test.
    ASSERT_TRUE(gen && gen->Battery());
    driver->Frames(2);
    // The tap selects the generator. Without a selection the pointer would have no item to stand
    // over.
    ASSERT_TRUE(driver->Tap("//3_5"));
    driver->Wait(1.2);
    EXPECT_FALSE(Active("pointers/batteryChargePointer")) << "charges left";

    // Uses up whatever count is left, so the test holds for any capacity the item table gives this
    // generator.
    gen->Battery()->Consume(gen->Battery()->Count());
    driver->Wait(1.2);
    ASSERT_TRUE(Active("pointers/batteryChargePointer"));
    // The generator lives in the world and the pointer on the screen, so the position is converted
    // before the two are compared. Screen y grows upwards here: a larger y is above, and the
    // pointer must be within 90 of the generator.
    auto at = game::GameEffect::WorldToScreen(gen->transform().position());
    auto pointer = Centre("pointers/batteryChargePointer");
    EXPECT_NEAR(pointer.x, at.x, 4);
    EXPECT_GT(pointer.y, at.y) << "above the generator";
    EXPECT_LT(pointer.y, at.y + 90);
}

TEST_F(HudTest, WithALevelUpRewardScreenTheBadgeCountsAndThePointerLeadsToIt) {
    // The game's level screen.
    auto* views = game::UIViews::Instance();
    auto* screen = views->Find("levelUpReward");
    ASSERT_NE(screen, nullptr);
    auto& hud = *game::InGameUI::Instance()->Hud();
    // Switching the HUD off and on makes it go through its enabling step again, after the screen
    // has been found to exist.
    hud.gameObject().SetActive(false);
    hud.gameObject().SetActive(true);

    // The bag's and the bonus track's spotlights of these levels were seen before.
    UserAPI::UpdateLogData("finish_tutorial/inven", 1);
    UserAPI::UpdateLogData("finish_tutorial/daily_bonus_track", 1);
    auto& level = UserAPI::GetLevelData();
    // The level and the claims are written directly into the data, which tells nobody, so
    // OnUserLevelUp has to be raised by hand. With 1 and 2 claimed, levels 3, 4 and 5 wait and the
    // badge shows 3.
    level.Level = 5;
    level.LevelReward = {{1, true}, {2, true}};
    game::GameEvents::OnUserLevelUp().Raise(5);
    driver->Wait(1.2);
    EXPECT_TRUE(Active("topBar/Level/levelReward"));
    EXPECT_EQ(Text("topBar/Level/levelReward/txtLevelReward"), "3");
    EXPECT_TRUE(Active("topBar/Level/lvPointer"));
    EXPECT_FALSE(screen->gameObject().activeSelf()) << "only level 1 opens it by itself";

    ASSERT_TRUE(driver->Tap(std::string(kHud) + "/topBar/Level"));
    driver->Frames(2);
    EXPECT_TRUE(screen->gameObject().activeSelf());
    screen->Close();
    driver->Frames(2);

    // Everything claimed: the badge goes and the pointer stays away at this level.
    for (int claimed = 3; claimed <= 5; ++claimed) {
        level.LevelReward.insert_or_assign(claimed, true);
    }
    game::GameEvents::OnUserLevelUp().Raise(5);
    driver->Wait(1.2);
    EXPECT_FALSE(Active("topBar/Level/levelReward"));
    EXPECT_FALSE(Active("topBar/Level/lvPointer"));
    // The mark carries the level in its key, so it speaks for level 5 and says nothing about later
    // ones.
    EXPECT_TRUE(UserAPI::GetNotification().visiblePointer["lv_pointer/5"]);
}

// A plain TEST without the fixture: the count comes from a static function that is given the level
// and a question about claimed levels, so no game has to be started.
TEST(HudLevelReward, TheCountSpansFromTheFirstUnclaimedLevel) {
    struct Case {
        int level;
        std::vector<int> claimed;
        int count;
    };
    const Case cases[] = {
        {5, {1, 2}, 3},          // levels 3 to 5 wait
        {5, {1, 2, 4}, 3},       // a claimed level inside the span still counts
        {5, {1, 2, 3, 4, 5}, 0}, // all claimed
        {1, {}, 1},
        {0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        auto received = [&](int level) {
            return std::find(c.claimed.begin(), c.claimed.end(), level) != c.claimed.end();
        };
        // The count runs from the first unclaimed level up to the current one. At level 5 with 1,
        // 2 and 4 claimed, the first is 3 and 5 - 3 + 1 = 3, although just 3 and 5 are waiting.
        // Level 0 has no levels to count and gives 0.
        EXPECT_EQ(game::UIGameHud::LevelRewardCount(c.level, received), c.count);
    }
}

TEST_F(HudTest, TheDumpShowsTheWallet) {
    Wallet().AddDia(7);
    Wallet().AddStarPoint(2);
    auto wallet = engine::StateReport::Collect()["wallet"];
    EXPECT_EQ(wallet["Energy"], 100);
    EXPECT_EQ(wallet["Gold"], 0);
    EXPECT_EQ(wallet["Dia"], 7);
    EXPECT_EQ(wallet["Star"], 2);
    EXPECT_EQ(wallet["Level"], 0);
    EXPECT_EQ(wallet["Exp"], 0);
    auto dump = engine::testing::PlayerView::Dump();
    // The wallet is one section of the state report, and the player's dump carries the same
    // section under "state".
    EXPECT_EQ(dump["state"]["wallet"]["Dia"], 7);
}

TEST_F(HudTest, EnergyRechargesAndTheDayResetsOnceAcrossRestartsWithTheClockMovedOn) {
    ASSERT_TRUE(Wallet().AddEnergy(-50));
    driver->Wait(30);
    // The moment of quitting is noted before Stop, so that the clock can be set relative to it
    // after the restart, however long stopping and booting take.
    auto quitAt = driver->DeviceClock().UtcNow();
    Stop();

    // Ten minutes later: five more units.
    Boot();
    // The clock has to be moved after Boot and before the board is reached, so that the time away
    // is already there when the energy is looked at. Set takes local time, hence the conversion
    // from the UTC value.
    driver->DeviceClock().Set(quitAt.AddMinutes(10).ToLocalTime());
    ASSERT_TRUE(ReachBoard());
    // 30 seconds of play and 600 seconds away make 630, and at 120 seconds a unit that is five
    // whole units: 50 + 5 = 55. The 30 seconds left over leave room for the time spent on reaching
    // the board.
    EXPECT_EQ(UserAPI::GetAssetData().Energy, 55);
    EXPECT_GE(UserAPI::GetLifeCycle().runtime, 30) << "the play time until the quit is kept";
    int days = 0;
    // Subscribed once the board is up, so nothing raised during the restart is counted.
    auto nextDay = game::GameEvents::OnNextDay().Subscribe([&] { ++days; });
    auto checkedIn = UserAPI::GetLogData("daily_check_in", 0);

    // The next day, in the same run: the check-in rolls over once.
    driver->Clock(24 * 3600);
    driver->Wait(5);
    EXPECT_EQ(days, 1);
    EXPECT_EQ(UserAPI::GetLogData("daily_check_in", 0), checkedIn + 1);
    // A day is 86400 / 120 = 720 units, far more than the 45 that were missing, so the recharge
    // has to stop at 100.
    EXPECT_EQ(UserAPI::GetAssetData().Energy, 100) << "a day away fills the bar to the cap";

    // Turning the clock back and forward again repeats nothing.
    driver->Clock(-24 * 3600);
    driver->Wait(3);
    // The clock is back on the day that was already counted. Both the event count and the check-in
    // number must stay where they are, or a player could collect days by moving the clock.
    driver->Clock(24 * 3600);
    driver->Wait(3);
    EXPECT_EQ(days, 1);
    EXPECT_EQ(UserAPI::GetLogData("daily_check_in", 0), checkedIn + 1);
}

TEST_F(HudTest, TheNewMagicToolPopupPlaysItsToolsClipWhileOpen) {
    // The same popup object serves all six tools in turn, so each pass also shows that the one
    // before left nothing behind.
    auto* popup = game::UIViews::Instance()->Get<game::UINewMagicItem>(game::UINewMagicItem::kName);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->player, nullptr);
    auto& items = game::BoardController::Current()->Mgr();
    using K = game::MergeItemType;
    const std::pair<K, const char*> tools[] = {
        {K::MagicTool_Wand, "magic_wand"},       {K::MagicTool_Scissor, "magic_scissor"},
        {K::MagicTool_Battery, "magic_battery"}, {K::MagicTool_Joker, "magic_joker"},
        {K::MagicTool_Opener, "magic_opener"},   {K::MagicTool_Dart, "magic_dart"}};
    for (const auto& [type, clip] : tools) {
        const auto* row = items.GetItemPropAtMergeItemType(type);
        ASSERT_NE(row, nullptr) << clip;
        popup->SetItem(*row);
        // The clip is chosen by SetItem, before the popup is opened, so the item has to be set
        // first.
        EXPECT_EQ(popup->player->clip(), clip);
        popup->OpenImmediate();
        driver->Wait(1);
        EXPECT_TRUE(popup->player->isPlaying()) << clip;
        const double at = popup->player->time();
        driver->Wait(0.5);
        // Asks for a different time and not for a later one, because a looping clip may have
        // started again within the half second.
        EXPECT_NE(popup->player->time(), at) << clip << " runs";
        // Together with the waits above the popup has now been open for 3.5 seconds. Still playing
        // at this point is taken as the sign that the clip loops.
        driver->Wait(2);
        EXPECT_TRUE(popup->player->isPlaying()) << clip << " loops";
        popup->Close();
        driver->Wait(1);
        EXPECT_EQ(popup->player->clip(), "") << "closing clears the clip";
    }
}

} // namespace
} // namespace hud_test
