// Every rewarded-ad button of the game, played from a start through the test driver: the player
// closes the test ad before its end, which pays nothing, and the same button at once shows
// another ad, which watched to its end pays. The board's and the street's buttons reach the ad
// through their services links, which each row below drives as those buttons do.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "game/board/IBoardServices.h"
#include "game/data/UnLockContent.h"
#include "game/data/UserAPI.h"
#include "game/outgame/IStreetRewardAd.h"
#include "game/passes/UIPass.h"
#include "game/passes/UIPassCellItem.h"
#include "game/passes/UIPassContent.h"
#include "game/root/GameController.h"
#include "game/shop/ShopScreens.h"
#include "game/shop/UIRelayBonus.h"
#include "game/shop/UIShop.h"
#include "game/ui/Reward_Encourage.h"
#include "game/ui/UIViews.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

using game::UserAPI;

constexpr const char* kAdClose = "//PlatformSheet/Panel/btnClose";

struct AdButtonsTest : StartupTest {
    // A player who has met the shop and its spotlight, on the board.
    void BootPlayer() {
        WriteServices({{"notifications", {{"permission", "grant"}}}});
        Boot();
        ASSERT_TRUE(ReachBoard());
        UserAPI::GetContentsData().UnLockContents[game::UnLockContent::Shop] = true;
        UserAPI::UpdateLogData("finish_tutorial/shop", 1);
        ASSERT_TRUE(UserAPI::SaveAllData(false));
        Boot();
        ASSERT_TRUE(ReachBoard());
        driver->Frames(60);
    }
    bool AdShows() {
        return driver->RunUntil([this] { return driver->IsActive(kAdClose); }, 120);
    }
    // The test ad is closed a second in, before its end.
    void CloseEarly() {
        ASSERT_TRUE(AdShows());
        driver->Wait(1);
        ASSERT_TRUE(driver->Tap(kAdClose));
        driver->Wait(1);
    }
    void WatchToTheEnd() {
        ASSERT_TRUE(AdShows());
        driver->Wait(6);
        ASSERT_TRUE(driver->Tap(kAdClose));
        driver->Wait(1);
    }
    game::UIViews& views() { return *game::UIViews::Instance(); }
    // Opens the lasting passes on the login pass, whose paid line pays for ads, and finds a
    // reached paid reward; its rows are made a frame each.
    game::UIPassCellItem* OpenPassAdReward() {
        auto* pass = views().Get<game::UIPass>("pass");
        if (pass == nullptr) {
            return nullptr;
        }
        pass->OpenImmediate();
        driver->Frames(120);
        for (auto* item :
             pass->contents[0]->gameObject().GetComponentsInChildren<game::UIPassCellItem>()) {
            if (item->transform().parent()->gameObject().name() == "rootRightItem" &&
                item->IsReceivePossible()) {
                return item;
            }
        }
        return nullptr;
    }
};

// A player signed in to the partner's points: rewarded-ad buttons offer the choice first.
struct PointRewardsSignedIn : game::IPartnerRewards {
    int pointBoxes = 0;
    bool UseEncourage() const override { return true; }
    std::string AdCountryCode() const override { return "KR"; }
    bool OfferWallCanShow() const override { return false; }
    bool OfferWallDueToday() const override { return false; }
    void SetOfferWallShownToday() override {}
    void OpenPointBox() override { ++pointBoxes; }
};

// A board or street button as it uses its link: one ad at a time, paid on the reward.
struct LinkButton {
    bool busy = false;
    int paid = 0;
    void Press(const std::function<void(std::function<void()>, std::function<void()>)>& show) {
        if (busy) {
            return;
        }
        busy = true;
        show(
            [this] {
                busy = false;
                ++paid;
            },
            [this] { busy = false; });
    }
};

TEST_F(AdButtonsTest, AnAdClosedEarlyPaysNothingAndItsButtonShowsAnotherAtOnce) {
    struct Row {
        const char* name;
        std::function<void()> open;
        std::function<void()> press;
        // What the ad pays, counted.
        std::function<int64_t()> count;
    };
    game::UIPassCellItem* passItem = nullptr;
    LinkButton board;
    LinkButton partner;
    LinkButton cart;
    const Row rows[] = {
        {"the energy shop's Watch ad",
         [&] {
             UserAPI::GetAssetData().Energy = 0;
             UserAPI::UpdateLogData("Energy_Charge_Free", 1);
             ASSERT_TRUE(driver->Tap("//Energy"));
             driver->Frames(60);
             ASSERT_TRUE(driver->IsActive("//energyShop"));
         },
         [&] { driver->Tap("//energyShop/Panel/btnFree"); },
         [] { return UserAPI::GetAssetData().Energy; }},
        {"the shop's free diamonds",
         [&] {
             ASSERT_TRUE(driver->Tap("//btnShop"));
             driver->Frames(60);
             auto* shop = game::ShopScreens::Instance().Shop();
             ASSERT_TRUE(shop->isOpen());
             shop->SelectOpenScrollPosition(game::UIShop::ShopType::FreeDia);
             driver->Frames(10);
         },
         [&] { driver->Tap("//btnFreeDia"); }, [] { return UserAPI::GetAssetData().Dia; }},
        {"a lasting pass's ad line",
         [&] {
             passItem = OpenPassAdReward();
             ASSERT_NE(passItem, nullptr) << "a reached paid reward of the ad pass";
         },
         [&] { passItem->OnTap(); }, [&] { return passItem->IsReceivePossible() ? 0 : 1; }},
        {"the relay bonus's video",
         [&] {
             auto* relay = views().Find("relayBonus");
             ASSERT_NE(relay, nullptr);
             relay->OpenImmediate();
             driver->Frames(60);
         },
         [&] { driver->Tap("//relayBonus/Panel/btnVideo"); },
         [] { return UserAPI::GetLogData(game::UIRelayBonus::kIdxKey, 0); }},
        // The bottom bar's battery, lock and bubble ads, the inventory's slots and the roulette.
        {"the board's ad buttons", [] {},
         [&] {
             board.Press([](auto reward, auto noReward) {
                 game::IBoardServices::RewardedAd("inventory", reward, noReward);
             });
         },
         [&] { return board.paid; }},
        // The daily bonus track's video cells.
        {"the board's partner ad buttons", [] {},
         [&] {
             partner.Press([](auto reward, auto noReward) {
                 game::IBoardServices::PartnerRewardedAd("daily_bonus_track", reward, noReward);
             });
         },
         [&] { return partner.paid; }},
        {"the street's cart",
         [&] {
             game::GameController::Instance()->GoToOutGame();
             driver->Wait(3);
             ASSERT_NE(game::IStreetRewardAd::Current(), nullptr);
         },
         [&] {
             cart.Press([](auto reward, auto noReward) {
                 game::IStreetRewardAd::Current()->ShowRewardAd("ad_cart", reward, noReward);
             });
         },
         [&] { return cart.paid; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        BootPlayer();
        row.open();
        if (HasFatalFailure()) {
            return;
        }
        const int64_t before = row.count();
        row.press();
        CloseEarly();
        EXPECT_EQ(row.count(), before) << "closed early, nothing is paid";
        row.press();
        if (!AdShows()) {
            ADD_FAILURE() << "the button shows no other ad";
            continue;
        }
        WatchToTheEnd();
        driver->Wait(1);
        EXPECT_GT(row.count(), before) << "watched to its end, the ad pays";
    }
}

// With the partner's points signed in, the pass's ad reward asks first: a close pays nothing and
// leaves the reward ready; either choice plays the ad, and only the point reward opens the
// partner's point box after it.
TEST_F(AdButtonsTest, ThePassAdRewardOffersThePointChoiceFirst) {
    const std::pair<const char*, int> choices[] = {
        {"//rewardEncourage/Panel/btnNormalReward", 0},
        {"//rewardEncourage/Panel/btnNaverReward", 1},
    };
    for (const auto& [button, pointBoxes] : choices) {
        SCOPED_TRACE(button);
        // Each choice from a new player: the login pass has one reached paid reward.
        Stop();
        std::filesystem::remove_all(dir.path);
        std::filesystem::create_directories(dir.path);
        BootPlayer();
        PointRewardsSignedIn points;
        auto attached = game::IPartnerRewards::Set(&points);
        auto* item = OpenPassAdReward();
        ASSERT_NE(item, nullptr);
        auto* choice = views().Get<game::Reward_Encourage>("rewardEncourage");
        ASSERT_NE(choice, nullptr);

        item->OnTap();
        driver->Frames(30);
        ASSERT_TRUE(choice->isOpen()) << "the choice comes before any ad";
        EXPECT_FALSE(driver->IsActive(kAdClose));
        ASSERT_TRUE(driver->Tap("//rewardEncourage/Panel/btnClose"));
        driver->Frames(30);
        EXPECT_TRUE(item->IsReceivePossible()) << "a closed choice pays nothing";

        item->OnTap();
        driver->Frames(30);
        ASSERT_TRUE(choice->isOpen()) << "the reward can be tried again at once";
        ASSERT_TRUE(driver->Tap(button));
        WatchToTheEnd();
        driver->Wait(1);
        EXPECT_FALSE(item->IsReceivePossible()) << "watched to its end, the ad pays";
        EXPECT_EQ(points.pointBoxes, pointBoxes);
    }
}

} // namespace
} // namespace shell_test
