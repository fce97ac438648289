// The four permanent passes without a window: which milestone rows each count reaches, a reward
// paid once per line and only for a reached row and an open line, the paid line bought once,
// and the one-time forgetting of claims recorded before the level and merge passes changed.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TempDir.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/tables/GameTables.h"
#include "game/passes/PassManager.h"
#include "game/root/GameEntry.h"
#include "tests/game/TestWallet.h"

namespace {

using game::Pass;
using game::PassManager;
using game::UserAPI;

class PermanentPassTest : public ::testing::Test {
protected:
    engine::testing::TempDir dir;
    engine::Engine engine{engine::EngineOptions{
        .dataDir = dir.path, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine);

    // The user data is loaded before the manager is built, and the manager is made from the
    // shipped tables. The tests therefore take targets and amounts from the rows themselves
    // instead of writing them down.
    void SetUp() override {
        UserAPI::LoadAllData();
        game_test::MakeWallet({{1, 10}, {2, 20}});
        const auto& tables = game::GameTables::Get();
        passes = std::make_unique<PassManager>(tables.passManagerData, tables.passRewardData);
    }
    std::unique_ptr<PassManager> passes;
};

TEST_F(PermanentPassTest, EachTrackReachesTheRowsItsCountHasPassed) {
    ASSERT_EQ(passes->AllPasses().size(), 4u);
    auto& login = *passes->GetPass(PassManager::kLoginPass);
    auto& level = *passes->GetPass(PassManager::kLevelPass);
    auto& merges = *passes->GetPass(PassManager::kMergePass);
    auto& sales = *passes->GetPass(PassManager::kSalesPass);
    // An unknown id gives a null pointer, so callers have to check the result before they
    // dereference it.
    EXPECT_EQ(passes->GetPass(5), nullptr);

    // For the login pass the day count equals the row number, so day 5 opens row 5 and not row 6.
    UserAPI::GetContentsData().LoginDay = 5;
    EXPECT_TRUE(passes->IsReached(login, 5));
    EXPECT_FALSE(passes->IsReached(login, 6));
    EXPECT_EQ(passes->LoginPassDim(), 5);

    // Level 99 is meant to lie above every target in the shipped table, so that all rows count as
    // reached.
    UserAPI::GetLevelData().Level = 99;
    for (size_t row = 1; row <= level.Rewards().size(); ++row) {
        EXPECT_TRUE(passes->IsReached(level, static_cast<int32_t>(row))) << row;
    }
    // Rows count from 1, so size plus one is the first row past the end. It must be reported as
    // not reached, however high the level is.
    EXPECT_FALSE(passes->IsReached(level, static_cast<int32_t>(level.Rewards().size()) + 1));

    // Rewards() is indexed from 0 while rows count from 1, so index 1 is row 2. A count equal to
    // the target is enough to reach it.
    UserAPI::GetPassData().mergeCount = merges.Rewards()[1].value;
    EXPECT_TRUE(passes->IsReached(merges, 2));
    EXPECT_FALSE(passes->IsReached(merges, 3));
    // One sale short of the first target keeps row 1 closed, which pins the limit from below.
    UserAPI::GetPassData().salesCount = sales.Rewards()[0].value - 1;
    EXPECT_FALSE(passes->IsReached(sales, 1));
}

TEST_F(PermanentPassTest, ARewardIsPaidOncePerLineOnlyWhenItsRowAndLineAreOpen) {
    auto& merges = *passes->GetPass(PassManager::kMergePass);
    // The rest of the test buys this pass by its product, so it makes sense only while the pass is
    // sold and not opened by an ad.
    ASSERT_EQ(merges.Prop().paidType, game::PaidType::IAP);
    const auto dia = [] { return UserAPI::GetAssetData().Dia; };
    const auto gold = [] { return UserAPI::GetAssetData().Gold; };
    UserAPI::GetPassData().mergeCount = merges.Rewards()[0].value;
    const int64_t startGold = gold();

    EXPECT_FALSE(passes->Claim(merges, Pass::kFree, 2, 0)) << "row 2 not reached";
    EXPECT_TRUE(passes->AnyClaimable(merges)) << "row 1's free reward waits";
    EXPECT_TRUE(passes->Claim(merges, Pass::kFree, 1, 0));
    EXPECT_FALSE(passes->AnyClaimable(merges)) << "the paid line is still closed";
    EXPECT_FALSE(passes->Claim(merges, Pass::kFree, 1, 0)) << "once";
    // The check relies on the shipped row 1 paying gold on the free line, and the one further down
    // relies on diamonds on the paid line. Changing those reward types in the table means changing
    // this test.
    EXPECT_EQ(gold(), startGold + merges.Rewards()[0].free[0].qty);

    const int64_t startDia = dia();
    EXPECT_FALSE(passes->Claim(merges, Pass::kPaid, 1, 0)) << "the paid line is not bought";
    EXPECT_FALSE(passes->GrantProduct("qz_pass_achv_01_30d")) << "an ad pass sells nothing";
    ASSERT_TRUE(passes->GrantProduct(merges.Prop().iap));
    // Granting a product again succeeds without adding a second entry to activePass, so a purchase
    // delivered twice does no harm.
    ASSERT_TRUE(passes->GrantProduct(merges.Prop().iap));
    EXPECT_EQ(UserAPI::GetPassData().activePass.size(), 1u);
    EXPECT_TRUE(passes->AnyClaimable(merges)) << "bought, row 1's paid reward waits";
    EXPECT_TRUE(passes->Claim(merges, Pass::kPaid, 1, 0));
    EXPECT_FALSE(passes->Claim(merges, Pass::kPaid, 1, 0));
    EXPECT_FALSE(passes->AnyClaimable(merges));
    EXPECT_EQ(dia(), startDia + merges.Rewards()[0].paid[0].qty);
    // A reward index past the end of the row is refused and does not read outside the list.
    EXPECT_FALSE(passes->Claim(merges, Pass::kPaid, 1, 7)) << "no such reward";

    // An ad pass's paid line is open to a claim (its screen shows the ad first).
    auto& login = *passes->GetPass(PassManager::kLoginPass);
    UserAPI::GetContentsData().LoginDay = 1;
    // CanClaim is already true without a purchase, so for an ad pass the screen has to make sure
    // the ad was shown before it claims.
    EXPECT_TRUE(passes->CanClaim(login, Pass::kPaid, 1, 0));
}

TEST_F(PermanentPassTest, TheLevelPassForgetsAnOldClaimOnceAndThenKeepsItsClaims) {
    auto& level = *passes->GetPass(PassManager::kLevelPass);
    auto& login = *passes->GetPass(PassManager::kLoginPass);
    // The claims are written straight into the user data, past ReceiveReward. That leaves them
    // without the mark a newer claim carries, just as an older save would hold them.
    UserAPI::GetPassData().receivePassReward.insert_or_assign(level.RewardKey(0, 1, 0), true);
    UserAPI::GetPassData().receivePassReward.insert_or_assign(login.RewardKey(0, 1, 0), true);
    EXPECT_FALSE(level.IsReceivedReward(0, 1, 0)) << "claimed before the change";
    EXPECT_TRUE(login.IsReceivedReward(0, 1, 0)) << "the login pass did not change";
    level.ReceiveReward(0, 1, 0);
    // The new claim counts because the reward is now also marked as reset. Without that mark the
    // claim would be forgotten again and the reward could be paid repeatedly.
    EXPECT_TRUE(level.IsReceivedReward(0, 1, 0));
    EXPECT_TRUE(level.IsReseted(0, 1, 0));
}

} // namespace
