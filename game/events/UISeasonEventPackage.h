#pragma once
// The season event's packages: one entry per package with its items, price and the purchases
// left; a tap buys it through the store, and its board items of the event go into the event's
// stock. A package sold out shows its cover and takes no taps.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Text.h"
#include "game/events/EventPackageBase.h"

namespace game {

class UISeasonEventPackage : public EventPackageBase {
public:
    static constexpr const char* kName = "seasonEventPackage";
    static UISeasonEventPackage* Build(UIViews& views);

    // Fills the entries from the event's package skus (once).
    void SetPackages(const std::vector<std::string>& skus);
    // An entry's tap: buys the package when purchases are left.
    void OnClickPackage(size_t index);
    // The purchases left of a package; a package without a limit has no end.
    static int32_t Remaining(const std::string& sku);

    // Raised after every purchase attempt, paid or not (the order bar's cell shows its stock).
    engine::Event<> OnPurchase{"UISeasonEventPackage.OnPurchase"};

protected:
    void Refresh() override;

private:
    struct Entry {
        std::string sku;
        engine::Ref<engine::GameObject> root, dim;
        engine::Ref<engine::Text> packagePriceText, purchaseCountText;
    };
    std::vector<Entry> entries_;
    engine::Ref<engine::GameObject> list_;
    bool buying_ = false;
};

} // namespace game
