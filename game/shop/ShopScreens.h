#pragma once
// The shop's screens in the running game: it builds the main shop, the energy shop, the
// not-enough-resource popup, the free-diamond gift and the board-expansion popup into the screen
// registry, answers the wallet's offers, opens the shop from the HUD's shop button (shown once
// the street has its first decoration), opens a bought expansion row once the board is ready
// and reports the shop's state to the test driver as "shop". One of the run's instances; the
// composition root starts it once the views exist.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "game/shop/ShopOffers.h"

namespace engine {
class Transform;
}

namespace game {

class UIViews;
class UIShop;
class UIEnergyShop;
class UIBoardExpand;
class UIWeeklyPackage;
class SaleWindowOffer;
class UILuxuryPackage;
class UITimeSeasonPackage;

class ShopScreens {
public:
    // The placements of the second ad network's videos.
    struct Settings {
        std::string freeDiaPlacement;
        std::string energyShopPlacement;
        std::string relayBonusPlacement;
    };

    ShopScreens();
    static ShopScreens& Instance();

    // Builds and registers the screens under the registry; once per run.
    void Start(UIViews& views, const Settings& settings);

    UIShop* Shop() const { return shop_.get(); }
    UIEnergyShop* EnergyShop() const { return energyShop_.get(); }
    UIWeeklyPackage* DoubleDia() const { return doubleDia_.get(); }
    ShopOffers& Offers() { return offers_; }

private:
    void WireHud();
    void WireDoubleDia();
    void WireTimedOffers(UIViews& views);
    // The moments besides the wallet and the arrivals that bring the last-chance sale.
    void WireOnlyOneChanceCallers(SaleWindowOffer& chance);
    void WireWeekdayOffers(UIViews& views);
    void WireTimedPackages(UIViews& views);
    static nlohmann::ordered_json WeekdayReport(UIWeeklyPackage& offer);
    // Bought up to its limit in the current period.
    static bool SoldOut(const std::string& sku);
    static nlohmann::ordered_json SaleReport(SaleWindowOffer* offer);
    nlohmann::ordered_json OffersReport() const;
    static bool IsDiamondProduct(const std::string& id);
    static void AttachStarterPackCountdown();

    ShopOffers offers_;
    engine::Ref<UIShop> shop_;
    engine::Ref<UIEnergyShop> energyShop_;
    engine::Ref<UIBoardExpand> boardExpand_;
    engine::Ref<UIWeeklyPackage> doubleDia_;
    engine::Ref<SaleWindowOffer> crazy_;
    engine::Ref<SaleWindowOffer> onlyOneChance_;
    std::vector<engine::Ref<UIWeeklyPackage>> weekdayOffers_;
    engine::Ref<UILuxuryPackage> luxury_;
    std::vector<engine::Ref<UITimeSeasonPackage>> seasonSales_;
    std::string relayPlacement_;
    engine::SubscriptionSet subscriptions_;
    bool started_ = false;
};

} // namespace game
