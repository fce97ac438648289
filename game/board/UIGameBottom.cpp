/*
 * Shows what can be done with the selected board item and passes the taps on to the rules.
 * SetItemDesc clears the bar, stores the item in selected_ and shows the buttons that fit it;
 * FixedUpdate then keeps prices, counters and times current. The click handlers read the selection
 * again, call BottomBarController or rules_, and redraw through Redescribe or clear through
 * DisposeAll. Ad and popup callbacks can come late, so they hold Refs and test them first. Build
 * creates the objects and fills the fields that the other methods use.
 */
#include "game/board/UIGameBottom.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/task/Tasks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/board/BoardArt.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardItemDesc.h"
#include "game/board/BoardManager.h"
#include "game/board/BoardOriginItemBattery.h"
#include "game/board/BoardOriginItemBehaviour.h"
#include "game/board/BottomBarController.h"
#include "game/board/InventoryArt.h"
#include "game/board/InventoryManager.h"
#include "game/board/PowerMode.h"
#include "game/board/UIBubbleDiscard.h"
#include "game/board/UIGameInventory.h"
#include "game/board/UIInventory.h"
#include "game/data/BoardLinks.h"
#include "game/data/GameEffect.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/GameSound.h"
#include "game/data/GameString.h"
#include "game/data/RecordView.h"
#include "game/data/StringUtil.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIFocus.h"
#include "game/ui/UILocalizationRefreshHub.h"
#include "game/ui/UIOpenInfoView.h"
#include "game/ui/UISafeAreaBottom.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewSwitch.h"
#include "game/unlocks/GameUnlockContents.h"

namespace game {

namespace {

constexpr const char* kSource = "UIGameBottom";

// Under the board, above the screen's bottom edge.
constexpr engine::Vec2 kBarSize{690, 118};
constexpr engine::Vec2 kBarPosition{0, 72};
constexpr int kSortOrder = 100;
constexpr engine::Vec2 kActionSize{118, 52};
constexpr engine::Vec2 kSideButton{88, 104};

// A diamond price is red when the player has too few and yellow otherwise. The test is strict, so
// 50 diamonds against a price of 50 show yellow.
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};
const engine::Color kGreen = engine::Color::FromRgba8(110, 170, 120);
const engine::Color kBlue = engine::Color::FromRgba8(70, 130, 200);
const engine::Color kOrange = engine::Color::FromRgba8(232, 144, 64);
const engine::Color kGrey = engine::Color::FromRgba8(160, 150, 140);
const engine::Color kRose = engine::Color::FromRgba8(200, 120, 110);
const engine::Color kBrown = engine::Color::FromRgba8(60, 52, 46);

// Accepts null, so callers can pass the pointer of an empty Ref without a test of their own.
void Shown(engine::GameObject* go, bool shown) {
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

// A locked generator with an unlock duration below 1 does not count as timed, and SetItemDesc goes
// on to describe it like an ordinary item.
bool IsTimedLocked(const BoardItemBehaviour& item) {
    return item.IsOrigin() && item.Prop().unlockDuration >= 1 && item.LockItem;
}

// Gives 0 until the save record is loaded, so until then any price above zero is painted red.
int64_t Dia() {
    return RecordView::IsLoaded() ? RecordView::GetAssetData().Dia : 0;
}

// Buttons take the board's plain rounded panel, so that their colour shows as it is.
void Plain(engine::Button& button) {
    button.GetComponent<engine::Image>()->SetSprite(engine::Resources::Load(BoardArt::kPlain));
}

// The text starts at size 22 and may shrink to 14 to fit the button's width of 118. The label is
// looked up by name, so this and LabelOf depend on UIFactory::Button calling its text child
// txtLabel.
engine::Button* ActionButton(std::string name, engine::Transform* parent, std::string_view id,
                             engine::Color color) {
    auto* button = UIFactory::Button(std::move(name), parent, kActionSize, {}, id, color);
    Plain(*button);
    auto* label = button->transform().Find("txtLabel")->gameObject().GetComponent<engine::Text>();
    label->SetFontSize(22);
    UIFactory::ShrinkToFit(label, 14);
    return button;
}

// A button with an enabled look (as built) and a greyed disabled look over it.
UIButtonState* StateButton(engine::Button* button) {
    auto* off = UIFactory::Fill("disable", &button->transform());
    auto* shade =
        UIFactory::Panel(off, engine::Color::FromRgba8(120, 120, 120, 150), GameArt::kUiButtonPath);
    // The shade takes no touches itself, so a button that looks disabled still gets its click.
    // OnClickLockItem and OnClickUnlockAdItem answer such a click with a message.
    shade->SetRaycastTarget(false);
    return button->gameObject().AddComponent<UIButtonState>();
}

engine::Text* LabelOf(engine::Button* button) {
    return button->transform().Find("txtLabel")->gameObject().GetComponent<engine::Text>();
}

void SetLabel(engine::Text* label, const std::string& text) {
    if (label != nullptr) {
        label->SetText(text);
    }
}

} // namespace

UIGameBottom* UIGameBottom::Current() {
    return GameRun::Registered<UIGameBottom>();
}

void UIGameBottom::Awake() {
    // A newly made bar takes the registered place, which is where Current looks, and its rules
    // become the current ones. OnDestroy gives both up again.
    GameRun::Replace(this);
    rules_.MakeCurrent();
}

void UIGameBottom::OnDestroy() {
    GameRun::Unregister(this);
    rules_.DropCurrent();
}

void UIGameBottom::OnEnable() {
    // OnDisable leaves selected_ as it was, so a selection from before is dropped here and the bar
    // starts empty.
    DisposeAll();
    inventoryChanged_ = GameEvents::OnChangedInventory().Subscribe(
        [this](int32_t count, int32_t capacity) { UpdateInven(count, capacity); });
    // Sets the colour directly instead of calling UpdatePowerMode, which raises this same event
    // and would end up back here without end.
    powerChanged_ = GameEvents::OnChangedPowerMode().Subscribe([this](bool) {
        if (btnPowerMode) {
            if (auto* image = btnPowerMode->GetComponent<engine::Image>()) {
                image->SetColor(PowerMode::IsOn() ? kOrange : kGrey);
            }
        }
    });
    // The event tells of changes only, so counts that changed while the bar was disabled are read
    // once here. Instance() is asked for only when the run is known to have an inventory.
    if (auto* run = GameRun::TryCurrent(); run && run->Find<InventoryManager>()) {
        auto& inventory = InventoryManager::Instance();
        UpdateInven(inventory.Count(), inventory.Capacity());
    }
    UpdatePowerMode();
    // The description is written from code: a language change writes it again.
    UILocalizationRefreshHub::OnRegister(this, [this] {
        SetItemDescText();
        if (selected_) {
            Redescribe(selected_.get());
        }
    });
}

void UIGameBottom::OnDisable() {
    inventoryChanged_.Reset();
    powerChanged_.Reset();
    UILocalizationRefreshHub::OnUnregister(this);
}

// --- the daily counters ---------------------------------------------------------------------

int32_t UIGameBottom::ChargeFreeView() {
    return BottomBarController::ChargeFreeView();
}

int32_t UIGameBottom::ChargeAdView() {
    return BottomBarController::ChargeAdView();
}

int32_t UIGameBottom::UnLockAdView() {
    return BottomBarController::UnLockAdView();
}

void UIGameBottom::UpdateEverySecond() {
    // The rules stand first in the test so that they get their tick even with nothing selected.
    // When they return true the item is described anew, or the bar is cleared if the item has left
    // its cell.
    if (rules_.UpdateEverySecond() && selected_) {
        Redescribe(selected_.get());
    }
}

void UIGameBottom::Update() {
    // The sold item leaves at the end of the frame of the sale, and with it its description;
    // the undo shows on a later frame.
    if (showUndoNextFrame_ && engine::Time::Get().frameCount > undoFrame_) {
        // After a sale in frame 100 this runs in frame 101 at the earliest. Selecting an item in
        // between takes the flag back, so the new description is not replaced by the undo.
        showUndoNextFrame_ = false;
        Shown(descPanel.get(), false);
        Shown(goUndoMsg.get(), true);
        Shown(goUndoBtn.get(), true);
    }
    secondTimer_ -= engine::Time::Get().deltaTime;
    if (secondTimer_ <= 0) {
        // Set to a full second rather than raised by one: after a single frame of 3 seconds the
        // tick runs once, not three times.
        secondTimer_ = 1;
        UpdateEverySecond();
    }
}

void UIGameBottom::FixedUpdate() {
    // An exception from the refresh is logged and stops here, so the bar tries again at the next
    // step.
    try {
        if (!selected_) {
            return;
        }
        // The battery is asked for first: an item that has one is not looked at as a bubble or a
        // lock in this step.
        if (auto* battery = SelectedBattery()) {
            UpdateOriginItemUI(*battery);
        } else if (selected_->IsBubble()) {
            Shown(goBubble.get(), true);
            UpdateBubble();
        } else if (selectedLock_ && selectedLock_.get() == selected_.get() &&
                   selectedLock_->FinishUnLockTime > 0 && txtUnlockLabel) {
            // selectedLock_ survives DisposeAll and may still name a generator chosen earlier,
            // hence the comparison with selected_ above. Only the colour is renewed here; the
            // price text is written by DescribeLockItem.
            txtUnlockLabel->SetColor(Dia() < selectedLock_->UnlockDiaCost() ? kRed : kYellow);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "refreshing the bar failed: {}", e.what());
    }
}

// --- describing -----------------------------------------------------------------------------

void UIGameBottom::UpdateInven(int32_t count, int32_t capacity) {
    if (txtInven) {
        txtInven->SetText(fmt::format("{}/{}", count, capacity));
    }
}

void UIGameBottom::SetItemDescText() {
    if (txtItemDesc) {
        txtItemDesc->SetText(selected_ ? BoardItemDesc::Description(*selected_) : "");
    }
}

void UIGameBottom::DisposeAll() {
    if (txtItemDesc) {
        txtItemDesc->SetText("");
    }
    // Parts inside a listed group, such as the two charge buttons, go with their group and need no
    // entry. A new button placed straight in the row does need one, or it would stay up when the
    // selection changes.
    for (auto* go : {descPanel.get(), goResource.get(), goSell.get(), unlockGroup.get(),
                     btnPowerMode.get(), goBubble.get(), goDiscard.get(), goSales.get(),
                     goBubbleSell.get(), goUndoMsg.get(), goUndoBtn.get(), goUnlockMsg.get(),
                     goChargeGroup.get(), goAdFreeCharge.get(), goCustomerQuest.get()}) {
        Shown(go, false);
    }
    // selectedLock_ is left alone on purpose of the flow: the confirm action in OnClickResetUnlock
    // reads it later, perhaps after the bar has been cleared.
    selected_.reset();
}

BoardOriginItemBattery* UIGameBottom::SelectedBattery() const {
    // Asked anew each time: a generator that levels up gets a new battery.
    auto* origin = dynamic_cast<BoardOriginItemBehaviour*>(selected_.get());
    // Null both for an item that is no generator and for a generator without a battery.
    return origin ? origin->Battery() : nullptr;
}

void UIGameBottom::Redescribe(BoardItemBehaviour* item) {
    // An item without a cell is off the board, so the bar is cleared instead. The pointer may come
    // from selected_ itself: DisposeAll empties only the Ref, and SetItemDesc stores the item
    // again.
    if (item != nullptr && item->WrappedCell) {
        SetItemDesc(*item);
    } else {
        DisposeAll();
    }
}

void UIGameBottom::SetItemDesc(BoardItemBehaviour& item) {
    // Cancels an undo that still waits for its frame; otherwise Update would hide this item's
    // description and put the undo in its place.
    showUndoNextFrame_ = false;
    DisposeAll();
    // Has to come after DisposeAll, which empties it, and before SetItemDescText and
    // SelectedBattery, which read it.
    selected_ = &item;
    Shown(descPanel.get(), true);
    SetItemDescText();
    const auto& row = item.Prop();

    // Timed locks and bubbles return early, so the sell, discard, exchange and hand-in buttons
    // stay hidden as DisposeAll left them.
    if (IsTimedLocked(item)) {
        if (auto* origin = dynamic_cast<BoardOriginItemBehaviour*>(&item)) {
            DescribeLockItem(*origin);
        }
        return;
    }
    if (item.IsBubble()) {
        UpdateBubble();
        return;
    }
    // A resource does not return here: it gets its collect button next to whatever else below
    // applies to it.
    if (BottomBarController::IsResource(item)) {
        Shown(goResource.get(), true);
        if (txtConsumePoint) {
            txtConsumePoint->SetText(GameString::Get("btn_collect") + " +" +
                                     StringUtil::ToCurrencyUnit(row.reward));
        }
    }
    if (item.IsOrigin()) {
        // The battery's buttons are set first because the tour test below asks whether
        // goChargeFree is really visible. That takes both its group, shown for an empty recharging
        // battery, and a free charge left.
        if (auto* battery = SelectedBattery()) {
            UpdateOriginItemUI(*battery);
            // The first empty battery the player looks at: its free charge is pointed at, once
            // the bar has laid the button out.
            if (!BottomBarController::BatteryTourSeen() && goChargeFree &&
                goChargeFree->activeInHierarchy() && !battery->DisCharge()) {
                engine::StartTask(*this, FocusOpenSoon());
            }
        }
    }
    Shown(goDiscard.get(), BottomBarController::CanDiscard(item));
    Shown(goSales.get(), row.sales);
    Shown(goCustomerQuest.get(), BottomBarController::CanHandIn(item));
    bool sell = BottomBarController::CanSell(item);
    Shown(goSell.get(), sell);
    if (sell && txtSellGold) {
        txtSellGold->SetText(GameString::Get("btn_sell") + " " +
                             StringUtil::ToCurrencyUnit(item.SalePrice()));
    }
}

void UIGameBottom::DescribeLockItem(BoardOriginItemBehaviour& origin) {
    // Three cases follow: another generator is opening, this one has not been started
    // (FinishUnLockTime is 0 or less), or this one is opening and can be finished at once for
    // diamonds. The generator is kept in selectedLock_ for the unlock handlers.
    selectedLock_ = &origin;
    Shown(unlockGroup.get(), true);
    auto* processing = BoardOriginItemBehaviour::UnlockProcessingItem();
    int32_t adUses = UnLockAdView();
    SetLabel(txtUnlockAdCurrency.get(),
             fmt::format("{} {}/{}", GameString::Get("btn_ad"), adUses, UnLockAdCount));
    if (btnReset) {
        btnReset->SetEnable(processing != nullptr);
    }
    if (processing != nullptr && processing != &origin) {
        // Another generator is opening: one unlock at a time, or reset that one.
        btnUnlock->SetEnable(false);
        // Stays visible although disabled, so that a tap reaches OnClickLockItem and is told that
        // an unlock is already running.
        Shown(&btnUnlock->gameObject(), true);
        Shown(goUnlockMsg.get(), true);
        SetLabel(txtUnlockLabel.get(), GameString::Get("btn_unlock"));
        btnAdUnlock->SetEnable(false);
        Shown(&btnAdUnlock->gameObject(), false);
        Shown(&btnReset->gameObject(), true);
        return;
    }
    btnUnlock->SetEnable(true);
    Shown(&btnUnlock->gameObject(), true);
    btnAdUnlock->SetEnable(true);
    // The ad button and Reset take turns: were UnLockAdCount 3, use counts of 0 to 2 would show
    // the ad button and 3 would show Reset. Reset is enabled only while a generator is opening.
    Shown(&btnAdUnlock->gameObject(), adUses < UnLockAdCount);
    Shown(&btnReset->gameObject(), adUses >= UnLockAdCount);
    btnReset->SetEnable(processing != nullptr);
    if (origin.FinishUnLockTime <= 0) {
        Shown(goUnlockMsg.get(), true);
        SetLabel(txtUnlockLabel.get(), GameString::Get("btn_unlock"));
        // The start label carries no price, so the red or yellow left by an earlier selection is
        // put back to white.
        if (txtUnlockLabel) {
            txtUnlockLabel->SetColor(engine::Color::White());
        }
    } else {
        Shown(goUnlockMsg.get(), false);
        SetLabel(txtUnlockLabel.get(), GameString::Get("btn_open_now") + " " +
                                           StringUtil::ToCurrencyUnit(origin.UnlockDiaCost()));
        txtUnlockLabel->SetColor(Dia() < origin.UnlockDiaCost() ? kRed : kYellow);
    }
}

void UIGameBottom::UpdateOriginItemUI(BoardOriginItemBattery& battery) {
    // The battery passed in must be the selected generator's, as the price and the power mode
    // button are worked out from selected_. FixedUpdate repeats this call, so each part is set
    // both ways, shown or hidden.
    auto* origin = dynamic_cast<BoardOriginItemBehaviour*>(selected_.get());
    Shown(btnPowerMode.get(), origin != nullptr && origin->IsPowerModePossible() &&
                                  GameUnlockContents::unlockPowerMode());
    // Recharging alone is not enough: with a count of 3 no charge is offered, and at 0 the group
    // appears.
    bool recharging = battery.Charging() && battery.Count() <= 0;
    Shown(goChargeGroup.get(), recharging);
    // Were ChargeFreeCount 1, a use count of 0 would show the free button and 1 the diamond
    // button. Neither is seen while their group is hidden.
    bool free = ChargeFreeView() < ChargeFreeCount;
    Shown(goChargeFree.get(), free);
    Shown(goCharge.get(), !free);
    SetLabel(txtChargeFree.get(), fmt::format("{} {}/{}", GameString::Get("btn_charge"),
                                              ChargeFreeView(), ChargeFreeCount));
    if (origin != nullptr && txtChargeQty) {
        int32_t cost = origin->BatteryChargeDiaCost();
        txtChargeQty->SetText(GameString::Get("btn_charge") + " " +
                              StringUtil::ToCurrencyUnit(cost));
        txtChargeQty->SetColor(Dia() < cost ? kRed : kYellow);
    }
    // The ad charge stands outside the group, so it needs the recharging test of its own. It
    // disappears once the ad uses reach ChargeAdFreeCount.
    Shown(goAdFreeCharge.get(),
          recharging && !battery.DisCharge() && ChargeAdView() < ChargeAdFreeCount);
    SetLabel(txtAdChargeQty.get(),
             fmt::format("{} {}/{}", GameString::Get("btn_ad"), ChargeAdView(), ChargeAdFreeCount));
}

void UIGameBottom::UpdateBubble() {
    auto* item = selected_.get();
    if (item == nullptr || !item->IsBubble()) {
        return;
    }
    Shown(goBubbleSell.get(), BottomBarController::CanDiscardBubble(*item));
    Shown(goBubble.get(), true);
    auto* board = BoardController::Current();
    // Kept in a field because OnClickBubble hands it to PopBubble, so the tap carries the cost
    // last worked out here. Without a board it is 0.
    selectedBubbleCost_ = board ? board->Mgr().GetBubbleCost(item->Value()) : 0;
    // Time past the end counts as 0 and part seconds are dropped, so 125.9 seconds left read
    // 02:05. Minutes are not turned into hours: 3700 seconds read 61:40.
    int64_t seconds =
        std::max<int64_t>(0, item->RemainBubbleTicks()) / engine::TimeSpan::TicksPerSecond;
    if (txtBubbleTime) {
        txtBubbleTime->SetText(fmt::format("{:02}:{:02}", seconds / 60, seconds % 60));
    }
    if (txtBubbleQty) {
        // Type 1 is labelled with the ad text and has no price to judge, so its colour goes back
        // to white.
        if (item->BubbleType == 1) {
            txtBubbleQty->SetText(GameString::Get("btn_pop") + " " + GameString::Get("btn_ad"));
            txtBubbleQty->SetColor(engine::Color::White());
        } else {
            txtBubbleQty->SetText(GameString::Get("btn_pop") + " " +
                                  StringUtil::ToCurrencyUnit(selectedBubbleCost_));
            txtBubbleQty->SetColor(Dia() < selectedBubbleCost_ ? kRed : kYellow);
        }
    }
}

void UIGameBottom::UpdatePowerMode() {
    if (!btnPowerMode) {
        return;
    }
    bool on = PowerMode::IsOn();
    if (auto* image = btnPowerMode->GetComponent<engine::Image>()) {
        image->SetColor(on ? kOrange : kGrey);
    }
    // Raised even when the mode has not changed, so enabling the bar also brings the listeners in
    // line with the stored mode. A listener must not call this method, or the two would call each
    // other endlessly.
    GameEvents::OnChangedPowerMode().Raise(on);
    auto* origin = dynamic_cast<BoardOriginItemBehaviour*>(selected_.get());
    Shown(btnPowerMode.get(), origin != nullptr && origin->IsPowerModePossible() &&
                                  GameUnlockContents::unlockPowerMode());
}

// --- actions --------------------------------------------------------------------------------

void UIGameBottom::OnClickHome() {
    ViewSwitch::ToOutGame();
}

void UIGameBottom::OnClickStarPoint() {
    auto* item = selected_.get();
    if (item == nullptr || !BottomBarController::IsResource(*item)) {
        return;
    }
    // Collecting takes the same way as a double tap on the item itself. The bar is cleared
    // afterwards without asking for a result.
    item->HandleDoubleClick();
    DisposeAll();
}

void UIGameBottom::OnClickCharge() {
    // The free and the diamond button both come here, and BottomBarController::Charge is not told
    // which one was tapped. It returns the battery to redraw, or null, which leaves the bar as it
    // is.
    auto* origin = dynamic_cast<BoardOriginItemBehaviour*>(selected_.get());
    if (origin == nullptr) {
        return;
    }
    if (auto* battery = BottomBarController::Charge(*origin)) {
        UpdateOriginItemUI(*battery);
    }
}

engine::Task<> UIGameBottom::FocusOpenSoon() {
    // Remembers the item over the frame, as the player may select something else meanwhile, and
    // then tests every condition again. The test of item itself matters: if it was destroyed, both
    // pointers could be null and would compare equal.
    engine::Ref<BoardItemBehaviour> item = selected_;
    co_await engine::Tasks::NextFrame();
    auto* views = UIViews::Instance();
    auto* focus = views ? views->focus.get() : nullptr;
    auto* battery = SelectedBattery();
    if (!item || selected_.get() != item.get() || battery == nullptr || battery->DisCharge() ||
        BottomBarController::BatteryTourSeen() || !goChargeFree ||
        !goChargeFree->activeInHierarchy() || focus == nullptr || focus->IsShowingOrQueued()) {
        co_return;
    }
    FocusOpen(*focus);
}

void UIGameBottom::FocusOpen(UIFocus& focus) {
    // The overlay's shade keeps the board's touches off until the tap.
    engine::Ref<UIGameBottom> self(this);
    // A tap on the highlighted button ends in OnClickCharge like an ordinary tap. The bar may be
    // gone when TakeBatteryTour calls back, so the Ref is tested there.
    focus.SetTarget(goChargeFree.get(), engine::Vec3{0, -0.1f, 0}, kBatteryFreeHole, [self] {
        BottomBarController::TakeBatteryTour([self] {
            if (self) {
                self->OnClickCharge();
            }
        });
    });
    focus.ShowMsg(kBatteryFreeTutorial, "").SetPointer();
    focus.Open();
}

void UIGameBottom::OnClickAdCharge() {
    auto* origin = dynamic_cast<BoardOriginItemBehaviour*>(selected_.get());
    if (origin == nullptr) {
        return;
    }
    // By the time the ad is over, the bar may be gone or show another item. Only the redraw
    // depends on that; the charge is the business of rules_.
    engine::Ref<UIGameBottom> self(this);
    rules_.ChargeByAd(*origin, [self](BoardOriginItemBehaviour& charged) {
        if (self && self->selected_.get() == &charged) {
            self->UpdateOriginItemUI(*charged.Battery());
        }
    });
}

void UIGameBottom::OnClickSellGold() {
    auto* item = selected_.get();
    // An item with a sale price of 0 is turned away here, so no tap can give it away for nothing.
    if (item == nullptr || item->SalePrice() == 0) {
        return;
    }
    GameSound::PlayEffect("orderComplete", 0.5f);
    GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
    BottomBarController::Sell(*item);
    DisposeAll();
    // DisposeAll has just hidden the undo of any earlier sale. The new one is only requested here,
    // and Update shows it in a later frame.
    showUndoNextFrame_ = true;
    undoFrame_ = engine::Time::Get().frameCount;
}

void UIGameBottom::OnClickDiscard() {
    if (!selected_) {
        return;
    }
    // Same course as a sale: act while selected_ still holds the item, clear the bar, then request
    // the undo.
    BottomBarController::Discard(*selected_);
    DisposeAll();
    showUndoNextFrame_ = true;
    undoFrame_ = engine::Time::Get().frameCount;
    GameSound::PlayEffect("spawn", 0.5f);
}

void UIGameBottom::OnClickUndo() {
    if (BottomBarController::Undo()) {
        GameSound::PlayEffect("spawn", 0.5f);
    }
    // Cleared whether or not the undo worked, so its button does not stay up for another tap.
    DisposeAll();
}

void UIGameBottom::OnClickSales() {
    auto* item = selected_.get();
    if (item == nullptr) {
        return;
    }
    // The item stays described until Exchange runs the callback, which clears the bar.
    BottomBarController::Exchange(*item, [this] { DisposeAll(); });
}

void UIGameBottom::OnClickCustomerQuest() {
    auto* item = selected_.get();
    // Only a hand-in that went through clears the bar; after a refused one the item stays selected
    // with its buttons.
    if (item != nullptr && BottomBarController::HandIn(*item)) {
        DisposeAll();
    }
}

void UIGameBottom::OnClickLockItem() {
    auto* lock = selectedLock_.get();
    // The button is disabled while another generator is opening, and the tap then gets a message
    // instead of starting a second unlock. This handler serves both labels, the plain start and
    // the opening for diamonds.
    if (btnUnlock && !btnUnlock->enable) {
        if (auto* board = BoardController::Current()) {
            board->ShowMessage("already_unlock_processing", board->transform().position());
        }
        return;
    }
    if (lock == nullptr || !lock->LockItem) {
        return;
    }
    BottomBarController::Unlock(*lock);
    // Redrawn by the item's new state: still locked brings the lock buttons again, opened brings
    // the ordinary description.
    Redescribe(lock);
}

void UIGameBottom::OnClickUnlockAdItem() {
    auto* lock = selectedLock_.get();
    if (lock == nullptr || !lock->LockItem) {
        return;
    }
    if (btnAdUnlock && !btnAdUnlock->enable) {
        if (auto* board = BoardController::Current()) {
            board->ShowMessage("already_unlock_processing", board->transform().position());
        }
        return;
    }
    engine::Ref<UIGameBottom> self(this);
    rules_.UnlockByAd(*lock, [self](BoardOriginItemBehaviour* target) {
        if (!self) {
            return;
        }
        // Emptied before Redescribe, which stores the generator again through DescribeLockItem if
        // it is still locked; in the other order that new value would be lost. With a null target
        // nothing is redrawn.
        if (self->selectedLock_.get() == target) {
            self->selectedLock_.reset();
        }
        if (target && self->selected_.get() == target) {
            self->Redescribe(target);
        }
    });
}

void UIGameBottom::OnClickResetUnlock() {
    if (btnReset && !btnReset->enable) {
        return;
    }
    auto* processing = BoardOriginItemBehaviour::UnlockProcessingItem();
    auto* views = UIViews::Instance();
    if (processing == nullptr || views == nullptr || !views->messagePopup) {
        return;
    }
    engine::Ref<UIGameBottom> self(this);
    // The popup may stay open for a long time, so the opening generator is held by a Ref too, and
    // its reset is skipped if it is gone at the confirmation.
    engine::Ref<BoardOriginItemBehaviour> running(processing);
    auto& popup = views->messagePopup->SetMessage(GameString::Get("btn_reset_desc"));
    popup.SetTwoButton();
    popup.SetConfirmAction([self, running] {
        if (!self) {
            return;
        }
        if (running) {
            running->ResetUnlockProcessing();
        }
        auto* lock = self->selectedLock_.get();
        if (lock == nullptr) {
            return;
        }
        // The order matters: OnClickLockItem stops at a disabled btnUnlock, and Redescribe enables
        // it once no other generator is opening. With A opening and B selected, confirming resets
        // A, redraws B and then asks for B's unlock.
        self->Redescribe(lock);
        self->OnClickLockItem();
    });
    popup.Open();
}

void UIGameBottom::OnClickItemInfo() {
    auto* item = SelectedItem();
    // The selection alone is not enough: with the description hidden, there is nothing on show to
    // open the book for.
    if (item == nullptr || !descPanel || !descPanel->activeInHierarchy()) {
        return;
    }
    UIOpenInfoView::OpenItemBook(item->Prop().group, item->Prop().value, false);
}

void UIGameBottom::OnClickPowerMode() {
    bool on = !PowerMode::IsOn();
    PowerMode::Set(on);
    // The callback receives the mode from before the tap: switching on passes false, switching off
    // passes true.
    if (onPowerModeSwitched) {
        onPowerModeSwitched(!on);
    }
    GameSound::PlayEffect(on ? "powerModeOn" : "spawn", 0.5f);
    GameSound::Vibrate(on ? GameSound::VibeOptions::Peek : GameSound::VibeOptions::WeekVibe);
    // Reads the stored mode again, so the button's colour follows the save and not the local
    // value.
    UpdatePowerMode();
}

void UIGameBottom::OnClickBubble() {
    auto* item = selected_.get();
    if (item == nullptr) {
        return;
    }
    engine::Ref<UIGameBottom> self(this);
    // The pop may finish after the player has moved on, so the item is described anew only if it
    // is still selected.
    rules_.PopBubble(*item, selectedBubbleCost_, [self](BoardItemBehaviour& popped) {
        if (self && self->selected_.get() == &popped) {
            self->Redescribe(&popped);
        }
    });
}

void UIGameBottom::OnClickBubbleSell() {
    auto* item = selected_.get();
    auto* views = UIViews::Instance();
    auto* screen = views ? views->Get<UIBubbleDiscard>(UIBubbleDiscard::kName) : nullptr;
    if (item == nullptr || !item->IsBubble() || screen == nullptr) {
        return;
    }
    // The action waits for the player's confirmation, and the bubble may be gone by then. The Ref
    // then yields null, where a plain pointer would dangle.
    engine::Ref<BoardItemBehaviour> target(item);
    screen->SetDiscardAction([target] { BottomBarController::DiscardBubble(target.get()); });
    screen->OpenImmediate();
}

// --- the bar --------------------------------------------------------------------------------

UIGameBottom* UIGameBottom::Build(engine::Transform* parent) {
    // Builds the whole tree in code and stores each part in its field as it is made. Buttons in a
    // layout row stand in the order of their creation, so moving a block below moves its button on
    // screen.
    auto* root = engine::GameObject::CreateUI("UIGameBottom", parent);
    auto& rt = *root->transform().rectTransform();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.Stretch();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kSortOrder);
    // The bar sits above a home indicator's inset.
    root->AddComponent<UISafeAreaBottom>();
    auto* bar =
        UIFactory::Rect("bottomBar", &root->transform(), kBarSize, kBarPosition, {0.5f, 0.f});
    UIFactory::Panel(bar, engine::Color::White(), BoardArt::kPanel);
    auto& b = bar->transform();
    auto* bottom = root->AddComponent<UIGameBottom>();
    engine::Ref<UIGameBottom> self(bottom);
    // Ties a button to one of the bar's handlers. The subscription is kept in clicks_, and the Ref
    // keeps a late click from reaching a bar that is gone.
    auto bind = [&](engine::Button* button, void (UIGameBottom::*handler)()) {
        bottom->clicks_ += button->onClick.Subscribe([self, handler] {
            if (self) {
                ((*self).*handler)();
            }
        });
    };

    // The way to the street and the inventory, on the left.
    auto* home = UIFactory::Button("btnHome", &b, kSideButton, {-290, 0}, "btn_street", kBlue);
    LabelOf(home)->SetFontSize(22);
    Plain(*home);
    bind(home, &UIGameBottom::OnClickHome);
    bottom->btnHome = home;
    auto* inventory = UIFactory::Rect("btnInventory", &b, kSideButton, {-194, 0});
    auto* bag = UIFactory::Panel(inventory, engine::Color::White(), InventoryArt::kBag);
    // Simple type with the aspect kept draws the bag in its own proportions inside the 88 by 104
    // button instead of stretching it.
    bag->SetType(engine::Image::Type::Simple);
    bag->SetPreserveAspect(true);
    auto* inventoryButton = inventory->AddComponent<engine::Button>();
    inventoryButton->SetTargetGraphic(bag);
    bottom->btnInventory = inventoryButton;
    bottom->inventoryIcon = inventory->AddComponent<UIGameInventory>();
    bottom->txtInven =
        UIFactory::Label("txtInven", &inventory->transform(), {88, 26}, {0, -40}, "", 20, kBrown);
    bottom->clicks_ += inventoryButton->onClick.Subscribe([] {
        if (auto* screen = UIInventory::Current()) {
            screen->Open();
        }
    });

    // The description line, or the undo message in its place.
    constexpr float kRightX = 95;
    // The right-hand parts are 490 wide around x 95, so they run from -150 to 340. They begin
    // where the inventory button ends (-194 + 44) and stop 5 short of the bar's edge at 345.
    auto* desc = UIFactory::Rect("descPanel", &b, {490, 40}, {kRightX, 30});
    bottom->descPanel = desc;
    bottom->txtItemDesc = UIFactory::ShrinkToFit(
        UIFactory::Label("txtItemDesc", &desc->transform(), {490, 40}, {}, "", 26, kBrown), 16);
    // A tap on the description opens the item book on the item it describes.
    desc->AddComponent<engine::Image>()->SetColor(engine::Color::FromRgba8(0, 0, 0, 0));
    auto* info = desc->AddComponent<engine::Button>();
    bind(info, &UIGameBottom::OnClickItemInfo);
    // A child of the bar and not of descPanel, though at the same spot: Update hides descPanel
    // when it shows this message, and a child would vanish with it.
    bottom->goUndoMsg =
        &UIFactory::Label("goUndoMsg", &b, {490, 40}, {kRightX, 30}, "game_msg_undo", 24, kBrown)
             ->gameObject();

    // The actions, in one row that closes up over the hidden ones.
    auto* row = UIFactory::Rect("itemFunc", &b, {490, 56}, {kRightX, -24});
    // Child control and expansion are off, so the buttons keep their own size. Four of them fill
    // the row exactly: 4 x 118 + 3 x 6 = 490.
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetSpacing(6);
    layout->SetChildAlignment(engine::TextAnchor::MiddleRight);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    auto& r = row->transform();

    auto* collect = ActionButton("btnCollect", &r, "", kGreen);
    bind(collect, &UIGameBottom::OnClickStarPoint);
    bottom->goResource = &collect->gameObject();
    bottom->txtConsumePoint = LabelOf(collect);

    auto* sell = ActionButton("btnSell", &r, "", kGreen);
    bind(sell, &UIGameBottom::OnClickSellGold);
    bottom->goSell = &sell->gameObject();
    bottom->txtSellGold = LabelOf(sell);

    auto* sales = ActionButton("btnSales", &r, "btn_exchange", kBlue);
    bind(sales, &UIGameBottom::OnClickSales);
    bottom->goSales = &sales->gameObject();

    auto* handIn = ActionButton("btnCustomerQuest", &r, "btn_hand_in", kGreen);
    bind(handIn, &UIGameBottom::OnClickCustomerQuest);
    bottom->goCustomerQuest = &handIn->gameObject();

    auto* undo = ActionButton("btnUndo", &r, "btn_undo", kBlue);
    bind(undo, &UIGameBottom::OnClickUndo);
    bottom->goUndoBtn = &undo->gameObject();

    // The unlock buttons form a single child of the row and come and go together. All three would
    // take 3 x 118 + 2 x 6 = 366, within the width of 370.
    auto* unlock = UIFactory::Rect("unlockGroup", &r, {370, 52});
    bottom->unlockGroup = unlock;
    auto* unlockRow = unlock->AddComponent<engine::HorizontalLayoutGroup>();
    unlockRow->SetSpacing(6);
    unlockRow->SetChildAlignment(engine::TextAnchor::MiddleRight);
    unlockRow->SetChildControlWidth(false);
    unlockRow->SetChildControlHeight(false);
    unlockRow->SetChildForceExpandWidth(false);
    unlockRow->SetChildForceExpandHeight(false);
    auto* reset = ActionButton("btnReset", &unlock->transform(), "btn_reset", kRose);
    bind(reset, &UIGameBottom::OnClickResetUnlock);
    bottom->btnReset = StateButton(reset);
    auto* adUnlock = ActionButton("btnAdUnlock", &unlock->transform(), "", kGreen);
    bind(adUnlock, &UIGameBottom::OnClickUnlockAdItem);
    bottom->btnAdUnlock = StateButton(adUnlock);
    bottom->txtUnlockAdCurrency = LabelOf(adUnlock);
    auto* unlockButton = ActionButton("btnUnlock", &unlock->transform(), "", kOrange);
    bind(unlockButton, &UIGameBottom::OnClickLockItem);
    bottom->btnUnlock = StateButton(unlockButton);
    bottom->txtUnlockLabel = LabelOf(unlockButton);
    // Hangs under descPanel, unlike the undo message, so it disappears along with the description.
    bottom->goUnlockMsg = &UIFactory::Label("goUnlockMsg", &desc->transform(), {490, 18}, {0, -26},
                                            "game_msg_unlock_guide", 16, kBrown)
                               ->gameObject();

    auto* power = ActionButton("btnPowerMode", &r, "btn_power_mode", kGrey);
    bind(power, &UIGameBottom::OnClickPowerMode);
    bottom->btnPowerMode = &power->gameObject();

    auto* adCharge = ActionButton("btnAdCharge", &r, "", kGreen);
    bind(adCharge, &UIGameBottom::OnClickAdCharge);
    bottom->goAdFreeCharge = &adCharge->gameObject();
    bottom->txtAdChargeQty = LabelOf(adCharge);

    // Just one action wide, with both charge buttons on the same spot, as UpdateOriginItemUI shows
    // only one of them at a time.
    auto* charge = UIFactory::Rect("chargeGroup", &r, kActionSize);
    bottom->goChargeGroup = charge;
    auto* free = ActionButton("btnChargeFree", &charge->transform(), "", kOrange);
    bind(free, &UIGameBottom::OnClickCharge);
    bottom->goChargeFree = &free->gameObject();
    bottom->txtChargeFree = LabelOf(free);
    auto* dia = ActionButton("btnCharge", &charge->transform(), "", kBlue);
    bind(dia, &UIGameBottom::OnClickCharge);
    bottom->goCharge = &dia->gameObject();
    bottom->txtChargeQty = LabelOf(dia);

    auto* bubble = ActionButton("btnBubble", &r, "", kBlue);
    bind(bubble, &UIGameBottom::OnClickBubble);
    bottom->goBubble = &bubble->gameObject();
    bottom->txtBubbleQty = LabelOf(bubble);
    // Centred at y 34, which puts the time over the button's upper edge at 26.
    bottom->txtBubbleTime =
        UIFactory::Label("txtBubbleTime", &bubble->transform(), {110, 18}, {0, 34}, "", 16, kBrown);
    auto* bubbleSell = ActionButton("btnBubbleSell", &r, "btn_discard", kRose);
    bind(bubbleSell, &UIGameBottom::OnClickBubbleSell);
    bottom->goBubbleSell = &bubbleSell->gameObject();

    auto* discard = ActionButton("btnDiscard", &r, "btn_discard", kRose);
    bind(discard, &UIGameBottom::OnClickDiscard);
    bottom->goDiscard = &discard->gameObject();

    // Must come after the fields are filled: DisposeAll passes over an empty field, and a part
    // created visible would then stay on screen with nothing selected.
    bottom->DisposeAll();
    return bottom;
}

} // namespace game
