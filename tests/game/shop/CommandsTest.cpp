#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AutoPresenter.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/task/Task.h"
#include "game/data/UserAPI.h"
#include "game/services/SDKInitializer.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/CommandRewardAD.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "tests/game/PlatformRunTest.h"

using engine::StoreSettings;
using game::CommandPurchaseIAP;
using game::CommandRewardAD;
using game::IAPController;
using game::UserAPI;
using ShopTest = game_test::PlatformRunTest;

namespace {

struct CommandsTest : ShopTest {
    std::vector<bool> finished;

    // The catalogue and the store as start-up leaves them.
    void StartShop(StoreSettings settings = {.buy = StoreSettings::Buy::Complete}) {
        SetStore(settings);
        auto init = IAPController::Instance().Init();
        init.Start();
        Step(5);
        ASSERT_TRUE(game::InAppPurchase::GetInstance().IsInitialized());
    }
    void Buy(const std::string& sku) {
        std::make_shared<CommandPurchaseIAP>(sku, [this](bool ok) {
            finished.push_back(ok);
        })->Execute();
    }
};

} // namespace

TEST_F(CommandsTest, APaidPurchaseIsGrantedRecordedOnceAndCounted) {
    StartShop();
    Buy("qz_pack_dia_01");
    Step(3);
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 300);
    EXPECT_EQ(UserAPI::GetAssetData().Energy, 100 + 100);
    auto& purchase = UserAPI::GetPurchase();
    ASSERT_TRUE(purchase.InAppData.contains("qz_pack_dia_01"));
    const int64_t firstTime = purchase.InAppData.at("qz_pack_dia_01").purchaseTime;
    EXPECT_GT(firstTime, 0);
    EXPECT_EQ(IAPController::Instance().GetIAP("qz_pack_dia_01")->purchaseTime, 0)
        << "the catalogue row itself stays unstamped";

    Buy("qz_pack_dia_01");
    Step(3);
    EXPECT_EQ(finished, (std::vector<bool>{true, true}));
    EXPECT_EQ(IAPController::Instance().GetPurchaseCount("qz_pack_dia_01"), 2);
    EXPECT_EQ(purchase.InAppData.at("qz_pack_dia_01").purchaseTime, firstTime);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 600);
}

TEST_F(CommandsTest, UnknownCancelledAndFailedPurchasesGrantNothing) {
    StartShop({.buy = StoreSettings::Buy::Cancel});
    engine::LogCapture log;
    Buy("qz_not_sold");
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("Not Registered IAP qz_not_sold"));

    Buy("qz_dia_02_660");
    Step(3);
    platform().store().SetSettings({.buy = StoreSettings::Buy::Fail});
    Buy("qz_dia_02_660");
    Step(3);
    EXPECT_EQ(finished, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 0);
    EXPECT_TRUE(UserAPI::GetPurchase().PurchaseCount.empty());
}

TEST_F(CommandsTest, AnAnswerForAnotherProductGrantsWhatWasPaid) {
    StartShop();
    // Paid for the diamonds, but the starter pack's command holds the answer slot.
    platform().store().InitiatePurchase("qz_dia_01_300");
    std::make_shared<CommandPurchaseIAP>("qz_pack_starter", [this](bool ok) {
        finished.push_back(ok);
    })->Execute();
    Step(4);
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 300);
    EXPECT_EQ(IAPController::Instance().GetPurchaseCount("qz_dia_01_300"), 1);
    EXPECT_EQ(IAPController::Instance().GetPurchaseCount("qz_pack_starter"), 0);
}

TEST_F(CommandsTest, APurchaseLeftFromAnEarlierRunIsGrantedAtTheNextStart) {
    SetStore({.buy = StoreSettings::Buy::Complete});
    auto& iap = game::InAppPurchase::GetInstance();
    iap.InitializePurchasing({{"qz_dia_03_1440", 0}});
    Step(3);
    platform().store().InitiatePurchase("qz_dia_03_1440");
    Step(3);
    ASSERT_EQ(platform().store().Unconfirmed().size(), 1u);
    UserAPI::SaveAllData(false);

    Restart();
    UserAPI::LoadAllData();
    StartShop({});
    Step(2);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 1440);
    EXPECT_TRUE(UserAPI::GetPurchase().InAppData.contains("qz_dia_03_1440"));
    EXPECT_TRUE(platform().store().Unconfirmed().empty());
}

TEST_F(CommandsTest, RewardedAdPaysSkipsOrFails) {
    platform().Configure({.region = "US"});
    // Ad removal owned and the ad skippable: paid at once, without a video.
    std::vector<std::string> calls;
    auto command = [&](CommandRewardAD::ADType type) {
        return std::make_shared<CommandRewardAD>(
            type, [&] { calls.push_back("reward"); }, [&] { calls.push_back("fail"); },
            [&] { calls.push_back("close"); });
    };
    game::IAP_Data owned;
    owned.sku = "qz_adremove_all";
    owned.purchaseTime = 1'700'000'000;
    UserAPI::GetPurchase().InAppData.insert_or_assign(owned.sku, owned);
    command(CommandRewardAD::ADType::Max)->Execute(0, "", true);
    EXPECT_EQ(calls, (std::vector<std::string>{"reward", "close"}));

    // No network started yet: the fail action.
    calls.clear();
    command(CommandRewardAD::ADType::Max)->Execute(0, "", false);
    EXPECT_EQ(calls, std::vector<std::string>{"fail"});

    // A watched video pays, then closes, after the short pause.
    calls.clear();
    auto presenter = std::make_shared<engine::AutoPresenter>();
    platform().SetPresenter(presenter);
    game::SDKInitializer::Instance().InitSDK();
    StepSeconds(2);
    command(CommandRewardAD::ADType::Max)->Execute(0, "", false);
    StepSeconds(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"reward", "close"}));
    EXPECT_EQ(UserAPI::GetLogData("SHOW_AD", 0), 1);
    platform().SetPresenter(nullptr);
}

TEST_F(CommandsTest, PayingRegionsWatchTheSecondNetworksVideo) {
    platform().Configure({.region = "KR"});
    auto presenter = std::make_shared<engine::AutoPresenter>();
    platform().SetPresenter(presenter);
    std::vector<std::string> calls;
    auto command = [&] {
        return std::make_shared<CommandRewardAD>(
            CommandRewardAD::ADType::Max, [&] { calls.push_back("reward"); },
            [&] { calls.push_back("fail"); }, [&] { calls.push_back("close"); });
    };
    EXPECT_EQ(command()->type(), CommandRewardAD::ADType::Popcorn);

    // Before the network is ready the video fails; afterwards it pays and closes.
    command()->Execute(0, "qzBottomBar00001", false);
    StepSeconds(1);
    EXPECT_EQ(calls, std::vector<std::string>{"fail"});
    calls.clear();
    game::SDKInitializer::Instance().InitSDK();
    StepSeconds(2);
    ASSERT_TRUE(game::SDKInitializer::Instance().AdPopcornInitialize());
    command()->Execute(0, "qzBottomBar00001", false);
    StepSeconds(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"reward", "close"}));
    ASSERT_FALSE(presenter->shown().empty());
    platform().SetPresenter(nullptr);
}
