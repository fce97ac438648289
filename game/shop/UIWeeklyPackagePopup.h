#pragma once
// A weekday package that sells one product, up to its limit in each period. Popups can be
// chained: with a previous popup set, this one is not offered while the previous product can
// still be bought, so the second product comes only once the first is sold out. The weekend
// and one-plus packages are such popups.

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/UIWeeklyPackage.h"

namespace game {

struct IAP_Data;

class UIWeeklyPackagePopup : public UIWeeklyPackage {
public:
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> purchaseCount;
    engine::Ref<UIWeeklyPackagePopup> prevPopup;
    engine::Ref<UIWeeklyPackagePopup> nextPopup;

    bool CanPurchase() override;
    void UpdatePurchaseCount();
    void OnClickPurchase();
    const IAP_Data* IAP() const;

    // A popup for `productId` on the days given, hidden, named `name`.
    static UIWeeklyPackagePopup* Build(engine::Transform* parent, const std::string& name,
                                       const std::string& productId,
                                       std::vector<engine::DayOfWeek> days, bool twoDay,
                                       const char* titleId);

protected:
    void OnWillOpen() override;

private:
    PurchaseSlot purchase_;
};

} // namespace game
