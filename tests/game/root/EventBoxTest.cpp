// The event box through a played game: the level rows hand out their generators into the box,
// the order bar's cell throws the top item onto the board, a full board keeps it, and the
// level screen pays each level once without firing the level's row again.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/StateReport.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/data/GameLog.h"
#include "game/data/GameResLoader.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/WalletLinks.h"
#include "game/hud/InGameUI.h"
#include "game/orders/UIOrderListEventCell.h"
#include "game/root/GameMain.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

constexpr const char* kCell = "//eventCell/EventCell";

std::vector<std::string> Box() {
    return engine::StateReport::Collect()["eventBox"].get<std::vector<std::string>>();
}

int CountOnBoard(const std::string& identity) {
    int count = 0;
    const auto report = engine::StateReport::Collect();
    for (const auto& [name, cell] : report["board"]["cells"].items()) {
        if (cell.contains("item") && cell["item"] == identity) {
            ++count;
        }
    }
    return count;
}

// Levels gained at once; the features they open have shown their spotlights before.
void GainLevels(int levels) {
    for (const char* seen : {"inven", "daily_bonus_track"}) {
        game::UserAPI::UpdateLogData(std::string("finish_tutorial/") + seen, 1);
    }
    auto* wallet = game::UserController::Instance();
    for (int i = 0; i < levels; ++i) {
        wallet->AddExp(wallet->MaxExp() - wallet->CurrentExp());
    }
}

TEST_F(StartupTest, TheThirdLevelHandsOutTheKettleThroughTheOrderBarsCell) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    EXPECT_FALSE(driver->IsActive(kCell)) << "an empty box shows no cell";

    GainLevels(3);
    driver->Frames(120);
    ASSERT_EQ(Box(), (std::vector<std::string>{"700_1", "700_1", "700_2"}));
    // The first level opens the level screen; the cell waits behind it.
    ASSERT_TRUE(driver->IsActive("//levelUpReward"));
    driver->Back();
    driver->Frames(60);
    ASSERT_TRUE(driver->IsActive(kCell));
    EXPECT_EQ(driver->TextOf(kCell + std::string("/txtEventCount")).value_or(""), "3");

    ASSERT_TRUE(driver->Tap(kCell));
    driver->Frames(60);
    EXPECT_EQ(Box(), (std::vector<std::string>{"700_1", "700_1"}));
    EXPECT_EQ(CountOnBoard("700_2"), 1) << "the top item landed on the board";
    EXPECT_EQ(driver->TextOf(kCell + std::string("/txtEventCount")).value_or(""), "2");

    // What is on the board and what is in the box survive a restart, each exactly once; the
    // row does not fire again.
    game::UserAPI::SaveAllData(false);
    Boot();
    ASSERT_TRUE(ReachBoard());
    driver->Frames(120);
    EXPECT_EQ(Box(), (std::vector<std::string>{"700_1", "700_1"}));
    EXPECT_EQ(CountOnBoard("700_2"), 1);
    ASSERT_TRUE(driver->Tap(kCell));
    driver->Frames(60);
    EXPECT_EQ(Box(), (std::vector<std::string>{"700_1"}));
    EXPECT_EQ(CountOnBoard("700_1"), 1);

    // The last item leaves the box once the board has room; the cell then hides.
    auto* board = game::BoardController::Current();
    ASSERT_NE(board, nullptr);
    if (board->GetPutValidCell() == nullptr) {
        // The start board is full by now: the player sells one of the boxed beans.
        auto* cell = board->GetCell(0, 4);
        ASSERT_NE(cell, nullptr);
        cell->RemoveItem();
    }
    ASSERT_TRUE(driver->Tap(kCell));
    driver->Frames(60);
    EXPECT_TRUE(Box().empty());
    EXPECT_FALSE(driver->IsActive(kCell));
    EXPECT_EQ(CountOnBoard("700_1"), 2);
}

TEST_F(StartupTest, AFullBoardKeepsTheEventItemInTheBox) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    GainLevels(3);
    driver->Frames(120);
    driver->Back();
    driver->Frames(60);
    auto* board = game::BoardController::Current();
    ASSERT_NE(board, nullptr);
    while (auto* cell = board->GetPutValidCell()) {
        board->GenerateItemOnCell(cell->X(), cell->Y(), 1, 1, true);
    }
    ASSERT_TRUE(driver->Tap(kCell));
    driver->Frames(60);
    EXPECT_EQ(Box().size(), 3u) << "the item stays in the box";
    EXPECT_EQ(CountOnBoard("700_2"), 0);
}

TEST_F(StartupTest, ARewardBoxFromAnOrderComesOutOfTheBoxToo) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    // The lunch box that orders pay is a reward box, not a row of the item table.
    game::WalletLinks::Get().eventBox()->AddEventItem(400, 1);
    game::BoardController::Current()->GetCell(0, 4)->RemoveItem();
    driver->Frames(30);
    ASSERT_TRUE(driver->Tap(kCell));
    driver->Frames(60);
    EXPECT_TRUE(Box().empty());
    EXPECT_EQ(CountOnBoard("400_1"), 1);
}

TEST_F(StartupTest, AfterARestartTheCellShowsThePictureOfWhateverIsOnTop) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    // A board item, a generator, and the reward boxes of level rewards, floors and orders.
    const std::pair<int32_t, int32_t> tops[] = {{1, 2},     {700, 1},   {500, 1},
                                                {20202, 1}, {20201, 1}, {400, 1}};
    for (const auto& [group, value] : tops) {
        SCOPED_TRACE(std::to_string(group) + "_" + std::to_string(value));
        game::UserAPI::GetContentsData().EventItems = {{1, 1}, {group, value}};
        game::UserAPI::SaveAllData(false);
        Boot();
        ASSERT_TRUE(ReachBoard());
        driver->Frames(30);
        auto* cell = game::InGameUI::Instance()->eventItemCell.get();
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(driver->IsActive(kCell + std::string("/imgItem")));
        const auto picture = game::GameResLoader::BoardItem(group, value);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(cell->imgItem->sprite(), picture) << "not a blank square";
        ASSERT_NE(cell->ItemProp(), nullptr);
        EXPECT_EQ(cell->ItemProp()->group, group);
    }
}

TEST_F(StartupTest, TheFirstPotOpensTheItemBookOnceAndMarksItsContentUsed) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    auto take = [&] {
        game::WalletLinks::Get().eventBox()->AddEventItem(6666, 1);
        driver->Frames(30);
        ASSERT_TRUE(driver->Tap(kCell));
        driver->Frames(90);
    };
    game::BoardController::Current()->GetCell(0, 4)->RemoveItem();
    game::BoardController::Current()->GetCell(1, 4)->RemoveItem();
    EXPECT_FALSE(game::GameLog::IsUsedContent("magic_portal"));
    take();
    EXPECT_EQ(CountOnBoard("6666_1"), 1);
    EXPECT_TRUE(driver->IsActive("//itemCollection")) << "the book shows what the pot does";
    EXPECT_TRUE(game::GameLog::IsUsedContent("magic_portal"));
    driver->Back();
    driver->Frames(60);
    take();
    EXPECT_EQ(CountOnBoard("6666_1"), 2);
    EXPECT_FALSE(driver->IsActive("//itemCollection")) << "only the first pot opens it";
}

TEST_F(StartupTest, TheLevelScreenPaysEachLevelOnceOldestFirst) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    GainLevels(3);
    driver->Frames(120);
    const auto box = Box();

    driver->Back();
    driver->Frames(60);
    ASSERT_FALSE(driver->IsActive("//levelUpReward"));
    ASSERT_TRUE(driver->Tap("//topBar/Level"));
    driver->Frames(60);
    ASSERT_TRUE(driver->IsActive("//levelUpReward"));
    EXPECT_EQ(driver->TextOf("//levelUpReward/Panel/txtRewardLevel").value_or(""), "LV.1");
    const int64_t dia = game::UserAPI::GetAssetData().Dia;
    for (int level = 1; level <= 3; ++level) {
        ASSERT_TRUE(driver->Tap("//levelUpReward/Panel/btn"));
        driver->Frames(120);
    }
    EXPECT_GT(game::UserAPI::GetAssetData().Dia, dia);
    auto claimed = engine::StateReport::Collect()["levelRewards"]["claimed"];
    EXPECT_EQ(claimed, nlohmann::json::parse("[1, 2, 3]"));
    EXPECT_EQ(driver->TextOf("//levelUpReward/Panel/txtRewardLevel").value_or(""), "LV.4")
        << "the next level shows, not yet to claim";

    const int64_t paid = game::UserAPI::GetAssetData().Dia;
    ASSERT_TRUE(driver->Tap("//levelUpReward/Panel/btn"));
    driver->Frames(120);
    EXPECT_EQ(game::UserAPI::GetAssetData().Dia, paid) << "a level not reached pays nothing";
    const auto after = Box();
    EXPECT_EQ(std::count(after.begin(), after.end(), "700_2"), 1)
        << "a claim fires no level row again";
}

TEST_F(StartupTest, TapsUnderTheLoadingScreenDoNotReachTheBoard) {
    Boot();
    // Until the board is there behind the loading screen.
    ASSERT_TRUE(driver->RunUntil(
        [this] {
            if (driver->IsActive("//btnAllow")) {
                driver->Tap("//btnAllow");
            }
            auto* main = game::GameMain::Instance();
            auto* board = game::BoardController::Current();
            return board != nullptr && board->IsInitialized() && main && main->pendingCanvas &&
                   main->pendingCanvas->gameObject().activeInHierarchy();
        },
        engine::testing::TestDriver::FramesFor(kMaxStartSeconds)));
    const auto point = driver->PointOf("//2_5");
    ASSERT_TRUE(point.has_value());
    const engine::Vec2 at = *point;
    driver->Tap(at);
    driver->Frames(5);
    EXPECT_TRUE(engine::StateReport::Collect()["board"]["selected"].is_null());
    ASSERT_TRUE(ReachBoard());
    driver->Tap(at);
    driver->Frames(5);
    EXPECT_EQ(engine::StateReport::Collect()["board"]["selected"], "2_5") << "on the board it does";
}

} // namespace
} // namespace shell_test
