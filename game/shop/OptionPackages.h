#pragma once
// Weekday packages that offer a row of options, each a catalogue product with its own button,
// price and rewards. The same-price package unlocks its options one after the other within the
// period, each by buying the one before; the three-choice package sells one option a day.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/UIWeeklyPackage.h"

namespace game {

struct IAP_Data;

struct SelectOption {
    std::string sku;
    engine::Ref<engine::Button> buyBtn;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Image> buyBtnImage;
    engine::Ref<engine::GameObject> lockIcon;
    engine::Ref<engine::GameObject> completeDim;
    int unlockNextCount = 0;
    engine::Ref<engine::GameObject> rewardRoot;
};

// What both option screens share: the options' rewards, prices and buttons.
class OptionPackage : public UIWeeklyPackage {
public:
    std::vector<SelectOption> options;
    engine::Ref<engine::Text> purchaseCount;

    void RefreshAllRewards();
    void RefreshPrices();

protected:
    // The option's button buys it.
    virtual void OnOptionTapped(const std::string& optionSku) = 0;
    void RefreshButton();
    // Lays out the options' rows under the panel.
    void BuildOptions(engine::Transform& panel, const std::vector<std::string>& skus,
                      int unlockNext);

    PurchaseSlot purchase_;
    engine::SubscriptionSet optionClicks_;
};

class UISamePriceBiggerProduct : public OptionPackage {
public:
    enum class EUIStageType { OnePlusTwo = 0, SamePrice = 1, None = 2 };
    static constexpr const char* ExitKey = "onePlusTwo/exitToday";

    engine::Color activeBtnSprite = engine::Color::FromRgba8(120, 190, 120);
    engine::Color disableBtnSprite = engine::Color::FromRgba8(190, 190, 190);
    EUIStageType stageType = EUIStageType::None;
    bool dimWarningFirst = false;

    bool IsUnlocked(const std::string& optionSku) const;
    void SetUnlocked(const std::string& optionSku, bool value);
    static bool StepBoughtToday(const std::string& optionSku);
    static void SetStepBoughtToday(const std::string& optionSku, bool value);
    static bool AlreadyExit();
    static void SetExit(bool value);

    void UpdateDLC() override;
    bool CanPurchase() override;
    // 0 locked, 1 buyable, 2 finished.
    int GetState(const std::string& optionSku);
    void RefreshUI();
    void OnPurchase(const std::string& optionSku);
    bool AnyStepBoughtToday() const;
    bool AllStepsBoughtToday() const;

    static UISamePriceBiggerProduct* Build(engine::Transform* parent);

protected:
    void Init() override;
    void OnWillOpen() override;
    void CheckBeforeClose() override;
    void OnOptionTapped(const std::string& optionSku) override { OnPurchase(optionSku); }

private:
    void UpdateStepUI(const SelectOption& option);
    std::string UnlockKey(const std::string& optionSku) const;
};

class UIWeeklyPackagePopupSelect : public OptionPackage {
public:
    bool PopupBoughtToday() const;
    void SetPopupBoughtToday(bool value);
    std::vector<const IAP_Data*> IAPAll() const;

    void UpdateDLC() override;
    bool CanPurchase() override;
    void UpdatePurchaseCount();
    void OnClickPurchase(const std::string& targetSku);

    static UIWeeklyPackagePopupSelect* Build(engine::Transform* parent);

protected:
    void Init() override;
    void OnOptionTapped(const std::string& optionSku) override { OnClickPurchase(optionSku); }

private:
    std::string PopupDailyKey() const;
    // The largest purchase limit of the options.
    int32_t Limit() const;
};

} // namespace game
