#pragma once
// A theme's purchase popup: the basic tier and the plus tier side by side, or the upgrade from
// basic to plus once basic is owned; it closes itself when both are owned. The tiers are set by
// the purchase's grant; the popup refreshes the pass screen and shows the points plus adds.

#include <memory>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Text.h"
#include "game/data/SeasonPassType.h"
#include "game/ui/ViewController.h"

namespace game {

class SeasonPassManager;
class UISeasonPass;
class UIViews;

class UISeasonPassUpgrade : public ViewController {
public:
    SeasonPassType type = SeasonPassType::None;
    engine::Ref<engine::Text> basicPriceText;
    engine::Ref<engine::Text> plusPriceText;
    engine::Ref<engine::Text> upgradePriceText;
    engine::Ref<engine::GameObject> basicCell;
    engine::Ref<engine::GameObject> plusBtn;
    engine::Ref<engine::GameObject> upgradeBtn;
    engine::Ref<engine::GameObject> upgradePremiumPlus;

    void Setup(SeasonPassManager& manager, UISeasonPass& pass);
    void UpdateUI();
    void SetPriceText();
    void PurchaseBasic();
    void PurchasePlus();
    void PurchaseUpgrade();
    bool IsBasicPurchased() const;

    static UISeasonPassUpgrade* Build(UIViews& views, SeasonPassType type);
    static std::string ViewName(SeasonPassType type);

protected:
    void OnWillOpen() override;

private:
    void Buy(const std::string& sku, bool plus);

    SeasonPassManager* manager_ = nullptr;
    engine::Ref<UISeasonPass> pass_;
    bool buying_ = false;
    engine::SubscriptionSet clicks_;
};

} // namespace game
