/*
 * Decides when a weekday offer may be shown or sold, and builds the double-diamond popup.
 * CanPurchase lets UpdateDLC start a new period if one is due, which clears the two daily flags
 * and the purchase count, and then tests the player's progress, the day and the purchase flag.
 * CanOpen adds the visit flag, which OnDidOpen sets. The flags and the period's end are read
 * through OfferRecords under keys made from sku, so sku and activeDays must be set before the
 * first check.
 */
#include "game/shop/UIWeeklyPackage.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/data/GameResLoader.h"
#include "game/data/RecordView.h"
#include "game/data/TimeProvider.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/shop/IAPController.h"
#include "game/shop/OfferRecords.h"
#include "game/shop/ShopPanels.h"
#include "game/shop/UIShop.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {
constexpr int kMinBuilds = 2;
const engine::TimeSpan kFirstDay(24, 0, 0);
} // namespace

bool UIWeeklyPackage::DailyVisit() const {
    return OfferRecords::Flag(sku + "/daily_visit");
}

void UIWeeklyPackage::SetDailyVisit(bool value) {
    OfferRecords::SetFlag(sku + "/daily_visit", value);
}

bool UIWeeklyPackage::DailyPurchase() const {
    return OfferRecords::Flag(sku + "/daily_purchase");
}

void UIWeeklyPackage::SetDailyPurchase(bool value) {
    OfferRecords::SetFlag(sku + "/daily_purchase", value);
}

bool UIWeeklyPackage::IsOfferDay(engine::DateTime at) const {
    return std::find(activeDays.begin(), activeDays.end(), at.DayOfWeek()) != activeDays.end();
}

engine::DateTime UIWeeklyPackage::NextEnd(engine::DateTime now) const {
    // Counts from midnight, not from the time of the check: at 15:00 on a Tuesday a one-day period
    // ends at 00:00 on Wednesday, a two-day one at 00:00 on Thursday.
    return now.Date().AddDays(twoDayPeriod_ ? 2 : 1);
}

bool UIWeeklyPackage::PastFirstDay() {
    const auto first = RecordView::GetContentsData().FirstSession;
    return first > 0 && TimeProvider::Now() - engine::DateTime(first) >= kFirstDay;
}

int UIWeeklyPackage::BuildCount() {
    auto& builds = OutGameBuilds::Get();
    // The -1 fails a minimum test such as BuildCount() <= 2, so a street that is not loaded counts
    // as not far enough.
    return builds.IsLoaded() ? static_cast<int>(builds.Builds().size()) : -1;
}

bool UIWeeklyPackage::RollPeriod(bool twoDay, const std::string& cycleId) {
    const auto next = TimeProvider::Now().Date().AddDays(twoDay ? 2 : 1);
    // The flags are cleared only when a new period has begun; clearing them on each call would let
    // the offer open again and again on the same day.
    if (!OfferRecords::RollCycle(cycleId, next)) {
        return false;
    }
    SetDailyVisit(false);
    SetDailyPurchase(false);
    return true;
}

engine::TimeSpan UIWeeklyPackage::RemainOf(const std::string& cycleId) const {
    return OfferRecords::CycleRemain(cycleId);
}

void UIWeeklyPackage::UpdateDLC() {
    const auto now = TimeProvider::Now();
    if (!IsOfferDay(now)) {
        return;
    }
    if (!periodChosen_) {
        periodChosen_ = true;
        // Two days need both the setting and an offer tomorrow, so the last day of a run of offer
        // days gets a one-day period.
        twoDayPeriod_ = isTwoDay && IsOfferDay(now.AddDays(1));
    }
    if (!OfferRecords::RollCycle(CycleId(), NextEnd(now))) {
        return;
    }
    IAPController::Instance().ResetPurchaseCount(sku);
    SetDailyVisit(false);
    SetDailyPurchase(false);
}

bool UIWeeklyPackage::CanPurchase() {
    // Must come first: flags left from the last period would otherwise refuse the offer on a new
    // day.
    UpdateDLC();
    const auto now = TimeProvider::Now();
    const auto first = RecordView::GetContentsData().FirstSession;
    if (first <= 0 || now - engine::DateTime(first) < kFirstDay) {
        return false;
    }
    auto& builds = OutGameBuilds::Get();
    // With a minimum of 2 and this comparison, the third build is the one that unlocks the offer.
    if (!builds.IsLoaded() || static_cast<int>(builds.Builds().size()) <= kMinBuilds) {
        return false;
    }
    return IsOfferDay(now) && !DailyPurchase();
}

bool UIWeeklyPackage::CanOpen() {
    // The order matters, since CanPurchase may start a new period and so clear the visit flag read
    // after it.
    return CanPurchase() && !DailyVisit();
}

engine::TimeSpan UIWeeklyPackage::RemainTime() const {
    return OfferRecords::CycleRemain(CycleId());
}

void UIWeeklyPackage::OnDidOpen() {
    SetDailyVisit(true);
}

void UIWeeklyPackage::FixedUpdate() {
    if (!leftTime) {
        return;
    }
    const auto left = RemainTime();
    // Once the period is over the label stays at 00:00:00 instead of showing negative parts.
    const auto seconds =
        left > engine::TimeSpan::Zero() ? static_cast<int64_t>(left.TotalSeconds()) : int64_t{0};
    leftTime->SetText(
        fmt::format("{:02}:{:02}:{:02}", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60));
}

void UIWeeklyPackage::OnClickDouble() {
    Close();
    auto* views = UIViews::Instance();
    if (auto* shop = views ? views->Get<UIShop>("shop") : nullptr) {
        shop->OpenImmediate();
        shop->SelectOpenScrollPosition(UIShop::ShopType::Dia);
    }
}

UIWeeklyPackage* UIWeeklyPackage::BuildDoubleDia(engine::Transform* parent) {
    auto frame = ShopPanels::Popup("doubleDia", parent, {560, 560}, "double_dia_title");
    auto* view = frame.root->AddComponent<UIWeeklyPackage>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    view->sku = "double_dia";
    view->activeDays = {engine::DayOfWeek::Tuesday, engine::DayOfWeek::Friday};
    auto& p = frame.panel->transform();
    auto* icon = UIFactory::Rect("imgDia", &p, {140, 140}, {0, 90});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetSprite(GameResLoader::Dia());
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    UIFactory::Label("txtMsg", &p, {480, 80}, {0, -30}, "double_dia_msg", 26);
    view->leftTime = UIFactory::Label("leftTime", &p, {200, 40}, {0, -100}, "", 26);
    auto* button = ShopPanels::Action("btnDouble", &p, {0, -190}, "double_dia_btn");
    view->clicks_ += UIFactory::OnClick(button, view, &UIWeeklyPackage::OnClickDouble);
    view->clicks_ += UIFactory::OnClick(frame.close, view, &UIWeeklyPackage::Close);
    frame.root->SetActive(false);
    return view;
}

} // namespace game
