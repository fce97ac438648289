#pragma once
// A pack sold in steps: the popup always shows the first product of its catalogue chain that can
// still be bought, following each product's next product past those whose limit is used up; the
// last step stays once reached. Closing it brings up the starter pack once (its "shown" flag).
// The energy and diamond packs are step packs.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/ui/ViewController.h"

namespace game {

class UIWeeklyPackagePopupCell;
struct IAP_Data;

class UIPackageStep : public ViewController {
public:
    static constexpr const char* kStarterVisitKey = "starter_pack_/daily_visit";

    // Settings: the chain's first product, then the one shown.
    std::string sku;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtPrice;
    engine::Ref<engine::Text> txtPurchaseLimit;
    // The look of a step with a successor, and of the last step.
    std::vector<engine::Ref<engine::GameObject>> panels;

    void SetIAP(const std::string& productId);
    void ShowLastOrFirst(bool isLast);
    void OnClickPurchase();
    bool IsPurchasing() const { return purchase_.busy(); }

    // A step pack, hidden, registered as `name`, whose chain starts at `firstSku`.
    static UIPackageStep* Build(engine::Transform* parent, const std::string& name,
                                const std::string& firstSku);

protected:
    void Init() override;
    void OnWillOpen() override;
    void OnClose() override;
    // Lays a step pack out in a popup frame, hidden.
    static void Layout(UIPackageStep& step, engine::GameObject& root, engine::GameObject& panel,
                       engine::Text& title, engine::Button& close, const std::string& firstSku);
    // The shown product's rewards changed; subclasses redraw.
    virtual void OnProductShown(const IAP_Data& row);

    PurchaseSlot purchase_;
    engine::SubscriptionSet clicks_;

private:
    engine::Ref<engine::GameObject> rewards_;
};

} // namespace game
