/*
 * Sells one group of items and then hands out two more groups for free, each taken by its own
 * button. The purchase sets the daily mark and the taken flag of group 0, which unlocks groups 1
 * and 2; the flags live in OfferRecords, so they outlast the view. Each opening first clears flags
 * from an earlier round and then draws the buttons from them. Closing with a free group still
 * waiting raises a question first, and taking the last group closes the popup by itself.
 */
#include "game/shop/UIOnePlusTwoPopup.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/TimeProvider.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "game/shop/OfferRecords.h"
#include "game/shop/ShopPanels.h"
#include "game/shop/UIWeeklyPackagePopupCell.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIMessagePopup.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {
// Unlike the other weekday packages, two builds are enough.
constexpr int kMinBuilds = 2;

// The flag's name starts with the product, as in kSku followed by "/taken_1", so that each group
// has its own flag under this offer.
std::string TakenKey(int group) {
    return fmt::format("{}/taken_{}", UIOnePlusTwoPopup::kSku, group);
}
} // namespace

bool UIOnePlusTwoPopup::IsTaken(int group) const {
    return OfferRecords::Flag(TakenKey(group));
}

void UIOnePlusTwoPopup::SetTaken(int group, bool taken) {
    OfferRecords::SetFlag(TakenKey(group), taken);
}

bool UIOnePlusTwoPopup::AllTaken() const {
    // The groups are those that Build entered in rewardCells, the paid one included. If there were
    // none, the answer would be true.
    for (const auto& [group, cells] : rewardCells) {
        if (!IsTaken(group)) {
            return false;
        }
    }
    return true;
}

bool UIOnePlusTwoPopup::CanPurchase() {
    UIWeeklyPackage::UpdateDLC();
    // All three must hold: the first day is past, at least two builds are done, and today is an
    // offer day, which Build sets to Monday.
    if (!PastFirstDay() || BuildCount() < kMinBuilds || !IsOfferDay(TimeProvider::Now())) {
        return false;
    }
    const auto* row = IAPController::Instance().GetIAP(kSku);
    const int32_t limit = row ? row->purchaseLimit : 0;
    // A missing row or a limit below 1 means no limit. With a limit of 1, a count of 0 allows the
    // purchase and a count of 1 does not.
    return limit < 1 || IAPController::Instance().GetPurchaseCount(kSku) < limit;
}

void UIOnePlusTwoPopup::OnWillOpen() {
    // Leave to close with gifts waiting holds for one visit only, so a new opening asks again.
    skipCondition_ = false;
    // This must precede UpdateUI, which draws the buttons from the flags cleared here.
    SyncPurchaseState();
    UpdatePurchaseCount();
    UpdateUI();
    if (auto it = rewardCells.find(0); it != rewardCells.end() && it->second.priceText) {
        auto& store = InAppPurchase::GetInstance();
        // The store is asked only once it is initialized. Until then, or if it returns nothing,
        // the button shows a dash.
        auto price = store.IsInitialized() ? store.GetLocalizePrice(kSku) : std::string();
        it->second.priceText->SetText(price.empty() ? "-" : price);
    }
}

void UIOnePlusTwoPopup::SyncPurchaseState() {
    // After today's purchase the flags record what was already taken and must stay. Without one
    // they are left from an earlier round and would make the free groups count as taken right
    // after the next purchase.
    if (DailyPurchase()) {
        return;
    }
    for (const auto& [group, cells] : rewardCells) {
        SetTaken(group, false);
    }
}

void UIOnePlusTwoPopup::UpdatePurchaseCount() {
    if (!purchaseCount) {
        return;
    }
    const auto* row = IAPController::Instance().GetIAP(kSku);
    // Without a limit there is nothing to count, so the line is hidden.
    if (row == nullptr || row->purchaseLimit <= 0) {
        purchaseCount->gameObject().SetActive(false);
        return;
    }
    purchaseCount->gameObject().SetActive(true);
    purchaseCount->SetText(StringTables::Current().Get("sk_pkg_available") + " 1 / 1");
}

// Keeps a button's colour, its response to taps and its lock in step. Parts a group lacks are
// skipped, such as the lock of group 0, and so is an unknown group.
void UIOnePlusTwoPopup::SetActiveButton(int group, bool active) {
    auto it = rewardCells.find(group);
    if (it == rewardCells.end()) {
        return;
    }
    auto& g = it->second;
    if (g.btnImage) {
        g.btnImage->SetColor(active ? enableBtnSprite : disableBtnSprite);
    }
    if (g.btnPurchase) {
        g.btnPurchase->SetInteractable(active);
    }
    if (g.lockImage) {
        g.lockImage->SetActive(!active);
    }
}

void UIOnePlusTwoPopup::UpdateUI() {
    // Before the purchase only group 0 can be tapped; afterwards every group not yet taken can. If
    // groups 0 and 1 are taken, both are dimmed and marked complete, and only group 2 stays open.
    const bool bought = DailyPurchase();
    for (auto& [group, g] : rewardCells) {
        const bool taken = IsTaken(group);
        for (auto* cell : g.rewardCells) {
            cell->UpdateDim(bought && taken);
        }
        if (bought) {
            SetActiveButton(group, !taken);
            if (taken && g.priceText) {
                g.priceText->SetText(StringTables::Current().Get("btn_complete"));
            }
        } else {
            SetActiveButton(group, group == 0);
        }
    }
}

void UIOnePlusTwoPopup::OnClickPurchase(int skuIndex) {
    if (skuIndex == 0) {
        // A tap while a purchase is running, or after today's is done, is dropped, so the paid
        // group cannot be started twice.
        if (purchase_.busy() || DailyPurchase()) {
            return;
        }
        engine::Ref<UIOnePlusTwoPopup> self(this);
        purchase_.Start(kSku, this, [self](bool ok) {
            if (!ok) {
                return;
            }
            // Both marks are set and saved before the redraw, since UpdateUI reads them to unlock
            // the free groups.
            self->SetDailyPurchase(true);
            self->SetTaken(0, true);
            OfferRecords::Save();
            self->UpdateUI();
            if (self->CanPurchase()) {
                self->UpdatePurchaseCount();
            }
            GameEvents::OnInAppPurchased().Raise(GameMode::OutGame);
        });
        return;
    }
    // A free group: only after the paid one, and once.
    if (!DailyPurchase() || IsTaken(skuIndex)) {
        return;
    }
    // Marked before the items are given, so that a repeated call during the grant stops at the
    // check above.
    SetTaken(skuIndex, true);
    if (auto it = freeProvideItems.find(skuIndex); it != freeProvideItems.end()) {
        // Board items fly to the event box's cell.
        GameItemProvider::Params params;
        params.ThrowingBoardItem = true;
        GameItemProvider::ProvideRows(
            it->second,
            [](const auto& item) {
                return GameItemProvider::Reward{item.type, item.qty, item.value.value_or("")};
            },
            params);
    }
    OfferRecords::Save();
    UpdateUI();
    // The free groups may be taken in either order; the second one closes the popup. Nothing is
    // waiting by then, so CheckBeforeClose raises no question.
    if (AllTaken()) {
        Close();
    }
}

void UIOnePlusTwoPopup::CheckBeforeClose() {
    // The answer is worked out anew on each attempt. The close is held back only if the paid group
    // was bought and taken, a free one is waiting and the player has not already chosen to leave.
    preventClose = false;
    if (!IsTaken(0) || !DailyPurchase() || skipCondition_) {
        return;
    }
    for (const auto& [group, g] : rewardCells) {
        if (group != 0 && !IsTaken(group)) {
            // Set before the dialog opens, because OpenMessage takes it back when there is no
            // dialog to ask with.
            preventClose = true;
            OpenMessage();
            return;
        }
    }
}

void UIOnePlusTwoPopup::OpenMessage() {
    auto* views = UIViews::Instance();
    auto* dialog = views ? views->messagePopup.get() : nullptr;
    if (dialog == nullptr) {
        // Without the dialog the player can still leave.
        preventClose = false;
        return;
    }
    auto& strings = StringTables::Current();
    dialog->SetMessage(strings.Get("seasonpass_last_chance_title_2")).SetTwoButton();
    dialog->SetButtonLabel(strings.Get("seasonpass_last_chance_confirm"),
                           strings.Get("seasonpass_last_chance_close"));
    // Confirming means staying: no action runs and the popup remains open. The empty action also
    // replaces any that an earlier user of the shared dialog left behind.
    dialog->SetConfirmAction({});
    engine::Ref<UIOnePlusTwoPopup> self(this);
    dialog->SetCancelAction([self] {
        if (self) {
            self->preventClose = false;
            // This must be set before Close. CheckBeforeClose resets preventClose itself, so
            // without the skip mark it would find the waiting group and ask again.
            self->skipCondition_ = true;
            self->Close();
        }
    });
    dialog->OpenImmediate();
}

UIOnePlusTwoPopup* UIOnePlusTwoPopup::Build(engine::Transform* parent) {
    auto frame = ShopPanels::Popup("buyOneGetTwoPackage", parent, {660, 860}, "buy1get2_title");
    auto* view = frame.root->AddComponent<UIOnePlusTwoPopup>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    view->sku = kSku;
    view->activeDays = {engine::DayOfWeek::Monday};
    auto& p = frame.panel->transform();
    const auto items = UIWeeklyPackagePopupCell::ItemsOf(kSku);
    // The free groups give the paid group's items again.
    view->freeProvideItems = {{1, items}, {2, items}};
    engine::Ref<UIOnePlusTwoPopup> self(view);
    for (int group = 0; group < 3; ++group) {
        // The rows lie 200 apart at 230, 30 and -170, each with its button 90 below, at 140, -60
        // and -260.
        const float y = 230 - group * 200.f;
        // Creates the group's entry. The keys 0 to 2 are the group numbers used by the flags, the
        // buttons and freeProvideItems, with 0 as the paid one.
        auto& g = view->rewardCells[group];
        g.rewardCells = UIWeeklyPackagePopupCell::Row(&p, y, items);
        auto* button = ShopPanels::Action(fmt::format("btnGroup{}", group), &p, {0, y - 90},
                                          group == 0 ? "" : "buy1get2_free", {260, 60});
        g.btnPurchase = button;
        g.btnImage = button->gameObject().GetComponent<engine::Image>();
        g.priceText = ShopPanels::LabelOf(button);
        // Only the free groups carry a lock, which SetActiveButton hides once they can be taken.
        if (group > 0) {
            auto* lock =
                UIFactory::Label("lockImage", &button->transform(), {40, 40}, {110, 0}, "", 24);
            lock->SetText("X");
            g.lockImage = &lock->gameObject();
        }
        // The group number is captured by value, so each button passes its own to OnClickPurchase.
        view->clicks_ += button->onClick.Subscribe([self, group] {
            if (self) {
                self->OnClickPurchase(group);
            }
        });
    }
    view->purchaseCount = UIFactory::Label("purchaseCount", &p, {360, 36}, {0, -380}, "", 22);
    view->leftTime = UIFactory::Label("leftTime", &p, {240, 40}, {0, 340}, "", 24);
    view->clicks_ += UIFactory::OnClick(frame.close, view, &UIOnePlusTwoPopup::Close);
    frame.root->SetActive(false);
    return view;
}

} // namespace game
