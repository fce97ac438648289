#pragma once
// The energy shop's rules and counts: 100 energy for diamonds at a price that rises with each
// purchase of the day, one free charge of 100 for every player, and five rewarded-ad charges a
// day. The counts live in the save record's log store; each step that pays saves the record,
// so a spend and what it bought reach the disk together. The screen is UIEnergyShop.

#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace game {

class EnergyShop {
public:
    static constexpr int64_t kChargeEnergy = 100;
    static constexpr std::array<int64_t, 5> AD_ENERGY_QTYS{20, 30, 40, 50, 60};
    static constexpr int64_t AD_Free_Count = 5;
    static constexpr const char* kDiaPurchaseKey = "energy_dia_purchase";
    static constexpr const char* FreeStrValue = "Energy_shop_AD_view";
    static constexpr const char* DefaultFree = "Energy_Charge_Free";
    static constexpr const char* kTutorialShownKey = "tutorial_energy_free_tutorial";
    static constexpr const char* kDayKey = "ui_energy_shop/day";

    // The daily reset of the purchase and ad counts (see ShopDaily).
    static void UpdateDlc();
    // 20 + 10 per diamond purchase today, at most 100.
    static int64_t GetDiaCost();
    static int64_t DiaPurchasesToday();
    static int64_t AdViewsToday();
    static bool FreeTaken();
    // The energy the free-or-ad button gives next: the free charge's 100 while it is not taken.
    static int64_t NextChargeQty();

    // 100 energy for today's price through the wallet; a refused spend opens the wallet's offer
    // and buys nothing.
    static bool BuyWithDia();
    // The one free charge; false once taken.
    static bool TakeFree();
    // Whether another ad charge can be watched today (the free charge is taken first).
    static bool CanWatchAd();
    // Pays the ad charge number adView of the day (0 to 4). A second report for the same
    // charge, or one for a charge other than the next, pays nothing.
    static bool Success(int64_t adView);

    // The starter pack is on offer from the first ad charge on.
    static void UnlockStarterPack();

    // For the test driver's dump.
    static nlohmann::ordered_json Report();
};

} // namespace game
