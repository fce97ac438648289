/*
 * Sells a single product on its offer days and shows its price and what is left of its limit.
 * CanPurchase starts a new period if due, then checks progress, day, limit and the popup before it
 * in the chain. OnWillOpen fills the labels, and OnClickPurchase runs the purchase and asks
 * CanPurchase again to choose between a new count and closing. Build leaves prevPopup and
 * nextPopup empty, so whoever chains popups has to link them afterwards.
 */
#include "game/shop/UIWeeklyPackagePopup.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/GameEvents.h"
#include "game/data/TimeProvider.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "game/shop/ShopPanels.h"
#include "game/shop/UIWeeklyPackagePopupCell.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {
constexpr const char* kSource = "UIWeeklyPackagePopup";
constexpr int kMinBuilds = 2;
} // namespace

const IAP_Data* UIWeeklyPackagePopup::IAP() const {
    return IAPController::Instance().GetIAP(sku);
}

bool UIWeeklyPackagePopup::CanPurchase() {
    // Comes before the limit test because a new period sets the purchase count back to zero: with
    // a limit of 1, last week's purchase would otherwise still block the offer.
    UIWeeklyPackage::UpdateDLC();
    const auto* row = IAP();
    const int32_t limit = row ? row->purchaseLimit : 0;
    if (!PastFirstDay() || BuildCount() <= kMinBuilds || !IsOfferDay(TimeProvider::Now())) {
        return false;
    }
    // A limit of 0 means no limit and a negative one means not for sale; a positive limit is
    // compared with the purchases made in this period.
    if (limit != 0 && (limit < 0 || IAPController::Instance().GetPurchaseCount(sku) >= limit)) {
        return false;
    }
    // This asks the previous popup in full, including its own period and its own predecessor, so a
    // chain of three is settled from the first popup on. The links must not form a circle, or the
    // calls would not end.
    if (prevPopup && prevPopup->CanPurchase()) {
        return false;
    }
    return !DailyPurchase();
}

void UIWeeklyPackagePopup::OnWillOpen() {
    try {
        if (priceText) {
            priceText->SetText(InAppPurchase::GetInstance().GetLocalizePrice(sku));
        }
        UpdatePurchaseCount();
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "{}: {}", sku, e.what());
    }
}

void UIWeeklyPackagePopup::UpdatePurchaseCount() {
    if (!purchaseCount) {
        return;
    }
    const auto* row = IAP();
    // Without a positive limit there is nothing to count down, so the label is hidden. With a
    // limit of 2 and one purchase made, it ends in 1 / 2.
    if (row == nullptr || row->purchaseLimit <= 0) {
        purchaseCount->gameObject().SetActive(false);
        return;
    }
    const auto left = row->purchaseLimit - IAPController::Instance().GetPurchaseCount(sku);
    purchaseCount->gameObject().SetActive(true);
    purchaseCount->SetText(fmt::format("{} {} / {}", StringTables::Current().Get("sk_pkg_avilable"),
                                       left, row->purchaseLimit));
}

void UIWeeklyPackagePopup::OnClickPurchase() {
    // One purchase at a time: a second tap while the first is still running is dropped.
    if (purchase_.busy()) {
        return;
    }
    engine::Ref<UIWeeklyPackagePopup> self(this);
    purchase_.Start(sku, this, [self](bool ok) {
        if (!ok) {
            return;
        }
        // The purchase may have used up the limit. If something is left the popup stays open with
        // a new count, otherwise it closes.
        if (self->CanPurchase()) {
            self->UpdatePurchaseCount();
        } else {
            self->Close();
            const auto* row = self->IAP();
            if (row && !row->nextSku.empty() && self->nextPopup && self->nextPopup->isOpen()) {
                self->nextPopup->Close();
            }
        }
        // Raised after the popups have settled, for each successful purchase and not for a failed
        // one.
        GameEvents::OnInAppPurchased().Raise(GameMode::OutGame);
    });
}

UIWeeklyPackagePopup* UIWeeklyPackagePopup::Build(engine::Transform* parent,
                                                  const std::string& name,
                                                  const std::string& productId,
                                                  std::vector<engine::DayOfWeek> days, bool twoDay,
                                                  const char* titleId) {
    auto frame = ShopPanels::Popup(name, parent, {640, 620}, titleId);
    auto* view = frame.root->AddComponent<UIWeeklyPackagePopup>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    view->sku = productId;
    view->activeDays = std::move(days);
    view->isTwoDay = twoDay;
    auto& p = frame.panel->transform();
    UIWeeklyPackagePopupCell::Row(&p, 90, UIWeeklyPackagePopupCell::ItemsOf(productId));
    view->leftTime = UIFactory::Label("leftTime", &p, {240, 40}, {0, -20}, "", 26);
    view->purchaseCount = UIFactory::Label("purchaseCount", &p, {360, 36}, {0, -70}, "", 22);
    auto* buy = ShopPanels::Action("btnPurchase", &p, {0, -190}, "");
    // The button is made with an empty text; the price is written into its label at each opening.
    view->priceText = ShopPanels::LabelOf(buy);
    view->clicks_ += UIFactory::OnClick(buy, view, &UIWeeklyPackagePopup::OnClickPurchase);
    view->clicks_ += UIFactory::OnClick(frame.close, view, &UIWeeklyPackagePopup::Close);
    frame.root->SetActive(false);
    return view;
}

} // namespace game
