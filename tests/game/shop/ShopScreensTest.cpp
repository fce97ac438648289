// The shop played from a fresh start through the test driver: it opens from the HUD and lists
// its products with the sandbox prices; a diamond pack is granted once, also when the game stops
// before the store answers; limited goods are bought once and redrawn for 7 diamonds; the
// expansion row opens on the board; a refused diamond spend opens one screen of the wallet's
// offers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/json/StateReport.h"
#include "engine/platform/PlatformModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/data/TimeProvider.h"
#include "game/data/UnLockContent.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/hud/InGameUI.h"
#include "game/hud/UIGameHud.h"
#include "game/shop/EnergyShop.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "game/shop/LimitedGoods.h"
#include "game/shop/PortalOffers.h"
#include "game/shop/ShopScreens.h"
#include "game/shop/UIProductItem.h"
#include "game/shop/UIShop.h"
#include "game/shop/UIWeeklyPackage.h"
#include "game/shop/UIWeeklyPackageParade.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewController.h"
#include "game/ui/ViewSwitch.h"
#include "game/unlocks/GameUnlockContents.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

using game::UIShop;
using game::UserAPI;

struct ShopScreensTest : StartupTest {
    void BootShop(const nlohmann::json& store = {{"buy", "complete"}}) {
        WriteServices({{"notifications", {{"permission", "grant"}}}, {"store", store}});
        Boot();
        ASSERT_TRUE(ReachBoard());
        driver->Frames(60);
        if (!game::GameUnlockContents::unlockShop()) {
            // A player who has met the shop (its unlock on the street is played below).
            UserAPI::GetContentsData().UnLockContents[game::UnLockContent::Shop] = true;
            // ... and has seen its spotlight.
            UserAPI::UpdateLogData("finish_tutorial/shop", 1);
            ASSERT_TRUE(UserAPI::SaveAllData(false));
            Boot();
            ASSERT_TRUE(ReachBoard());
            driver->Frames(60);
        }
    }
    UIShop* Shop() { return game::ShopScreens::Instance().Shop(); }
    // The player taps the HUD's shop button (the spotlight's hole the first time).
    void OpenShop() {
        ASSERT_TRUE(driver->IsActive("//btnShop"));
        ASSERT_TRUE(driver->Tap("//btnShop"));
        driver->Frames(60);
        ASSERT_TRUE(Shop()->isOpen());
    }
    // Brings a section to the top of the list and taps a button in it.
    void TapInShop(UIShop::ShopType section, const std::string& path) {
        Shop()->SelectOpenScrollPosition(section);
        driver->Frames(10);
        ASSERT_TRUE(driver->Tap(path)) << path;
    }
    // The test ad shows; the player watches it to its end and closes it.
    void WatchAd() {
        ASSERT_TRUE(driver->RunUntil(
            [this] { return driver->IsActive("//PlatformSheet/Panel/btnClose"); }, 120));
        driver->Wait(6);
        ASSERT_TRUE(driver->Tap("//PlatformSheet/Panel/btnClose"));
        driver->Wait(1);
    }
    size_t Unconfirmed() {
        return engine->Module<engine::PlatformModule>().store().Unconfirmed().size();
    }
    nlohmann::json ShopState() { return engine::StateReport::Collect()["shop"]; }
};

TEST_F(ShopScreensTest, TheShopButtonComesOnTheStreetOnceItHasADecoration) {
    WriteServices({{"notifications", {{"permission", "grant"}}}});
    Boot();
    ASSERT_TRUE(ReachBoard());
    driver->Frames(60);
    EXPECT_FALSE(driver->IsActive("//btnShop")) << "not on the board before";
    game::ViewSwitch::ToOutGame();
    driver->Frames(240);
    EXPECT_FALSE(driver->IsActive("//btnShop")) << "nor on a street without decorations";
    // The first decoration bought (the street's own spotlight seen before).
    UserAPI::GetMetaData().BuildProcess.at(1).DecoItems.at(0).Equipped = true;
    UserAPI::GetContentsData().UnLockContents[game::UnLockContent::OutGame] = true;
    UserAPI::UpdateLogData("finish_tutorial/outgame", 1);
    game::ViewSwitch::ToInGame();
    driver->Frames(120);
    game::ViewSwitch::ToOutGame();
    ASSERT_TRUE(driver->RunUntil([this] { return driver->IsActive("//btnShop"); }, 600));
    EXPECT_TRUE(game::GameUnlockContents::unlockShop());
    game::ViewSwitch::ToInGame();
    driver->Frames(180);
    ASSERT_TRUE(driver->Tap("//btnShop"));
    driver->Frames(60);
    EXPECT_TRUE(Shop()->isOpen()) << "from the board's HUD";
    // It stays on the board after a restart.
    Shop()->Close();
    driver->Frames(60);
    Boot();
    ASSERT_TRUE(ReachBoard());
    driver->Frames(60);
    EXPECT_TRUE(driver->IsActive("//btnShop"));
}

TEST_F(ShopScreensTest, TheShopListsItsProductsWithPricesAndADiamondPackIsGrantedOnce) {
    BootShop();
    OpenShop();
    // Every product cell of the first tab shows the sandbox store's price.
    int cells = 0;
    for (const auto& row : game::IAPController::Instance().Catalogue()) {
        auto* go = driver->Find("//" + row.sku);
        if (go == nullptr || !go->transform().IsChildOf(Shop()->transform())) {
            continue;
        }
        ++cells;
        if (auto* portal = go->GetComponent<game::UIMagicPortalShop>()) {
            EXPECT_FALSE(portal->priceText->text().empty()) << row.sku;
            continue;
        }
        auto* cell = go->GetComponent<game::UIProductItem>();
        ASSERT_NE(cell, nullptr) << row.sku;
        EXPECT_FALSE(cell->priceTxt().empty()) << row.sku;
        EXPECT_FALSE(cell->txtTitle->text().empty() || cell->txtTitle->text().front() == '@')
            << row.sku << " has a title";
    }
    EXPECT_EQ(cells, 16) << "packs, boosters, battery, diamonds and portals";

    TapInShop(UIShop::ShopType::Dia, "//qz_dia_01_300/btnBuy");
    driver->RunUntil([] { return UserAPI::GetAssetData().Dia > 0; }, 1200);
    driver->Frames(30);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 300);
    EXPECT_EQ(Unconfirmed(), 0u);

    // The scroll brought the diamonds to the top: a later section is not in the way.
    Boot();
    ASSERT_TRUE(ReachBoard());
    driver->Frames(60);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 300) << "granted once across the restart";
}

// The store's own sheet asks the player; the game's waiting spinner behind it covers neither its
// look nor its buttons.
TEST_F(ShopScreensTest, TheStoresSheetAnswersThePlayerAboveTheWaitingSpinner) {
    BootShop({{"buy", "ask"}});
    OpenShop();
    TapInShop(UIShop::ShopType::Dia, "//qz_dia_01_300/btnBuy");
    ASSERT_TRUE(
        driver->RunUntil([this] { return driver->IsActive("//PlatformSheet/Panel/btnBuy"); }, 300));
    driver->Frames(10);
    ASSERT_TRUE(driver->Tap("//PlatformSheet/Panel/btnBuy"));
    driver->RunUntil([] { return UserAPI::GetAssetData().Dia > 0; }, 600);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 300);
    EXPECT_FALSE(driver->IsActive("//PlatformSheet"));
}

// A pack sold once steps to its next size in the same cell, with that size's price, and the list
// never shows one product twice, before the purchase, after it and after a restart.
TEST_F(ShopScreensTest, APackSoldOnceStepsToItsNextSizeInItsOwnCell) {
    BootShop();
    OpenShop();
    auto shown = [this] {
        std::vector<std::string> skus;
        for (auto* cell : Shop()->gameObject().GetComponentsInChildren<game::UIProductItem>()) {
            skus.push_back(cell->sku);
        }
        return skus;
    };
    auto once = [](std::vector<std::string> skus) {
        std::sort(skus.begin(), skus.end());
        return std::adjacent_find(skus.begin(), skus.end()) == skus.end();
    };
    EXPECT_TRUE(once(shown()));
    TapInShop(UIShop::ShopType::EnergyDiaPack, "//qz_pack_energy_01/btnBuy");
    driver->RunUntil([] { return UserAPI::GetAssetData().Dia > 0; }, 600);
    driver->Frames(30);
    auto* cell = driver->Find("//qz_pack_energy_01")->GetComponent<game::UIProductItem>();
    EXPECT_EQ(cell->sku, "qz_pack_energy_02");
    EXPECT_EQ(cell->priceTxt(),
              game::InAppPurchase::GetInstance().GetLocalizePrice("qz_pack_energy_02"));
    EXPECT_FALSE(cell->priceTxt().empty());
    EXPECT_TRUE(once(shown()));

    Boot();
    ASSERT_TRUE(ReachBoard());
    OpenShop();
    cell = driver->Find("//qz_pack_energy_01")->GetComponent<game::UIProductItem>();
    EXPECT_EQ(cell->sku, "qz_pack_energy_02");
    EXPECT_FALSE(cell->priceTxt().empty());
    EXPECT_TRUE(once(shown()));
}

TEST_F(ShopScreensTest, APurchaseCutShortByTheGameStoppingIsGrantedOnceAtTheNextStart) {
    // The payment is still outstanding when the game stops; it clears by the next start, when
    // the store delivers it.
    BootShop({{"buy", "pending"}});
    OpenShop();
    TapInShop(UIShop::ShopType::Dia, "//qz_dia_02_660/btnBuy");
    driver->Frames(30);
    ASSERT_EQ(UserAPI::GetAssetData().Dia, 0);
    Stop();
    BootShop({{"buy", "complete"}});
    driver->Frames(120);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 660);
    EXPECT_EQ(game::IAPController::Instance().GetPurchaseCount("qz_dia_02_660"), 1);
    Boot();
    ASSERT_TRUE(ReachBoard());
    driver->Frames(120);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 660);
}

TEST_F(ShopScreensTest, ALimitedGoodIsPaidAndPlacedOnceAndARedrawChargesOnce) {
    BootShop();
    UserAPI::GetAssetData().Dia = 100;
    OpenShop();
    ASSERT_TRUE(driver->Tap("//tab1"));
    driver->Frames(10);
    auto offers = ShopState()["limitedGoods"]["offers"];
    ASSERT_EQ(offers.size(), 9u);
    const int64_t price = offers[0]["price"];
    ASSERT_GT(price, 0);
    const auto eventItems = UserAPI::GetContentsData().EventItems.size();
    // A double tap pays once.
    ASSERT_TRUE(driver->Tap("//limitedGoods/slot0/btnBuy"));
    driver->Tap("//limitedGoods/slot0/btnBuy");
    driver->Frames(30);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 100 - price);
    EXPECT_EQ(UserAPI::GetContentsData().EventItems.size(), eventItems + 1) << "placed once";
    EXPECT_TRUE(ShopState()["limitedGoods"]["offers"][0]["purchased"]);

    // Kept across a restart: bought, paid once, and not for sale again.
    Boot();
    ASSERT_TRUE(ReachBoard());
    driver->Frames(60);
    auto& goods = game::LimitedGoods::Instance();
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 100 - price);
    EXPECT_EQ(goods.ShopProducts().at(0).purchased, true);
    EXPECT_EQ(goods.Buy(goods.ShopProducts().at(0).id),
              game::LimitedGoods::BuyResult::AlreadyBought);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 100 - price);

    // The paid redraw takes 7 once and draws a new offer.
    const auto before = goods.ShopProducts();
    const auto dia = UserAPI::GetAssetData().Dia;
    OpenShop();
    ASSERT_TRUE(driver->Tap("//tab1"));
    driver->Frames(10);
    ASSERT_TRUE(driver->Tap("//limitedGoods/btnRefresh"));
    driver->Frames(10);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, dia - game::LimitedGoods::kRefreshCost);
    EXPECT_NE(goods.ShopProducts().at(0).id, before.at(0).id);
    EXPECT_FALSE(goods.ShopProducts().at(0).purchased);
}

TEST_F(ShopScreensTest, BuyingTheExpansionRowFromTheShopOpensItOnTheBoard) {
    BootShop();
    UserAPI::GetLevelData().Level = 5;
    auto* board = game::BoardController::Current();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->GetCell(0, 0)->IsLock);
    OpenShop();
    TapInShop(UIShop::ShopType::Dia, "//secExpand/boardExpand/btnBuy");
    // The store answers on a worker's time: wait for the row rather than a count of frames.
    driver->RunUntil([board] { return !board->GetCell(0, 0)->IsLock; }, 1200);
    driver->Frames(60);
    EXPECT_EQ(game::IAPController::Instance().GetPurchaseCount("qz_expand_board_2"), 1);
    EXPECT_FALSE(board->GetCell(0, 0)->IsLock);
    EXPECT_FALSE(Shop()->isOpen()) << "the shop closes once the row is open";
    Boot();
    ASSERT_TRUE(ReachBoard());
    driver->Frames(60);
    EXPECT_FALSE(game::BoardController::Current()->GetCell(0, 0)->IsLock);
}

TEST_F(ShopScreensTest, ARefusedDiamondSpendOpensOneScreenOfTheOffers) {
    BootShop();
    auto* wallet = game::UserController::Instance();
    ASSERT_NE(wallet, nullptr);
    // First the one-time gift; a second refusal while it shows opens nothing more.
    EXPECT_FALSE(wallet->AddDia(-50));
    EXPECT_FALSE(wallet->AddDia(-50));
    driver->Frames(60);
    EXPECT_TRUE(driver->IsActive("//freeDiaGift"));
    EXPECT_FALSE(driver->IsActive("//lowResource"));
    ASSERT_TRUE(driver->Tap("//freeDiaGift/Panel/btnReward"));
    driver->Frames(60);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 150);
    EXPECT_FALSE(driver->IsActive("//freeDiaGift"));
    // Then the last-chance sale, once a day; two refusals still open one screen.
    EXPECT_FALSE(wallet->AddDia(-500));
    EXPECT_FALSE(wallet->AddDia(-500));
    driver->Frames(60);
    EXPECT_TRUE(driver->IsActive("//onlyOneChance"));
    EXPECT_FALSE(driver->IsActive("//lowResource"));
    ASSERT_TRUE(driver->Tap("//onlyOneChance/Panel/btnClose"));
    driver->Frames(60);
    // Then the not-enough-diamonds popup, whose button leads to the shop.
    EXPECT_FALSE(wallet->AddDia(-500));
    EXPECT_FALSE(wallet->AddDia(-500));
    driver->Frames(60);
    EXPECT_TRUE(driver->IsActive("//lowResource"));
    EXPECT_FALSE(driver->IsActive("//freeDiaGift"));
    EXPECT_EQ(game::ViewController::ViewOpenQueue().size(), 0u) << "no second screen waits";
    ASSERT_TRUE(driver->Tap("//lowResource/Panel/btnGo"));
    driver->Frames(60);
    EXPECT_FALSE(driver->IsActive("//lowResource"));
    EXPECT_TRUE(Shop()->isOpen());
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 150);
}

TEST_F(ShopScreensTest, APointsPurchasePaidOutsideTheGameIsReceivedOnceThroughItsPopup) {
    const nlohmann::json store = {{"buy", "complete"}, {"deliverAtStart", {"qz_dia_02_660_gp"}}};
    BootShop(store);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 0) << "nothing is granted at the delivery";
    EXPECT_EQ(ShopState()["pointsPurchasesWaiting"], 1);
    // The next switch of view announces it; the message leads to the receiver.
    game::ViewSwitch::ToOutGame();
    ASSERT_TRUE(driver->RunUntil([this] { return driver->IsActive("//messagePopup"); }, 600));
    driver->Frames(60);
    auto* message = driver->Find("//messagePopup/Panel/txtMsg")->GetComponent<engine::Text>();
    EXPECT_NE(message->text().find("660"), std::string::npos) << message->text();
    ASSERT_TRUE(driver->Tap("//messagePopup/Panel/btnConfirm"));
    driver->Frames(60);
    ASSERT_TRUE(driver->IsActive("//googlePointReceiver"));
    EXPECT_TRUE(driver->IsActive("//row_qz_dia_02_660_gp"));
    ASSERT_TRUE(driver->Tap("//googlePointReceiver/Panel/btnReceive"));
    driver->Frames(60);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 660);
    EXPECT_EQ(Unconfirmed(), 0u) << "confirmed with the store";

    // Delivered once per data folder, granted once.
    BootShop(store);
    game::ViewSwitch::ToOutGame();
    driver->Frames(300);
    EXPECT_FALSE(driver->IsActive("//googlePointReceiver"));
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 660);
}

TEST_F(ShopScreensTest, TheEnergyShopSellsAtARisingPriceAndResetsItsDayOnce) {
    BootShop();
    auto& asset = UserAPI::GetAssetData();
    asset.Dia = 1000;
    asset.Energy = 0;
    ASSERT_TRUE(driver->Tap("//Energy"));
    driver->Frames(60);
    ASSERT_TRUE(driver->IsActive("//energyShop"));
    auto energyShop = [this] { return ShopState()["energyShop"]; };

    // Diamonds: 20, 30, 40 ... up to 100 from the ninth purchase of the day on.
    const int64_t prices[] = {20, 30, 40, 50, 60, 70, 80, 90, 100, 100};
    int64_t dia = 1000;
    for (int64_t price : prices) {
        ASSERT_EQ(energyShop()["diaPrice"], price);
        ASSERT_TRUE(driver->Tap("//energyShop/Panel/btnDia"));
        driver->Frames(2);
        dia -= price;
        ASSERT_EQ(asset.Dia, dia);
    }
    EXPECT_EQ(asset.Energy, 1000);

    // The free charge once, then five ads a day of 20 to 60.
    ASSERT_TRUE(driver->Tap("//energyShop/Panel/btnFree"));
    driver->Frames(2);
    EXPECT_EQ(asset.Energy, 1100);
    EXPECT_TRUE(energyShop()["freeTaken"]);
    for (int64_t qty : {20, 30, 40, 50, 60}) {
        const auto before = asset.Energy;
        ASSERT_TRUE(driver->Tap("//energyShop/Panel/btnFree"));
        WatchAd();
        driver->RunUntil([&] { return asset.Energy != before; }, 120);
        ASSERT_EQ(asset.Energy, before + qty);
    }
    EXPECT_FALSE(driver->IsActive("//energyShop/Panel/btnFree")) << "five ads today";
    EXPECT_EQ(energyShop()["adViews"], 5);

    // The ads put the starter pack on offer: the HUD's button counts its 48 hours down and
    // opens it.
    EXPECT_TRUE(ShopState()["offers"]["starterPack"]["unlocked"]);
    ASSERT_TRUE(driver->Tap("//energyShop/Panel/btnClose"));
    driver->Frames(60);
    auto* pack = game::InGameUI::Instance()->Hud()->StarterPackHud();
    ASSERT_TRUE(pack->activeInHierarchy());
    auto* countdown = pack->transform().Find("txtTime")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(countdown->text().substr(0, 6), "47:59:") << countdown->text();
    ASSERT_TRUE(driver->Tap("//rightButtons/starterPack"));
    driver->Frames(60);
    auto* popup = game::UIViews::Instance()->Find("starterPack");
    ASSERT_TRUE(popup->isOpen());
    EXPECT_FALSE(popup->gameObject()
                     .transform()
                     .Find("Panel/qz_pack_starter")
                     ->gameObject()
                     .GetComponent<game::UIProductItem>()
                     ->priceTxt()
                     .empty());
    popup->Close();
    driver->Frames(60);

    // The clock turned back resets nothing; the next day resets once, and turning the clock back
    // from there does not lock the counts until that day comes round again.
    game::TimeProvider::SetOffset(engine::TimeSpan(-2, 0, 0, 0));
    EXPECT_EQ(energyShop()["diaPrice"], 100);
    EXPECT_EQ(energyShop()["adViews"], 5);
    game::TimeProvider::SetOffset(engine::TimeSpan(1, 0, 0, 0));
    EXPECT_EQ(energyShop()["diaPrice"], 20);
    EXPECT_EQ(energyShop()["adViews"], 0);
    EXPECT_TRUE(energyShop()["freeTaken"]) << "the free charge never returns";
    ASSERT_TRUE(game::EnergyShop::BuyWithDia());
    EXPECT_EQ(energyShop()["diaPrice"], 30);
    game::TimeProvider::SetOffset(engine::TimeSpan());
    EXPECT_EQ(energyShop()["diaPrice"], 30) << "back to today: no second reset";
    game::TimeProvider::SetOffset(engine::TimeSpan(1, 0, 0, 0));
    EXPECT_EQ(energyShop()["diaPrice"], 20) << "tomorrow again resets once";

    // Past its 48 hours the starter pack's button goes.
    game::TimeProvider::SetOffset(engine::TimeSpan(2, 1, 0, 0));
    driver->Frames(10);
    EXPECT_FALSE(pack->activeSelf());
}

TEST_F(ShopScreensTest, TheDoubleDiamondDayOpensOnceOnTheStreetAndPaysTheDiamondsTwice) {
    BootShop();
    // A player of three floors past the first day, on a Tuesday.
    auto& floors = UserAPI::GetMetaData().BuildProcess;
    const auto first = floors.at(1);
    floors[2] = first;
    floors[3] = first;
    UserAPI::GetContentsData().FirstSession -= engine::TimeSpan(3, 0, 0, 0).Ticks();
    ASSERT_TRUE(UserAPI::SaveAllData(false));
    Boot();
    ASSERT_TRUE(ReachBoard());
    int days = 0;
    while (game::TimeProvider::Now().DayOfWeek() != engine::DayOfWeek::Tuesday) {
        game::TimeProvider::SetOffset(engine::TimeSpan(++days, 0, 0, 0));
    }
    auto* offer = game::ShopScreens::Instance().DoubleDia();
    ASSERT_TRUE(offer->CanPurchase());
    // The day's parade, which comes first, was seen.
    auto* parade = game::UIViews::Instance()->Get<game::UIWeeklyPackageParade>("energyParade");
    ASSERT_TRUE(parade->CanPurchase());
    parade->SetDailyVisit(true);

    game::ViewSwitch::ToOutGame();
    ASSERT_TRUE(driver->RunUntil([&] { return offer->isOpen(); }, 900)) << "opens by itself";
    driver->Frames(60);
    EXPECT_TRUE(offer->DailyVisit());
    EXPECT_TRUE(driver->IsActive("//btnDiaDouble")) << "the HUD's offer button";
    ASSERT_TRUE(driver->Tap("//doubleDia/Panel/btnDouble"));
    driver->Frames(90);
    ASSERT_TRUE(Shop()->isOpen());
    EXPECT_FALSE(offer->isOpen());
    EXPECT_TRUE(driver->IsActive("//doubleTag")) << "the diamonds carry the day's tag";
    ASSERT_TRUE(driver->Tap("//qz_dia_01_300/btnBuy")) << "scrolled to the diamonds";
    driver->RunUntil([] { return UserAPI::GetAssetData().Dia > 0; }, 1200);
    driver->Frames(30);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 600);
    EXPECT_TRUE(offer->DailyPurchase());
    EXPECT_FALSE(offer->CanPurchase()) << "once a period";
    EXPECT_TRUE(ShopState()["offers"]["doubleDia"]["bought"]);

    // The next arrival the same day opens nothing, and a second pack pays once.
    Shop()->Close();
    game::ViewSwitch::ToInGame();
    driver->Frames(120);
    game::ViewSwitch::ToOutGame();
    driver->Frames(300);
    EXPECT_FALSE(offer->isOpen());
    EXPECT_FALSE(driver->IsActive("//btnDiaDouble"));
    Boot();
    ASSERT_TRUE(ReachBoard());
    driver->Frames(60);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 600) << "both grants were saved";
}

} // namespace
} // namespace shell_test
