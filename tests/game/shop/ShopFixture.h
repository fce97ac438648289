#pragma once
// The shop as start-up leaves it: the save record loaded, a reward routine that pays the
// currencies into the wallet and keeps every other row it is handed, the catalogue built and
// the sandbox store started.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/data/UserAPI.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "tests/game/PlatformRunTest.h"

namespace game_test {

struct ShopFixture : PlatformRunTest {
    using ItemType = game::ItemType;
    // The kinds the reward routine takes; the others it refuses.
    std::set<ItemType> routineTakes = {
        ItemType::Gold,      ItemType::Dia,         ItemType::Star,           ItemType::Energy,
        ItemType::BoardItem, ItemType::BoostEnergy, ItemType::UnlimitedEnergy};
    // What the routine granted other than currencies, as "kind value x qty".
    std::vector<std::string> otherRewards;
    std::vector<bool> finished;

    void InstallRoutine() {
        game::IAPController::Instance().SetItemProvider(
            {[this](const game::IAP_Data::ProvideItem& item) {
                 return routineTakes.contains(item.type);
             },
             [this](const game::IAP_Data::ProvideItem& item) {
                 auto& wallet = game::UserAPI::GetAssetData();
                 switch (item.type) {
                 case ItemType::Gold:
                     wallet.Gold += item.qty;
                     return;
                 case ItemType::Dia:
                     wallet.Dia += item.qty;
                     return;
                 case ItemType::Star:
                     wallet.Star += item.qty;
                     return;
                 case ItemType::Energy:
                     wallet.Energy += item.qty;
                     return;
                 default:
                     otherRewards.push_back(std::to_string(static_cast<int>(item.type)) + " " +
                                            item.value.value_or("") + " x" +
                                            std::to_string(item.qty));
                 }
             }});
    }
    void StartShop(engine::StoreSettings settings = {.buy = engine::StoreSettings::Buy::Complete},
                   bool routine = true) {
        game::UserAPI::LoadAllData();
        SetStore(settings);
        if (routine) {
            InstallRoutine();
        }
        auto init = game::IAPController::Instance().Init();
        init.Start();
        Step(5);
        ASSERT_TRUE(game::InAppPurchase::GetInstance().IsInitialized());
    }
    void Buy(const std::string& sku) {
        std::make_shared<game::CommandPurchaseIAP>(sku, [this](bool ok) {
            finished.push_back(ok);
        })->Execute();
    }
    // A new run on an empty data directory.
    void FreshRun() {
        engine.reset();
        for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
            std::filesystem::remove_all(entry.path());
        }
        engine = MakeEngine();
        otherRewards.clear();
        finished.clear();
    }
    int64_t Dia() { return game::UserAPI::GetAssetData().Dia; }
    size_t Unconfirmed() { return platform().store().Unconfirmed().size(); }
};

} // namespace game_test
