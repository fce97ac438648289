/*
 * Sells and gives out energy by counters kept in the save record's log store. GetDiaCost and
 * CanWatchAd first call UpdateDlc, which clears yesterday's counts, while the plain readers take
 * the counts as they are. The paying steps, BuyWithDia, TakeFree and Success, check their
 * condition, provide the energy, advance their counter and save.
 */
#include "game/shop/EnergyShop.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/data/GameItemProvider.h"
#include "game/data/TimeProvider.h"
#include "game/data/UnLockContent.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/hud/InGameUI.h"
#include "game/hud/UIGameHud.h"
#include "game/shop/ShopDaily.h"
#include "game/shop/UIStarterPack.h"

namespace game {

namespace {
constexpr const char* kLog = "EnergyShop";

void Save() {
    if (!UserAPI::SaveAllData(false)) {
        engine::Log::Error(kLog, "the energy shop's purchase is not saved yet");
    }
}
} // namespace

// Only the two daily counts are cleared; the DefaultFree flag stays, since that charge is given
// once and not once a day.
void EnergyShop::UpdateDlc() {
    if (ShopDaily::Roll(kDayKey, TimeProvider::Now())) {
        UserAPI::UpdateLogData(kDiaPurchaseKey, 0);
        UserAPI::UpdateLogData(FreeStrValue, 0);
    }
}

int64_t EnergyShop::DiaPurchasesToday() {
    return std::max<int64_t>(0, UserAPI::GetLogData(kDiaPurchaseKey, 0));
}

// Clamped so the count can be trusted as 0 to 5 whatever the record holds: a stored 7 reads as 5,
// a stored -1 as 0.
int64_t EnergyShop::AdViewsToday() {
    return std::clamp<int64_t>(UserAPI::GetLogData(FreeStrValue, 0), 0, AD_Free_Count);
}

bool EnergyShop::FreeTaken() {
    return UserAPI::GetLogData(DefaultFree, 0) > 0;
}

// After 2 purchases the price is 40; after 8 it reaches 100 and stays there.
int64_t EnergyShop::GetDiaCost() {
    UpdateDlc();
    return std::min<int64_t>(20 + 10 * DiaPurchasesToday(), 100);
}

// After the free charge, 2 views give entry 2 of the table, 40 energy; after 5 views it is 0.
int64_t EnergyShop::NextChargeQty() {
    if (!FreeTaken()) {
        return kChargeEnergy;
    }
    const auto views = AdViewsToday();
    return views < AD_Free_Count ? AD_ENERGY_QTYS[static_cast<size_t>(views)] : 0;
}

bool EnergyShop::BuyWithDia() {
    auto* wallet = UserController::Instance();
    if (wallet == nullptr) {
        return false;
    }
    const int64_t cost = GetDiaCost();
    bool paid = false;
    // A spend counts only if the wallet calls back before AddDia returns, because paid is a local
    // read on the next line.
    wallet->AddDia(-cost, [&paid] { paid = true; });
    if (!paid) {
        return false;
    }
    GameItemProvider::Provide(ItemType::Energy, kChargeEnergy);
    UserAPI::UpdateLogData(kDiaPurchaseKey, DiaPurchasesToday() + 1);
    ShopDaily::Stamp(kDayKey, TimeProvider::Now());
    Save();
    return true;
}

bool EnergyShop::TakeFree() {
    if (FreeTaken()) {
        return false;
    }
    UserAPI::UpdateLogData(kTutorialShownKey, 1);
    GameItemProvider::Provide(ItemType::Energy, kChargeEnergy);
    UserAPI::UpdateLogData(DefaultFree, 1);
    Save();
    return true;
}

bool EnergyShop::CanWatchAd() {
    UpdateDlc();
    return FreeTaken() && AdViewsToday() < AD_Free_Count;
}

bool EnergyShop::Success(int64_t adView) {
    // With 2 views, report 2 pays 40 and moves the count to 3, so a repeated 2 no longer matches.
    // The upper bound is still needed: at 5 views a report of 5 would match and read past the
    // table.
    if (adView != AdViewsToday() || adView >= AD_Free_Count || adView < 0) {
        engine::Log::Warn(kLog, "ad charge {} reported again or out of turn; nothing paid", adView);
        return false;
    }
    UserAPI::UpdateLogData(FreeStrValue, adView + 1);
    ShopDaily::Stamp(kDayKey, TimeProvider::Now());
    GameItemProvider::Provide(ItemType::Energy, AD_ENERGY_QTYS[static_cast<size_t>(adView)]);
    UnlockStarterPack();
    Save();
    return true;
}

void EnergyShop::UnlockStarterPack() {
    UserAPI::GetContentsData().UnLockContents[UnLockContent::StarterPack] = true;
    // A window that ran out opens again for a player who never bought the pack.
    if (!UIStarterPack::Purchased() && UserAPI::GetLogData(UIStarterPack::kFinishKey, 0) > 0 &&
        UIStarterPack::RemainTime() <= engine::TimeSpan::Zero()) {
        UIStarterPack::AddBuyableTime();
    }
    if (auto* ui = InGameUI::Instance(); ui && ui->hud) {
        ui->hud->CheckStarterPack();
    }
}

nlohmann::ordered_json EnergyShop::Report() {
    return {{"diaPrice", GetDiaCost()},
            {"diaPurchases", DiaPurchasesToday()},
            {"adViews", AdViewsToday()},
            {"freeTaken", FreeTaken()},
            {"nextCharge", NextChargeQty()}};
}

} // namespace game
