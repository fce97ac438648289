/*
 * Decides when two timed offers may be shown or bought, and builds and updates their popups. The
 * luxury package compares the player's total purchases with a baseline kept in PlayerPrefs, which
 * UpdateDLC renews when its timer has expired, so CanPurchase runs UpdateDLC before it reads the
 * baseline. The season package stores no timer and works out its window from two month/day strings
 * on each query. Both popups are built hidden, fetch their price as they open, rewrite their
 * countdown in FixedUpdate and buy through a PurchaseSlot.
 */
#include "game/shop/TimedPackages.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/RecordView.h"
#include "game/data/TimeProvider.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "game/shop/OfferRecords.h"
#include "game/shop/ShopPanels.h"
#include "game/shop/UIWeeklyPackagePopupCell.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {
constexpr const char* kSource = "TimedPackages";
constexpr int kLuxuryMinutes = 1440;
constexpr int kDefaultLastOpenCount = 3;
const engine::TimeSpan kFirstDay(24, 0, 0);

// Negative time shows as 00:00:00. Hours wrap at 24, so a caller with whole days left must show
// them itself; 3725 seconds give 01:02:05.
std::string HourMinSec(engine::TimeSpan left) {
    const auto seconds =
        left > engine::TimeSpan::Zero() ? static_cast<int64_t>(left.TotalSeconds()) : int64_t{0};
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
}

// Drops the seconds once a full day is left: 93784 seconds give "1D 02:03", while less than 86400
// goes to HourMinSec.
std::string DaysHourMin(engine::TimeSpan left) {
    const auto seconds =
        left > engine::TimeSpan::Zero() ? static_cast<int64_t>(left.TotalSeconds()) : int64_t{0};
    const auto days = seconds / 86400;
    return days == 0 ? HourMinSec(left)
                     : fmt::format("{}D {:02}:{:02}", days, seconds / 3600 % 24, seconds / 60 % 60);
}

// Adds the counts of all products, so buying one product twice weighs the same as buying two
// products once.
int32_t PurchaseSum() {
    int32_t sum = 0;
    for (const auto& [product, count] : RecordView::GetPurchase().PurchaseCount) {
        sum += count;
    }
    return sum;
}

// A FirstSession of zero counts as still inside the first day, which keeps both offers closed.
bool PastFirstDay() {
    const auto first = RecordView::GetContentsData().FirstSession;
    return first > 0 && TimeProvider::Now() - engine::DateTime(first) >= kFirstDay;
}

// Gives -1 until the builds are loaded. That is below kMinBuilds, so the luxury offer stays closed
// instead of judging an unread list.
int BuildCount() {
    auto& builds = OutGameBuilds::Get();
    return builds.IsLoaded() ? static_cast<int>(builds.Builds().size()) : -1;
}

} // namespace

// The luxury package

void UILuxuryPackage::UpdateDLC() {
    // The timer is created on first use; until then RemainTime returns zero.
    if (!popup_) {
        popup_ = std::make_unique<DateLifeCycle>(kLuxuryMinutes, std::string(sku) + "/popup", true);
    }
    if (!popup_->CheckExpired()) {
        return;
    }
    popup_->RefreshEndDate();
    // Until CanPurchase has succeeded once, the baseline is 3 and the fourth purchase qualifies.
    // Afterwards it is the present total: with 5 purchases at the refresh, the offer needs a
    // sixth.
    const bool shownBefore = engine::PlayerPrefs::GetInt(FirstPurchaseDlc, 0) == 1;
    engine::PlayerPrefs::SetInt(LastPurchaseDlc,
                                shownBefore ? PurchaseSum() : kDefaultLastOpenCount);
    engine::PlayerPrefs::Save();
    OfferRecords::SetFlag(std::string(sku) + "/daily_visit", false);
}

bool UILuxuryPackage::CanPurchase() {
    UpdateDLC();
    // One purchase of the package itself closes the offer, whatever the baseline says.
    if (!PastFirstDay() || BuildCount() < kMinBuilds ||
        IAPController::Instance().GetPurchaseCount(sku) > 0) {
        return false;
    }
    if (PurchaseSum() <= engine::PlayerPrefs::GetInt(LastPurchaseDlc, kDefaultLastOpenCount)) {
        return false;
    }
    // This query also writes: its first success sets the flag that makes later refreshes take the
    // current total as baseline instead of the fixed 3.
    if (engine::PlayerPrefs::GetInt(FirstPurchaseDlc, 0) != 1) {
        engine::PlayerPrefs::SetInt(FirstPurchaseDlc, 1);
        engine::PlayerPrefs::Save();
    }
    return true;
}

bool UILuxuryPackage::DailyVisit() const {
    return OfferRecords::Flag(std::string(sku) + "/daily_visit");
}

bool UILuxuryPackage::CanOpen() {
    return !DailyVisit() && CanPurchase();
}

engine::TimeSpan UILuxuryPackage::RemainTime() const {
    return popup_ ? popup_->EndDate() - TimeProvider::Now() : engine::TimeSpan::Zero();
}

void UILuxuryPackage::OnWillOpen() {
    // A price lookup that throws is logged and goes no further, so the popup still opens with its
    // label as it was.
    try {
        if (priceText) {
            priceText->SetText(InAppPurchase::GetInstance().GetLocalizePrice(sku));
        }
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "{}: {}", sku, e.what());
    }
}

void UILuxuryPackage::OnDidOpen() {
    // Set after the opening, not before it. CanOpen refuses from here on until UpdateDLC clears
    // the flag for a new period.
    OfferRecords::SetFlag(std::string(sku) + "/daily_visit", true);
}

void UILuxuryPackage::FixedUpdate() {
    if (leftTime) {
        leftTime->SetText(HourMinSec(RemainTime()));
    }
}

void UILuxuryPackage::OnClickPurchase() {
    engine::Ref<UILuxuryPackage> self(this);
    purchase_.Start(sku, this, [self](bool ok) {
        if (ok) {
            self->Close();
        }
    });
}

UILuxuryPackage* UILuxuryPackage::Build(engine::Transform* parent) {
    auto frame = ShopPanels::Popup("luxuryPackage", parent, {660, 600}, "luxury_package_title");
    auto* view = frame.root->AddComponent<UILuxuryPackage>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto& p = frame.panel->transform();
    UIWeeklyPackagePopupCell::Row(&p, 80, UIWeeklyPackagePopupCell::ItemsOf(sku));
    view->leftTime = UIFactory::Label("leftTime", &p, {240, 40}, {0, -40}, "", 26);
    auto* buy = ShopPanels::Action("btnPurchase", &p, {0, -180}, "");
    view->priceText = ShopPanels::LabelOf(buy);
    view->clicks_ += UIFactory::OnClick(buy, view, &UILuxuryPackage::OnClickPurchase);
    view->clicks_ += UIFactory::OnClick(frame.close, view, &UILuxuryPackage::Close);
    frame.root->SetActive(false);
    return view;
}

// The time-sale packages

engine::DateTime UITimeSeasonPackage::StartTime() const {
    // The year comes from the clock: "12/20" read in 2030 becomes 2030/12/20 00:00:00. An
    // unreadable date falls back to midnight today.
    const auto now = TimeProvider::Now();
    auto parsed = engine::DateTime::ParseExact(fmt::format("{}/{} 00:00:00", now.Year(), startDate),
                                               "yyyy/MM/dd HH:mm:ss");
    return parsed ? *parsed : now.Date();
}

engine::DateTime UITimeSeasonPackage::EndTime() const {
    const auto now = TimeProvider::Now();
    // The last day counts in full, up to 23:59:59. An unreadable date falls back to the last
    // second of today, so two unreadable dates give a sale that runs today.
    auto parsed = engine::DateTime::ParseExact(fmt::format("{}/{} 23:59:59", now.Year(), endDate),
                                               "yyyy/MM/dd HH:mm:ss");
    return parsed ? *parsed : now.Date().AddDays(1) - engine::TimeSpan(0, 0, 1);
}

bool UITimeSeasonPackage::IsSaleActive() const {
    const auto now = TimeProvider::Now();
    // Both ends are inclusive. Both dates take the same year, so startDate must not come after
    // endDate in the calendar.
    return now >= StartTime() && now <= EndTime();
}

engine::TimeSpan UITimeSeasonPackage::RemainTime() const {
    // Negative once the sale is over; DaysHourMin turns that into zero.
    return EndTime() - TimeProvider::Now();
}

bool UITimeSeasonPackage::CanPurchase() {
    const auto* row = IAPController::Instance().GetIAP(sku);
    // A limit of 0 means unlimited, and so does a missing catalogue row. A limit of 3 allows a
    // purchase while the count is 0 to 2, and a negative limit allows none.
    const int32_t limit = row ? row->purchaseLimit : 0;
    if (!IsSaleActive() || !PastFirstDay()) {
        return false;
    }
    if (limit == 0) {
        return true;
    }
    return limit > 0 && IAPController::Instance().GetPurchaseCount(sku) < limit;
}

bool UITimeSeasonPackage::CanOpen() {
    // playingVisited_ is held in memory and not saved, so the popup offers itself once per built
    // view, while CanPurchase alone ignores earlier showings.
    return CanPurchase() && !playingVisited_;
}

void UITimeSeasonPackage::UpdateTexts() {
    try {
        if (priceText) {
            priceText->SetText(InAppPurchase::GetInstance().GetLocalizePrice(sku));
        }
        if (purchaseCount) {
            const auto* row = IAPController::Instance().GetIAP(sku);
            // The counter is shown only for limited products: with a limit of 3 and one bought it
            // reads 2 / 3. The price is set first, so if that throws, the counter keeps its old
            // state.
            const bool limited = row && row->purchaseLimit > 0;
            purchaseCount->gameObject().SetActive(limited);
            if (limited) {
                purchaseCount->SetText(fmt::format(
                    "{} {} / {}", StringTables::Current().Get("sk_pkg_avilable"),
                    row->purchaseLimit - IAPController::Instance().GetPurchaseCount(sku),
                    row->purchaseLimit));
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "{}: {}", sku, e.what());
    }
}

void UITimeSeasonPackage::OnWillOpen() {
    UpdateTexts();
}

void UITimeSeasonPackage::OnDidOpen() {
    playingVisited_ = true;
}

void UITimeSeasonPackage::FixedUpdate() {
    if (remainTimeText) {
        remainTimeText->SetText(DaysHourMin(RemainTime()));
    }
}

void UITimeSeasonPackage::OnPurchase() {
    engine::Ref<UITimeSeasonPackage> self(this);
    purchase_.Start(sku, this, [self](bool ok) {
        if (!ok) {
            return;
        }
        // A product with purchases left keeps the popup open with a fresh counter; the popup
        // closes when the limit is reached or the sale has ended meanwhile.
        if (self->CanPurchase()) {
            self->UpdateTexts();
        } else {
            self->Close();
        }
    });
}

UITimeSeasonPackage* UITimeSeasonPackage::Build(engine::Transform* parent, const std::string& name,
                                                const std::string& productId,
                                                const std::string& from, const std::string& to,
                                                const char* titleId) {
    auto frame = ShopPanels::Popup(name, parent, {660, 600}, titleId);
    auto* view = frame.root->AddComponent<UITimeSeasonPackage>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    // The settings must be in place before the popup is first queried or opened, since the dates,
    // price and limit are all read from them.
    view->sku = productId;
    view->startDate = from;
    view->endDate = to;
    auto& p = frame.panel->transform();
    UIWeeklyPackagePopupCell::Row(&p, 80, UIWeeklyPackagePopupCell::ItemsOf(productId));
    view->remainTimeText = UIFactory::Label("remainTimeText", &p, {240, 40}, {0, -30}, "", 26);
    view->purchaseCount = UIFactory::Label("purchaseCount", &p, {360, 36}, {0, -80}, "", 22);
    auto* buy = ShopPanels::Action("btnPurchase", &p, {0, -190}, "");
    view->priceText = ShopPanels::LabelOf(buy);
    view->clicks_ += UIFactory::OnClick(buy, view, &UITimeSeasonPackage::OnPurchase);
    view->clicks_ += UIFactory::OnClick(frame.close, view, &UITimeSeasonPackage::Close);
    frame.root->SetActive(false);
    return view;
}

} // namespace game
