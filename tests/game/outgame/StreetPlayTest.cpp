// The street played from a fresh start through the test driver, as a player taps it: with the
// gold of a few orders the board's street button shows, the first shop's decorations are bought
// row by row and raise its level, the hired manager's work item pays, the finished shop's
// reward opens the next one and hands its ability to the board's generator, and all of it is
// there after a restart.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/json/StateReport.h"
#include "engine/ui/Text.h"
#include "game/board/BoardManager.h"
#include "game/board/BoardOriginItem.h"
#include "game/board/InGameMain.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/outgame/OutGameController.h"
#include "game/outgame/OutGameMain.h"
#include "game/root/GameController.h"
#include "game/root/GameMain.h"
#include "game/unlocks/GameOpenSequence.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

using game::UserAPI;

nlohmann::json Floors() {
    return engine::StateReport::Collect()["outgame"]["floors"];
}

struct StreetPlay : StartupTest {
    std::string Text(const std::string& path) const {
        auto* go = driver->Find(path);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    bool OnTheStreet() const {
        auto* controller = game::GameController::Instance();
        return controller && controller->IsOutGameMode();
    }
    void GoToStreet() {
        if (driver->IsActive("//focus")) {
            // A spotlight comes first: the bag's (its tap opens the bag) or the street button's
            // own (its tap goes to the street).
            ASSERT_TRUE(driver->Tap("//focus/hitFocus"));
            driver->Wait(1.5);
            if (OnTheStreet()) {
                return;
            }
            driver->Back();
            driver->Wait(1);
        }
        if (driver->IsActive("//fixedOrderStart")) {
            // Past level 7 the market stall's orders are introduced once, back on the board,
            // before the page below; the player confirms when the button has grown in.
            driver->Wait(3);
            ASSERT_TRUE(driver->Tap("//fixedOrderStart/Panel/confirmBtn"));
            driver->Wait(1);
        }
        if (driver->IsActive("//throttleTutorial")) {
            // The one-time page about holding a generator, after a start with the street open.
            driver->Back();
            driver->Wait(1);
        }
        ASSERT_TRUE(driver->IsActive("//btnHome"));
        ASSERT_TRUE(driver->Tap("//btnHome"));
        driver->Wait(1.5);
        ASSERT_TRUE(OnTheStreet());
    }
    // The coffee generator, which the first two floors boost.
    game::BoardOriginItem& Generator() const {
        auto* origin = game::GameController::Instance()->InGame->Mgr().GetOriginItem(200);
        EXPECT_NE(origin, nullptr);
        return *origin;
    }
    float ContentX() const {
        auto* main = game::GameMain::Instance();
        auto* street = main ? main->outGame->GetComponent<game::OutGameMain>() : nullptr;
        return street && street->Ctr() ? street->Ctr()->ContentX() : 1;
    }
};

TEST_F(StreetPlay, TheFirstShopIsDecoratedItsManagerPaysTheNextOpensAndAllOfItStays) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    EXPECT_FALSE(driver->IsActive("//btnHome")) << "nothing to buy yet";
    // The spotlights of the everyday features these levels open were seen before.
    for (const char* seen : {"collection", "daily_gift", "daily_bonus_track", "shop", "pass"}) {
        game::UserAPI::UpdateLogData(std::string("finish_tutorial/") + seen, 1);
    }
    auto* wallet = game::UserController::Instance();
    ASSERT_NE(wallet, nullptr);
    wallet->AddGold(1200, false);
    wallet->AddDia(60);
    driver->Frames(2);
    GoToStreet();
    EXPECT_EQ(Text("//Frame_1/level/txtLevel"), "1");
    EXPECT_TRUE(driver->IsActive("//Frame_1/deco_4/lock")) << "the second row waits";
    EXPECT_TRUE(driver->IsActive("//Frame_1/deco_1/bubble")) << "priced";

    const char* levels[] = {"1", "1", "2", "2", "2", "3", "3", "3", "4", "4", "4", "4"};
    for (int idx = 1; idx <= 12; ++idx) {
        std::string slot = "//Frame_1/deco_" + std::to_string(idx);
        ASSERT_TRUE(driver->Tap(slot)) << idx;
        driver->Wait(1.9);
        if (driver->IsActive("//levelUpReward")) {
            // The first level opens the level screen; the player closes it.
            driver->Back();
            driver->Wait(0.5);
        }
        EXPECT_FALSE(driver->IsActive(slot + "/bubble")) << idx << " bought";
        EXPECT_EQ(Text("//Frame_1/level/txtLevel"), levels[idx - 1]) << idx;
    }
    auto floors = Floors();
    ASSERT_EQ(floors.size(), 1u);
    EXPECT_EQ(floors[0]["equipped"], 12);
    EXPECT_EQ(floors[0]["level"], 4);

    ASSERT_TRUE(driver->IsActive("//Frame_1/btnHire"));
    ASSERT_TRUE(driver->Tap("//Frame_1/btnHire"));
    driver->Wait(1.0);
    ASSERT_TRUE(driver->IsActive("//buildCharacterDetail/Panel/btn")) << "the hire screen";
    ASSERT_TRUE(driver->Tap("//buildCharacterDetail/Panel/btn"));
    driver->Wait(1.0);
    // The hire leaves few diamonds: the last-chance sale opens once, and the player closes it.
    ASSERT_TRUE(driver->IsActive("//onlyOneChance"));
    ASSERT_TRUE(driver->Tap("//onlyOneChance/Panel/btnClose"));
    driver->Wait(1.0);
    ASSERT_TRUE(driver->IsActive("//Frame_1/goldWork/btnGold")) << "never collected: ready";
    int64_t gold = UserAPI::GetAssetData().Gold;
    ASSERT_TRUE(driver->Tap("//Frame_1/goldWork/btnGold"));
    driver->Frames(5);
    EXPECT_EQ(UserAPI::GetAssetData().Gold, gold + 20) << "the work item paid";
    EXPECT_TRUE(driver->IsActive("//Frame_1/goldWork/txtTimer")) << "the next cycle counts";

    EXPECT_EQ(Generator().GetDoublingLevel(), 0) << "the bakery is not open yet";
    ASSERT_TRUE(driver->Tap("//Frame_1/btnReward"));
    driver->Wait(1.0);
    ASSERT_TRUE(driver->Tap("//buildCompleteReward/Panel/btnClaim"));
    driver->Wait(1.0);
    EXPECT_EQ(Generator().GetDoublingLevel(), 1) << "the bakery's ability reached the board";
    floors = Floors();
    ASSERT_EQ(floors.size(), 2u) << "the next shop opened";
    EXPECT_EQ(floors[1]["id"], 2);
    EXPECT_TRUE(driver->IsActive("//Frame_2/deco_1/bubble"));
    EXPECT_NEAR(ContentX(), -game::OutGameController::kFrameWidth, 0.5f) << "scrolled to it";
    EXPECT_FALSE(driver->IsActive("//Frame_1/btnReward")) << "taken once";

    // Closed on the street and started again.
    Boot();
    ASSERT_TRUE(ReachBoard());
    floors = Floors();
    ASSERT_EQ(floors.size(), 2u);
    EXPECT_EQ(floors[0]["level"], 4);
    EXPECT_EQ(floors[0]["equipped"], 12);
    EXPECT_EQ(floors[0]["manager"], true);
    EXPECT_EQ(floors[0]["completeReward"], true);
    EXPECT_EQ(floors[0]["gold"]["finish"], false);
    EXPECT_EQ(floors[1]["level"], 1);
    EXPECT_EQ(Generator().GetDoublingLevel(), 1) << "bound again at start-up";
    // The day's gift, open since the manager came, was offered before the restart.
    game::GameOpenSequence::Instance().SetPopupOpened(game::EOpenPopupSequenceType::Daily, true);
    GoToStreet();
    EXPECT_NEAR(ContentX(), -game::OutGameController::kFrameWidth, 0.5f);
    EXPECT_EQ(Text("//Frame_1/level/txtLevel"), "4");
    EXPECT_FALSE(driver->IsActive("//Frame_1/btnHire"));
    EXPECT_TRUE(driver->IsActive("//Frame_1/goldWork/txtTimer"));

    ASSERT_TRUE(driver->Tap("//btnPlay"));
    driver->Wait(1.0);
    EXPECT_FALSE(OnTheStreet()) << "back on the board";
}

// Decorations bought partway through an unfinished row are the floor's after a restart: each
// bought one stays bought, the rest keep their prices, and the level they raised stays.
TEST_F(StreetPlay, DecorationsBoughtInsideAnUnfinishedRowStayAfterARestart) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    for (const char* seen : {"collection", "daily_gift", "daily_bonus_track", "shop", "pass"}) {
        game::UserAPI::UpdateLogData(std::string("finish_tutorial/") + seen, 1);
    }
    game::UserController::Instance()->AddGold(1200, false);
    driver->Frames(2);
    GoToStreet();
    // The first row (1 to 3) and two of the second (4 to 6).
    constexpr int kBought = 5;
    for (int idx = 1; idx <= kBought; ++idx) {
        ASSERT_TRUE(driver->Tap("//Frame_1/deco_" + std::to_string(idx))) << idx;
        driver->Wait(1.9);
        if (driver->IsActive("//levelUpReward")) {
            driver->Back();
            driver->Wait(0.5);
        }
    }
    ASSERT_EQ(Floors()[0]["equipped"], kBought);
    ASSERT_EQ(Text("//Frame_1/level/txtLevel"), "2");
    const int64_t gold = UserAPI::GetAssetData().Gold;

    Boot();
    ASSERT_TRUE(ReachBoard());
    auto floors = Floors();
    ASSERT_EQ(floors.size(), 1u);
    EXPECT_EQ(floors[0]["equipped"], kBought);
    EXPECT_EQ(floors[0]["level"], 2);
    EXPECT_EQ(UserAPI::GetAssetData().Gold, gold) << "paid once";
    const auto& saved = UserAPI::GetMetaData().BuildProcess.at(1).DecoItems;
    for (int idx = 1; idx <= 12; ++idx) {
        auto it = std::find_if(saved.begin(), saved.end(),
                               [idx](const auto& item) { return item.Idx == idx; });
        ASSERT_NE(it, saved.end()) << idx;
        EXPECT_EQ(it->Equipped, idx <= kBought) << idx;
    }
    GoToStreet();
    EXPECT_EQ(Text("//Frame_1/level/txtLevel"), "2");
    EXPECT_FALSE(driver->IsActive("//Frame_1/deco_5/bubble")) << "bought";
    EXPECT_TRUE(driver->IsActive("//Frame_1/deco_6/bubble")) << "still priced";
    ASSERT_TRUE(driver->Tap("//Frame_1/deco_5"));
    driver->Wait(1.0);
    EXPECT_EQ(UserAPI::GetAssetData().Gold, gold) << "a bought one is not sold again";
}

} // namespace
} // namespace shell_test
