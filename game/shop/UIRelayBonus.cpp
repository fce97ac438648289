/*
 * Runs a row of ten rewards that are taken in order, one for each watched ad, or all the remaining
 * ones at once with a purchase. A single stored index says how many are taken; both paths read it,
 * pay from it and move it on, and the cells are dimmed from it. Ad rewards are granted in the ad's
 * callback, while bought ones are paid by a listener on the purchase desk, and the purchase
 * callback only closes the popup. A new offer day puts the index back to 0.
 */
#include "game/shop/UIRelayBonus.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/TimeProvider.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/CommandRewardAD.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "game/shop/OfferRecords.h"
#include "game/shop/PurchaseDesk.h"
#include "game/shop/ShopPanels.h"
#include "game/shop/UIWeeklyPackagePopupCell.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

const std::array<const char*, UIRelayBonus::kSteps> UIRelayBonus::kStepItems = {
    "601_4", "1003_1", "401_4", "1001_1", "601_4", "1002_1", "401_4", "1006_1", "601_4", "1004_1"};

namespace {
// One key shared by UpdateDLC and RemainTime, so the time left belongs to the same period that is
// rolled.
std::string CycleOf() {
    return std::string(UIRelayBonus::kSku) + UIWeeklyPackage::PopupKey;
}
} // namespace

bool UIRelayBonus::IsAdRemoved() {
    return IAPController::Instance().GetPurchaseCount(CommandRewardAD::kAdRemoveSku) > 0;
}

int UIRelayBonus::CurrentBonusIdx() {
    return static_cast<int>(OfferRecords::Count(kIdxKey, 0));
}

void UIRelayBonus::SetCurrentBonusIdx(int idx) {
    OfferRecords::SetCount(kIdxKey, idx);
}

// Without a record this returns today, so a popup that was never opened counts as being on its
// first day. OnDidOpen writes the record at each opening.
int64_t UIRelayBonus::FirstShownDay() {
    return OfferRecords::Count(kShownDayKey, TimeProvider::Now().Date().Ticks());
}

bool UIRelayBonus::IsFirstShownDay() {
    return FirstShownDay() == TimeProvider::Now().Date().Ticks();
}

// On other days nothing is touched, so the index and the purchase count keep their values until
// the next offer day starts a new period.
void UIRelayBonus::UpdateDLC() {
    if (!IsOfferDay(TimeProvider::Now())) {
        return;
    }
    // Each offer day is a period of its own.
    if (RollPeriod(false, CycleOf())) {
        IAPController::Instance().ResetPurchaseCount(kSku);
        SetCurrentBonusIdx(0);
    }
}

// Asking has a side effect: the period is rolled first, which can clear the index and the purchase
// count. Owners of the ad removal product pass only while the recorded day is today or there is no
// record.
bool UIRelayBonus::CanPurchase() {
    UpdateDLC();
    if (!PastFirstDay() || BuildCount() < minBuilds || !IsOfferDay(TimeProvider::Now()) ||
        DailyPurchase()) {
        return false;
    }
    return !IsAdRemoved() || IsFirstShownDay();
}

engine::TimeSpan UIRelayBonus::RemainTime() const {
    return RemainOf(CycleOf());
}

void UIRelayBonus::OnWillOpen() {
    CommandRewardAD::Preload(placementKey);
    UpdateUI();
}

void UIRelayBonus::OnDidOpen() {
    OfferRecords::SetCount(kShownDayKey, TimeProvider::Now().Date().Ticks());
    SetDailyVisit(true);
}

void UIRelayBonus::UpdateUI() {
    const int idx = CurrentBonusIdx();
    for (size_t i = 0; i < cells_.size(); ++i) {
        // An index of 3 dims cells 0, 1 and 2, and cell 3 is the next to be taken.
        cells_[i]->UpdateDim(static_cast<int>(i) < idx);
    }
    if (priceText) {
        priceText->SetText(InAppPurchase::GetInstance().GetLocalizePrice(kSku) + "<br>" +
                           StringTables::Current().Get("relay_bonus_sub2"));
    }
}

// There is no range check here, so the caller must pass an index from 0 to kSteps - 1.
void UIRelayBonus::GrantStep(int idx) {
    GameItemProvider::Params params;
    params.ItemValue = kStepItems[static_cast<size_t>(idx)];
    params.ThrowingBoardItem = true;
    GameItemProvider::Provide(ItemType::BoardItem, 1, params);
}

// Runs for each successful purchase in the game, so other products are turned away first. At index
// 7 it pays steps 7, 8 and 9 and stores 10. The view may be null; the rewards are still paid then,
// and only the daily mark is skipped.
void UIRelayBonus::PayRemainingSteps(const std::string& productId, UIRelayBonus* view) {
    if (productId.compare(kSku) != 0) {
        return;
    }
    std::vector<GameItemProvider::Reward> steps;
    for (int idx = CurrentBonusIdx(); idx < kSteps; ++idx) {
        steps.push_back({ItemType::BoardItem, 1, kStepItems[static_cast<size_t>(idx)]});
    }
    GameItemProvider::ProvideList(steps, {.ThrowingBoardItem = true});
    SetCurrentBonusIdx(kSteps);
    if (view != nullptr) {
        view->SetDailyPurchase(true);
    }
}

// The end of the ad path. It marks the day and saves by itself, because no purchase command runs
// here to do so.
void UIRelayBonus::Finish() {
    SetDailyPurchase(true);
    OfferRecords::Save();
    Close();
    GameEvents::OnInAppPurchased().Raise(GameMode::OutGame);
}

void UIRelayBonus::OnClickVideo() {
    if (CurrentBonusIdx() >= kSteps || IsBusy()) {
        return;
    }
    engine::Ref<UIRelayBonus> self(this);
    auto done = [self] {
        if (self) {
            self->ad_ = nullptr;
        }
    };
    ad_ = std::make_shared<CommandRewardAD>(
        CommandRewardAD::ADType::Max,
        [self, done] {
            done();
            // The step the ad paid for, counted on before it is granted so that it is paid once.
            const int idx = CurrentBonusIdx();
            if (idx >= kSteps) {
                return;
            }
            SetCurrentBonusIdx(idx + 1);
            GrantStep(idx);
            if (idx + 1 >= kSteps) {
                if (self) {
                    self->Finish();
                }
                return;
            }
            OfferRecords::Save();
            if (self) {
                self->UpdateUI();
            }
        },
        done, done);
    // The callbacks clear ad_, so this second reference keeps the command alive if one of them
    // fires while Execute is still running.
    auto command = ad_;
    command->Execute(100, placementKey, true);
}

void UIRelayBonus::OnClickPurchase() {
    if (IsBusy() || CurrentBonusIdx() >= kSteps) {
        return;
    }
    engine::Ref<UIRelayBonus> self(this);
    purchase_ = std::make_shared<CommandPurchaseIAP>(kSku, [self](bool ok) {
        if (!self) {
            return;
        }
        // Released on success and failure alike, so a failed attempt can be repeated. No rewards
        // are granted here, as PayRemainingSteps has that task.
        self->purchase_ = nullptr;
        if (ok) {
            self->Close();
            GameEvents::OnInAppPurchased().Raise(GameMode::OutGame);
        }
    });
    auto command = purchase_;
    command->Execute(100);
}

UIRelayBonus* UIRelayBonus::Build(engine::Transform* parent) {
    auto frame = ShopPanels::Popup("relayBonus", parent, {640, 900}, "relay_bonus_title");
    auto* view = frame.root->AddComponent<UIRelayBonus>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    view->sku = kSku;
    view->activeDays = {engine::DayOfWeek::Thursday};
    auto& p = frame.panel->transform();
    auto* steps = UIFactory::Rect("parent", &p, {560, 560}, {0, 60});
    view->parent = steps;
    for (int i = 0; i < kSteps; ++i) {
        // Two rows of five, centred on 0: step 7 lands in column 2 at x = 0 in the lower row.
        // Cells are added in step order, which UpdateUI relies on.
        const float x = -232.f + static_cast<float>(i % 5) * 116.f;
        const float y = i < 5 ? 60.f : -60.f;
        auto* cell = UIWeeklyPackagePopupCell::Build(&steps->transform(), {x, y});
        cell->SetCell(ItemType::BoardItem, kStepItems[static_cast<size_t>(i)], 1, false);
        view->cells_.push_back(cell);
    }
    view->leftTime = UIFactory::Label("leftTime", &p, {240, 40}, {0, -250}, "", 24);
    auto* video = ShopPanels::Action("btnVideo", &p, {-150, -350}, "relay_bonus_video", {260, 80});
    auto* buy = ShopPanels::Action("btnPurchase", &p, {150, -350}, "", {260, 80});
    view->priceText = ShopPanels::LabelOf(buy);
    engine::Ref<UIRelayBonus> self(view);
    view->clicks_ += UIFactory::OnClick(video, view, &UIRelayBonus::OnClickVideo);
    view->clicks_ += UIFactory::OnClick(buy, view, &UIRelayBonus::OnClickPurchase);
    view->clicks_ += UIFactory::OnClick(frame.close, view, &UIRelayBonus::Close);
    // The rest of the steps are paid with the purchase itself, before the purchase command
    // saves, so they reach the disk with it and a second delivery pays nothing more.
    view->clicks_ += PurchaseDesk::Instance().OnPurchaseSuccess.Subscribe(
        [self](const std::string& id) { PayRemainingSteps(id, self.get()); });
    frame.root->SetActive(false);
    return view;
}

} // namespace game
