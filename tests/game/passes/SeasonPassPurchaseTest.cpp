// The passes' products bought through the game's one purchase path: a season pass's tier and
// plus's points, and a permanent pass's paid line, are granted with the purchase and saved with
// it, and a purchase the store delivers again is not granted again.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/AtomicFile.h"
#include "game/data/UserAPI.h"
#include "game/data/tables/GameTables.h"
#include "game/passes/PassManager.h"
#include "game/passes/SeasonPassManager.h"
#include "game/root/GameContents.h"
#include "tests/game/shop/ShopFixture.h"

namespace {

using game::SeasonPassManager;
using game::SeasonPassType;
using game::UserAPI;

struct SeasonPassPurchaseTest : game_test::ShopFixture {
    // The content container as the splash scene makes it, with the pass's manager.
    SeasonPassManager& Contents() {
        auto* contents =
            engine::GameObject::Create("GameContents")->AddComponent<game::GameContents>();
        contents->Create();
        contents->Init(game::GameTables::Get());
        return *game::GameContents::Instance()->SeasonPassManager();
    }
    static int Points() {
        const auto& passes = UserAPI::GetSeasonPass().seasonPassData;
        auto it = passes.find(SeasonPassManager::kPassesKey);
        if (it == passes.end() || !it->second.contains(SeasonPassType::Christmas)) {
            return 0;
        }
        const auto& pass = it->second.find(SeasonPassType::Christmas)->second;
        return pass.currentLevel * 100000 + pass.currentPoints;
    }
};

TEST_F(SeasonPassPurchaseTest, ATierIsGrantedWithItsPurchaseSavedWithItAndNeverTwice) {
    StartShop();
    Contents();
    Buy("qz_season_pass_christmas");
    Step(3);
    ASSERT_EQ(finished, std::vector<bool>{true});
    EXPECT_TRUE(SeasonPassManager::IsSeasonPassBasic(SeasonPassType::Christmas));
    EXPECT_EQ(Points(), 0) << "basic adds no points";

    std::string ledgerWhileGranting;
    auto probe = game::IAPController::Instance().onGranted.Subscribe([&](const std::string&) {
        ledgerWhileGranting = *engine::AtomicFile::Read(dir.path / "store.json");
    });
    Buy("qz_season_pass_upgrade_christmas");
    Step(3);
    ASSERT_EQ(finished, (std::vector<bool>{true, true}));
    EXPECT_TRUE(SeasonPassManager::IsSeasonPassPlus(SeasonPassType::Christmas));
    const int afterUpgrade = Points();
    EXPECT_GT(afterUpgrade, 100000) << "plus's 2000 points started and climbed the pass";

    // The game stops once the grant is on disk, before the store heard of it: the store
    // delivers the upgrade again at the next start.
    Restart();
    ASSERT_TRUE(engine::AtomicFile::Write(dir.path / "store.json", ledgerWhileGranting));
    StartShop({});
    Contents();
    Step(3);
    EXPECT_TRUE(SeasonPassManager::IsSeasonPassBasic(SeasonPassType::Christmas)) << "saved";
    EXPECT_TRUE(SeasonPassManager::IsSeasonPassPlus(SeasonPassType::Christmas));
    EXPECT_EQ(Points(), afterUpgrade) << "the second delivery adds no points";
    EXPECT_EQ(Unconfirmed(), 0u);
}

TEST_F(SeasonPassPurchaseTest, APermanentPassesPaidLineIsOpenedByItsPurchaseAndKeptAfterARestart) {
    StartShop();
    Contents();
    Buy("qz_pass_achv_03_merge");
    Step(3);
    ASSERT_EQ(finished, std::vector<bool>{true});
    auto* merges = game::GameContents::Instance()->Pass()->GetPass(game::PassManager::kMergePass);
    ASSERT_NE(merges, nullptr);
    EXPECT_TRUE(merges->HasActivePass());

    Restart();
    StartShop({});
    Contents();
    EXPECT_TRUE(game::GameContents::Instance()
                    ->Pass()
                    ->GetPass(game::PassManager::kMergePass)
                    ->HasActivePass())
        << "saved with the purchase";
    EXPECT_FALSE(game::GameContents::Instance()
                     ->Pass()
                     ->GetPass(game::PassManager::kLevelPass)
                     ->HasActivePass());
}

} // namespace
