#pragma once
// Buy one, get two: a weekday package whose paid group is "qz_buy1get2"; once it is bought in
// the period, each free group is claimed with one tap, and the last claim closes the popup.
// Leaving with free groups unclaimed asks first. Which groups were taken is kept in the save
// record for the period, so a restart neither loses nor repeats a claim.

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/IAP_Data.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/UIWeeklyPackage.h"

namespace game {

class UIWeeklyPackagePopupCell;

class UIOnePlusTwoPopup : public UIWeeklyPackage {
public:
    static constexpr const char* kSku = "qz_buy1get2";

    struct IAP_Data_Group {
        std::vector<UIWeeklyPackagePopupCell*> rewardCells;
        engine::Ref<engine::Button> btnPurchase;
        engine::Ref<engine::Image> btnImage;
        engine::Ref<engine::GameObject> lockImage;
        engine::Ref<engine::Text> priceText;
    };

    engine::Ref<engine::Text> purchaseCount;
    engine::Color enableBtnSprite = engine::Color::FromRgba8(120, 190, 120);
    engine::Color disableBtnSprite = engine::Color::FromRgba8(190, 190, 190);
    std::map<int, IAP_Data_Group> rewardCells;
    std::map<int, std::vector<IAP_Data::ProvideItem>> freeProvideItems;

    bool CanPurchase() override;
    void SyncPurchaseState();
    void UpdatePurchaseCount();
    void UpdateUI();
    void SetActiveButton(int group, bool active);
    void OnClickPurchase(int skuIndex);
    bool IsTaken(int group) const;

    static UIOnePlusTwoPopup* Build(engine::Transform* parent);

protected:
    void OnWillOpen() override;
    void CheckBeforeClose() override;

private:
    void SetTaken(int group, bool taken);
    void OpenMessage();
    bool AllTaken() const;

    bool skipCondition_ = false;
    PurchaseSlot purchase_;
};

} // namespace game
