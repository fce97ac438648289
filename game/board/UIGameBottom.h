#pragma once
// The bar under the board. It describes the selected item in one line and offers what can be
// done with it: sell it for gold or discard it (and undo that once), exchange a sale item,
// collect a resource, charge a generator's battery, start, finish or reset a timed generator's
// unlock (or unlock it by an ad), pop or discard a bubble, and switch power mode. It also holds
// the inventory's icon with its fill count and the way to the street. The rules of each action
// and the daily ad counts are BottomBarController's; the bar shows them and forwards the taps.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/BottomBarController.h"
#include "game/ui/UIButtonState.h"

namespace game {

class BoardItemBehaviour;
class BoardOriginItemBattery;
class BoardOriginItemBehaviour;
class UIGameInventory;
class UIFocus;

class UIGameBottom : public engine::Component {
public:
    static constexpr int32_t ChargeFreeCount = BottomBarController::kChargeFreeCount;
    static constexpr int32_t ChargeAdFreeCount = BottomBarController::kChargeAdFreeCount;
    static constexpr const char* ChargeFreeKey = BottomBarController::kChargeFreeKey;
    static constexpr const char* ChargeKey = BottomBarController::kChargeKey;
    static constexpr int32_t UnLockAdCount = BottomBarController::kUnlockAdCount;
    static constexpr const char* UnlockKey = BottomBarController::kUnlockKey;
    static constexpr const char* DLC_KEY = BottomBarController::kDayPeriodKey;
    // The spotlight on the first free charge: its log flag (and balloon text) and its hole.
    static constexpr const char* kBatteryFreeTutorial = BottomBarController::kBatteryFreeTutorial;
    static constexpr float kBatteryFreeHole = 250 * 720.f / 1080.f;
    // Diamonds it costs to discard a bubble, and the lowest bubble level that may be.
    static constexpr int32_t kBubbleDiscardCost = BottomBarController::kBubbleDiscardCost;
    static constexpr int32_t kBubbleDiscardLevel = BottomBarController::kBubbleDiscardLevel;

    // The running board's bar, or none.
    static UIGameBottom* Current();

    void SetItemDesc(BoardItemBehaviour& item);
    void DisposeAll();
    // The daily reset of the ad counters.
    void UpdateEverySecond();
    void UpdateInven(int32_t count, int32_t capacity);
    void UpdatePowerMode();
    void UpdateOriginItemUI(BoardOriginItemBattery& battery);
    void UpdateBubble();

    BoardItemBehaviour* SelectedItem() const { return selected_.get(); }
    BoardOriginItemBehaviour* SelectedLockItem() const { return selectedLock_.get(); }

    // Today's ad uses and the one free charge, from the save record's log.
    static int32_t ChargeFreeView();
    static int32_t ChargeAdView();
    static int32_t UnLockAdView();

    // Buttons
    void OnClickHome();
    void OnClickStarPoint();
    void OnClickCharge();
    void OnClickAdCharge();
    void OnClickSellGold();
    void OnClickDiscard();
    void OnClickUndo();
    void OnClickSales();
    // Hands the selected finished customer-quest item in to its quest's cell on the order bar.
    void OnClickCustomerQuest();
    void OnClickLockItem();
    void OnClickUnlockAdItem();
    void OnClickResetUnlock();
    void OnClickPowerMode();
    // The description line's tap: the item book on the selected item.
    void OnClickItemInfo();
    // Told of a switch of power mode by the player, with the mode before it.
    std::function<void(bool previous)> onPowerModeSwitched;
    void OnClickBubble();
    void OnClickBubbleSell();

    // Builds the bar's own canvas under the parent.
    static UIGameBottom* Build(engine::Transform* parent);

    engine::Ref<engine::Text> txtItemDesc;
    engine::Ref<engine::GameObject> descPanel;
    engine::Ref<engine::Text> txtInven;
    engine::Ref<UIGameInventory> inventoryIcon;
    engine::Ref<engine::Button> btnHome;
    engine::Ref<engine::Button> btnInventory;
    engine::Ref<engine::GameObject> goResource;
    engine::Ref<engine::Text> txtConsumePoint;
    engine::Ref<engine::GameObject> goSell;
    engine::Ref<engine::Text> txtSellGold;
    engine::Ref<engine::GameObject> goDiscard;
    engine::Ref<engine::GameObject> goSales;
    engine::Ref<engine::GameObject> goCustomerQuest;
    engine::Ref<engine::GameObject> goUndoMsg;
    engine::Ref<engine::GameObject> goUndoBtn;
    engine::Ref<engine::GameObject> unlockGroup;
    // Their `enable` decides what a tap does: a disabled unlock says why.
    engine::Ref<UIButtonState> btnUnlock;
    engine::Ref<engine::Text> txtUnlockLabel;
    engine::Ref<UIButtonState> btnAdUnlock;
    engine::Ref<engine::Text> txtUnlockAdCurrency;
    engine::Ref<UIButtonState> btnReset;
    engine::Ref<engine::GameObject> goUnlockMsg;
    engine::Ref<engine::GameObject> goChargeGroup;
    engine::Ref<engine::GameObject> goCharge;
    engine::Ref<engine::Text> txtChargeQty;
    engine::Ref<engine::GameObject> goChargeFree;
    engine::Ref<engine::Text> txtChargeFree;
    engine::Ref<engine::GameObject> goAdFreeCharge;
    engine::Ref<engine::Text> txtAdChargeQty;
    engine::Ref<engine::GameObject> btnPowerMode;
    engine::Ref<engine::GameObject> goBubble;
    engine::Ref<engine::Text> txtBubbleQty;
    engine::Ref<engine::Text> txtBubbleTime;
    engine::Ref<engine::GameObject> goBubbleSell;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void SetItemDescText();
    engine::Task<> FocusOpenSoon();
    void FocusOpen(UIFocus& focus);
    void DescribeLockItem(BoardOriginItemBehaviour& origin);
    BoardOriginItemBattery* SelectedBattery() const;
    void Redescribe(BoardItemBehaviour* item);

    engine::Ref<BoardItemBehaviour> selected_;
    engine::Ref<BoardOriginItemBehaviour> selectedLock_;
    BottomBarController rules_;
    int32_t selectedBubbleCost_ = 0;
    bool showUndoNextFrame_ = false;
    int64_t undoFrame_ = 0;
    float secondTimer_ = 0;
    engine::Subscription inventoryChanged_;
    engine::Subscription powerChanged_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
