/*
 * Runs two popups that each sell several store products. The shared part builds a row per option
 * and fills in rewards, prices and tap handlers, which lead to OnOptionTapped. The same-price
 * package is a chain: a bought step unlocks the next, and the marks are cleared when a new period
 * starts. The three-choice package ends for the day after one purchase of any option, through a
 * key with the date in it. In both, the purchase callback marks the record and saves it before it
 * refreshes or closes the popup.
 */
#include "game/shop/OptionPackages.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/data/GameEvents.h"
#include "game/data/RecordView.h"
#include "game/data/TimeProvider.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "game/shop/OfferRecords.h"
#include "game/shop/ShopPanels.h"
#include "game/shop/UIWeeklyPackagePopupCell.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {
constexpr const char* kSource = "OptionPackages";
// Both packages refuse to sell while BuildCount() is below this.
constexpr int kMinBuilds = 2;
constexpr float kRowHeight = 190;
} // namespace

// Shared

void OptionPackage::RefreshButton() {
    // The old subscriptions are dropped first, so that after a repeated call one tap is not
    // answered twice.
    optionClicks_ = {};
    engine::Ref<OptionPackage> self(this);
    for (const auto& option : options) {
        if (option.sku.empty() || !option.buyBtn) {
            continue;
        }
        const std::string sku = option.sku;
        optionClicks_ += option.buyBtn->onClick.Subscribe([self, sku] {
            if (self) {
                self->OnOptionTapped(sku);
            }
        });
    }
}

void OptionPackage::RefreshAllRewards() {
    for (const auto& option : options) {
        if (option.sku.empty() || !option.rewardRoot) {
            continue;
        }
        auto& root = option.rewardRoot->transform();
        // Goes backwards, so the indexes still to visit stay right whether or not a destroyed
        // child leaves the list at once.
        for (int i = root.childCount() - 1; i >= 0; --i) {
            engine::GameObject::Destroy(&root.GetChild(i)->gameObject());
        }
        UIWeeklyPackagePopupCell::Row(&root, 0, UIWeeklyPackagePopupCell::ItemsOf(option.sku));
    }
}

void OptionPackage::RefreshPrices() {
    auto& store = InAppPurchase::GetInstance();
    for (const auto& option : options) {
        if (option.sku.empty() || !option.priceText) {
            continue;
        }
        // A dash stands both for a store that is not ready and for a product it gives no price
        // for.
        auto price = store.IsInitialized() ? store.GetLocalizePrice(option.sku) : std::string();
        option.priceText->SetText(price.empty() ? "-" : price);
    }
}

void OptionPackage::BuildOptions(engine::Transform& panel, const std::vector<std::string>& skus,
                                 int unlockNext) {
    // Rows run downwards from y = 190: three options sit at 190, 0 and -190, with the rewards 30
    // above and the button 60 below. completeDim shares the button's place and starts hidden.
    float y = kRowHeight;
    for (const auto& sku : skus) {
        SelectOption option;
        option.sku = sku;
        option.unlockNextCount = unlockNext;
        auto* rewards = UIFactory::Rect("rewardRoot", &panel, {560, 100}, {0, y + 30});
        option.rewardRoot = rewards;
        auto* button =
            ShopPanels::Action(fmt::format("btn_{}", sku), &panel, {0, y - 60}, "", {260, 60});
        option.buyBtn = button;
        option.buyBtnImage = button->gameObject().GetComponent<engine::Image>();
        option.priceText = ShopPanels::LabelOf(button);
        auto* lock = UIFactory::Label("lockIcon", &button->transform(), {40, 40}, {110, 0}, "", 24);
        lock->SetText("X");
        option.lockIcon = &lock->gameObject();
        auto* dim =
            UIFactory::Label("completeDim", &panel, {260, 60}, {0, y - 60}, "btn_complete", 26);
        dim->gameObject().SetActive(false);
        option.completeDim = &dim->gameObject();
        options.push_back(option);
        y -= kRowHeight;
    }
}

// The same-price package

std::string UISamePriceBiggerProduct::UnlockKey(const std::string& optionSku) const {
    return sku + "/chain_unlock/" + optionSku;
}

bool UISamePriceBiggerProduct::IsUnlocked(const std::string& optionSku) const {
    return OfferRecords::Flag(UnlockKey(optionSku));
}

void UISamePriceBiggerProduct::SetUnlocked(const std::string& optionSku, bool value) {
    OfferRecords::SetFlag(UnlockKey(optionSku), value);
}

// The key holds no date, so the mark lasts until UpdateDLC clears it for a new period, which can
// be later than the next day.
bool UISamePriceBiggerProduct::StepBoughtToday(const std::string& optionSku) {
    return OfferRecords::Flag(optionSku + "/daily_purchase");
}

void UISamePriceBiggerProduct::SetStepBoughtToday(const std::string& optionSku, bool value) {
    OfferRecords::SetFlag(optionSku + "/daily_purchase", value);
}

bool UISamePriceBiggerProduct::AlreadyExit() {
    return OfferRecords::Flag(ExitKey);
}

void UISamePriceBiggerProduct::SetExit(bool value) {
    OfferRecords::SetFlag(ExitKey, value);
}

void UISamePriceBiggerProduct::UpdateDLC() {
    const auto now = TimeProvider::Now();
    if (!IsOfferDay(now)) {
        return;
    }
    // A period spans two days whenever tomorrow is an offer day too.
    if (!RollPeriod(IsOfferDay(now.AddDays(1)), sku + PopupKey)) {
        return;
    }
    auto& catalogue = IAPController::Instance();
    catalogue.ResetPurchaseCount(sku);
    for (size_t i = 0; i < options.size(); ++i) {
        const auto& option = options[i];
        if (option.sku.empty()) {
            continue;
        }
        catalogue.ResetPurchaseCount(option.sku);
        SetStepBoughtToday(option.sku, false);
        // The chain starts over: the first step opens and the later ones lock again.
        SetUnlocked(option.sku, i == 0);
    }
    // RollPeriod must answer true just once per period: this refresh reaches CanPurchase, which
    // calls UpdateDLC again, and a repeated true would start the reset over without end.
    RefreshUI();
}

// Asking can change state: an ended period is reset first, so its marks do not close the new
// offer. Locked steps count as unbought, so they keep the offer open until the whole chain is
// bought.
bool UISamePriceBiggerProduct::CanPurchase() {
    UpdateDLC();
    if (stageType == EUIStageType::OnePlusTwo && AlreadyExit()) {
        return false;
    }
    if (!PastFirstDay() || BuildCount() < kMinBuilds || !IsOfferDay(TimeProvider::Now())) {
        return false;
    }
    return std::any_of(options.begin(), options.end(), [](const SelectOption& option) {
        return !option.sku.empty() && !StepBoughtToday(option.sku);
    });
}

// 0 is locked, 1 can be bought, 2 is bought or not on sale now. The lock is asked first, so a
// locked step shows as locked even while the offer is closed.
int UISamePriceBiggerProduct::GetState(const std::string& optionSku) {
    if (!IsUnlocked(optionSku)) {
        return 0;
    }
    if (StepBoughtToday(optionSku)) {
        return 2;
    }
    return CanPurchase() ? 1 : 2;
}

void UISamePriceBiggerProduct::UpdateStepUI(const SelectOption& option) {
    const int state = GetState(option.sku);
    if (option.lockIcon) {
        option.lockIcon->SetActive(state == 0);
    }
    if (option.buyBtn) {
        // In states 0 and 1 the button is visible, but only 1 lets it be pressed; in state 2 it
        // gives way to completeDim.
        option.buyBtn->gameObject().SetActive(state != 2);
        option.buyBtn->SetInteractable(state == 1);
    }
    if (option.buyBtnImage && state != 2) {
        option.buyBtnImage->SetColor(state == 1 ? activeBtnSprite : disableBtnSprite);
    }
    if (option.completeDim) {
        option.completeDim->SetActive(state == 2);
    }
}

void UISamePriceBiggerProduct::RefreshUI() {
    for (const auto& option : options) {
        if (!option.sku.empty()) {
            UpdateStepUI(option);
        }
    }
}

void UISamePriceBiggerProduct::Init() {
    // A record that has not been through UpdateDLC's reset holds no unlock flags; without this its
    // chain would have no step to start with.
    if (!options.empty() && !options.front().sku.empty() && !IsUnlocked(options.front().sku)) {
        SetUnlocked(options.front().sku, true);
    }
    RefreshButton();
    RefreshAllRewards();
    RefreshPrices();
    RefreshUI();
}

void UISamePriceBiggerProduct::OnWillOpen() {
    RefreshPrices();
    RefreshUI();
}

void UISamePriceBiggerProduct::OnPurchase(const std::string& optionSku) {
    // CanPurchase stands before StepBoughtToday because it may start a new period and clear the
    // mark that is read next.
    if (purchase_.busy() || !IsUnlocked(optionSku) || !CanPurchase() ||
        StepBoughtToday(optionSku)) {
        return;
    }
    engine::Log::Info(kSource, "CLICK sku={}", optionSku);
    engine::Ref<UISamePriceBiggerProduct> self(this);
    purchase_.Start(optionSku, this, [self, optionSku](bool ok) {
        if (!ok) {
            return;
        }
        SetStepBoughtToday(optionSku, true);
        auto& list = self->options;
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const SelectOption& option) { return option.sku == optionSku; });
        if (it == list.end()) {
            return;
        }
        const auto index = static_cast<size_t>(it - list.begin());
        // With a count of 1, buying index 0 opens index 1; after the last of three, index 3 is
        // outside the list and nothing opens.
        for (int n = 1; n <= it->unlockNextCount && index + n < list.size(); ++n) {
            if (!list[index + n].sku.empty()) {
                self->SetUnlocked(list[index + n].sku, true);
            }
        }
        // Comes after both the mark and the unlocks, so this save holds the bought step together
        // with its successor.
        OfferRecords::Save();
        self->RefreshUI();
        // The event waits for the last step, unlike in the three-choice package, which raises it
        // after each successful purchase.
        if (self->AllStepsBoughtToday()) {
            self->Close();
            GameEvents::OnInAppPurchased().Raise(GameMode::OutGame);
        }
    });
}

bool UISamePriceBiggerProduct::AnyStepBoughtToday() const {
    return std::any_of(options.begin(), options.end(), [](const SelectOption& option) {
        return !option.sku.empty() && StepBoughtToday(option.sku);
    });
}

bool UISamePriceBiggerProduct::AllStepsBoughtToday() const {
    return !options.empty() &&
           std::all_of(options.begin(), options.end(), [](const SelectOption& option) {
               return option.sku.empty() || StepBoughtToday(option.sku);
           });
}

void UISamePriceBiggerProduct::CheckBeforeClose() {
    // Closing is held back only in the OnePlusTwo stage once a step was bought, and no longer when
    // the exit flag or dimWarningFirst is set.
    preventClose = stageType == EUIStageType::OnePlusTwo && AnyStepBoughtToday() &&
                   !AlreadyExit() && !dimWarningFirst;
}

UISamePriceBiggerProduct* UISamePriceBiggerProduct::Build(engine::Transform* parent) {
    auto frame =
        ShopPanels::Popup("samePriceBiggerProductPackage", parent, {660, 820}, "same_price_title");
    auto* view = frame.root->AddComponent<UISamePriceBiggerProduct>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    view->sku = "qz_sameprice_moreitems";
    view->activeDays = {engine::DayOfWeek::Friday};
    auto& p = frame.panel->transform();
    // The final 1 chains the steps: each purchase opens the one after it.
    view->BuildOptions(
        p, {"qz_sameprice_moreitems_11", "qz_sameprice_moreitems_2", "qz_sameprice_moreitems_3"},
        1);
    view->leftTime = UIFactory::Label("leftTime", &p, {240, 40}, {0, -360}, "", 24);
    view->clicks_ += UIFactory::OnClick(frame.close, view, &UISamePriceBiggerProduct::Close);
    frame.root->SetActive(false);
    return view;
}

// The three-choice package

std::string UIWeeklyPackagePopupSelect::PopupDailyKey() const {
    // The day is part of the key, so a new day finds no mark and nothing needs clearing. The clock
    // is read at each call: a purchase begun before midnight and answered after it marks the new
    // day.
    return fmt::format("{}/popup_daily_purchase/{}", sku, TimeProvider::Now().ToString("yyyyMMdd"));
}

bool UIWeeklyPackagePopupSelect::PopupBoughtToday() const {
    return OfferRecords::Flag(PopupDailyKey());
}

void UIWeeklyPackagePopupSelect::SetPopupBoughtToday(bool value) {
    OfferRecords::SetFlag(PopupDailyKey(), value);
}

std::vector<const IAP_Data*> UIWeeklyPackagePopupSelect::IAPAll() const {
    std::vector<const IAP_Data*> rows;
    for (const auto& option : options) {
        if (option.sku.empty()) {
            continue;
        }
        // An option missing from the catalogue is skipped; the pointers lead to the catalogue's
        // own rows, not to copies.
        if (const auto* row = IAPController::Instance().GetIAP(option.sku)) {
            rows.push_back(row);
        }
    }
    return rows;
}

void UIWeeklyPackagePopupSelect::UpdateDLC() {
    UIWeeklyPackage::UpdateDLC();
}

int32_t UIWeeklyPackagePopupSelect::Limit() const {
    // Takes the highest limit among the options: 1, 1 and 3 give 3. Zero, also the answer without
    // rows, hides the count label.
    int32_t limit = 0;
    for (const auto* row : IAPAll()) {
        limit = std::max(limit, row->purchaseLimit);
    }
    return limit;
}

bool UIWeeklyPackagePopupSelect::CanPurchase() {
    UpdateDLC();
    if (!PastFirstDay() || BuildCount() < kMinBuilds || !IsOfferDay(TimeProvider::Now()) ||
        PopupBoughtToday()) {
        return false;
    }
    // The dated key alone ends the day's offer: a purchase of an earlier day does not count
    // against the limit, and the options' purchase counts stay as they are, so they still tell
    // the other offers that the player has bought.
    return true;
}

void UIWeeklyPackagePopupSelect::UpdatePurchaseCount() {
    if (!purchaseCount) {
        return;
    }
    const int32_t limit = Limit();
    purchaseCount->gameObject().SetActive(limit > 0);
    if (limit > 0) {
        purchaseCount->SetText(fmt::format("{} / {}", limit, limit));
    }
}

void UIWeeklyPackagePopupSelect::Init() {
    RefreshButton();
    RefreshAllRewards();
    RefreshPrices();
    UpdatePurchaseCount();
}

void UIWeeklyPackagePopupSelect::OnClickPurchase(const std::string& targetSku) {
    if (purchase_.busy() || !CanPurchase()) {
        return;
    }
    engine::Ref<UIWeeklyPackagePopupSelect> self(this);
    purchase_.Start(targetSku, this, [self](bool ok) {
        if (!ok) {
            return;
        }
        // The mark is for the whole popup, whichever option was bought.
        self->SetPopupBoughtToday(true);
        OfferRecords::Save();
        // With the mark just set this is normally false and the popup closes; it can be true if
        // midnight passed in between.
        if (self->CanPurchase()) {
            self->UpdatePurchaseCount();
        } else {
            self->Close();
        }
        GameEvents::OnInAppPurchased().Raise(GameMode::OutGame);
    });
}

UIWeeklyPackagePopupSelect* UIWeeklyPackagePopupSelect::Build(engine::Transform* parent) {
    auto frame =
        ShopPanels::Popup("threeCandiChooseOnePackage", parent, {660, 820}, "three_choice_title");
    auto* view = frame.root->AddComponent<UIWeeklyPackagePopupSelect>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    view->sku = "qz_3choices1";
    using Day = engine::DayOfWeek;
    view->activeDays = {Day::Sunday,   Day::Monday, Day::Tuesday, Day::Wednesday,
                        Day::Thursday, Day::Friday, Day::Saturday};
    auto& p = frame.panel->transform();
    // The final 0 means that buying one option unlocks no other.
    view->BuildOptions(p, {"qz_3choices1_11", "qz_3choices1_22", "qz_3choices1_33"}, 0);
    view->purchaseCount = UIFactory::Label("purchaseCount", &p, {240, 36}, {0, -330}, "", 22);
    view->leftTime = UIFactory::Label("leftTime", &p, {240, 40}, {0, -370}, "", 24);
    view->clicks_ += UIFactory::OnClick(frame.close, view, &UIWeeklyPackagePopupSelect::Close);
    frame.root->SetActive(false);
    return view;
}

} // namespace game
