/*
 * Runs a timed offer on three periods keyed by the shape's prefix: the sale, the cool-down and the
 * day that limits automatic opening. StartSaleDLC is the one step that renews them; CanPurchase
 * and CanOpen read them, and the popup and the HUD button show the time left from the same end
 * date. A successful purchase hides the HUD button and closes the popup.
 */
#include "game/shop/SaleWindowOffer.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/data/GameAnalytics.h"
#include "game/data/GameResLoader.h"
#include "game/data/RecordView.h"
#include "game/data/TimeProvider.h"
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
constexpr const char* kSource = "SaleWindowOffer";

// Whole seconds as a clock text, with hours taken modulo 24: 3725 seconds gives 01:02:05. Zero and
// negative spans both give 00:00:00, which OnlyOneChanceBtn reads as the end of the sale.
std::string HourMinSec(engine::TimeSpan left) {
    const auto seconds =
        left > engine::TimeSpan::Zero() ? static_cast<int64_t>(left.TotalSeconds()) : int64_t{0};
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
}

// Adds up the counts of every product, so one purchase of anything makes the sum non-zero and
// closes a firstBuyersOnly offer.
int32_t PurchaseSum() {
    int32_t sum = 0;
    for (const auto& [sku, count] : RecordView::GetPurchase().PurchaseCount) {
        sum += count;
    }
    return sum;
}
} // namespace

// Creates only the periods that are missing, so StartSaleDLC and CanPurchase can both call it
// first and repeated calls keep the same objects.
void SaleWindowOffer::InitializeDlc() {
    if (!sale_) {
        sale_ = std::make_unique<DateLifeCycle>(kSaleMinutes, shape_.prefix + "/sale", false);
    }
    if (!coolTime_) {
        coolTime_ = std::make_unique<DateLifeCycle>(shape_.coolTimeMinutes,
                                                    shape_.prefix + "/coolTime", false);
    }
    if (!popup_) {
        popup_ =
            std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, shape_.prefix + "/popup");
    }
}

bool SaleWindowOffer::DailyVisit() const {
    return OfferRecords::Flag(shape_.prefix + "/daily_visit");
}

void SaleWindowOffer::StartSaleDLC() {
    InitializeDlc();
    // Both periods start together, so the cool-down runs from the sale's start and not from its
    // end. The crazy package has a 1440-minute sale and a 2880-minute cool-down: its next sale can
    // start 48 hours after the last start, 24 hours after that sale ended.
    if (coolTime_->CheckExpired()) {
        sale_->RefreshEndDate();
        coolTime_->RefreshEndDate();
    }
    // The day rolls apart from the sale, so an offer already shown can open by itself again on the
    // next day of the same sale.
    if (popup_->CheckExpired()) {
        popup_->RefreshEndDate();
        OfferRecords::SetFlag(shape_.prefix + "/daily_visit", false);
    }
}

bool SaleWindowOffer::CanPurchase() {
    InitializeDlc();
    if (shape_.firstBuyersOnly && PurchaseSum() != 0) {
        return false;
    }
    // The purchase count has no time limit: once the product is bought, later sale windows no
    // longer make it purchasable.
    return IAPController::Instance().GetPurchaseCount(shape_.sku) <= 0 &&
           sale_->RemainDate() > engine::TimeSpan::Zero();
}

bool SaleWindowOffer::CanOpen() {
    return !DailyVisit() && CanPurchase();
}

// Zero means the periods are not created yet, and minus one hour means no sale has an end date.
// Otherwise the result is end minus now, which turns negative after the sale; HourMinSec shows all
// of these as 00:00:00.
engine::TimeSpan SaleWindowOffer::RemainTime() const {
    if (!sale_) {
        return engine::TimeSpan::Zero();
    }
    if (sale_->EndDate().Ticks() <= 0) {
        return engine::TimeSpan(-1, 0, 0);
    }
    return sale_->EndDate() - TimeProvider::Now();
}

// A sale that is over still returns its past end; only a missing end date gives none.
std::optional<engine::DateTime> SaleWindowOffer::SaleEnd() const {
    if (!sale_ || sale_->EndDate().Ticks() <= 0) {
        return std::nullopt;
    }
    return sale_->EndDate();
}

void SaleWindowOffer::OnWillOpen() {
    // An exception from the price or text lookup is logged here and does not stop the popup from
    // opening; the labels not reached keep their old text.
    try {
        if (priceText) {
            priceText->SetText(InAppPurchase::GetInstance().GetLocalizePrice(shape_.sku));
        }
        if (purchaseCountText) {
            purchaseCountText->SetText(StringTables::Current().Get("sk_pkg_avilable") + " 1 / 1");
        }
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "{}: {}", shape_.sku, e.what());
    }
}

void SaleWindowOffer::OnDidOpen() {
    // Set on any opening, so a tap on the HUD button also uses up the day's automatic one.
    OfferRecords::SetFlag(shape_.prefix + "/daily_visit", true);
}

void SaleWindowOffer::FixedUpdate() {
    if (leftTime) {
        leftTime->SetText(HourMinSec(RemainTime()));
    }
}

void SaleWindowOffer::OnClickPurchase() {
    // A second tap while a purchase is running is ignored.
    if (purchase_.busy()) {
        return;
    }
    engine::Ref<SaleWindowOffer> self(this);
    purchase_.Start(shape_.sku, this, [self](bool ok) {
        // A failed purchase leaves the popup and the HUD button as they are.
        if (!ok) {
            return;
        }
        GameAnalytics::CustomEvent(self->shape_.sku, true);
        if (self->hudButton) {
            self->hudButton->SetActive(false);
        }
        self->Close();
    });
}

void SaleWindowOffer::Layout(engine::GameObject& panel, engine::Button& close) {
    tweenType = TweenType::Popup;
    showDim = true;
    auto& p = panel.transform();
    UIWeeklyPackagePopupCell::Row(&p, 70, UIWeeklyPackagePopupCell::ItemsOf(shape_.sku));
    leftTime = UIFactory::Label("leftTime", &p, {240, 40}, {0, -40}, "", 26);
    // Without this label purchaseCountText stays empty, which OnWillOpen checks for.
    if (shape_.firstBuyersOnly) {
        purchaseCountText = UIFactory::Label("purchaseCount", &p, {300, 36}, {0, -90}, "", 22);
    }
    auto* buy = ShopPanels::Action("btnPurchase", &p, {0, -180}, "");
    priceText = ShopPanels::LabelOf(buy);
    engine::Ref<SaleWindowOffer> self(this);
    clicks_ += UIFactory::OnClick(buy, this, &SaleWindowOffer::OnClickPurchase);
    clicks_ += close.onClick.Subscribe([self] {
        if (self) {
            self->Close();
        }
    });
    gameObject().SetActive(false);
}

SaleWindowOffer* SaleWindowOffer::BuildCrazy(engine::Transform* parent) {
    auto frame = ShopPanels::Popup("crazyJoyPack", parent, {600, 560}, "crazy_package_title");
    auto* view = frame.root->AddComponent<UICrazyPopup>();
    view->Layout(*frame.panel, *frame.close);
    return view;
}

SaleWindowOffer* SaleWindowOffer::BuildOnlyOneChance(engine::Transform* parent) {
    auto frame = ShopPanels::Popup("onlyOneChance", parent, {600, 560}, "only_one_chance_title");
    auto* view = frame.root->AddComponent<UIOnlyOneChance>();
    view->Layout(*frame.panel, *frame.close);
    return view;
}

void OnlyOneChanceBtn::OnEnable() {
    // Whether to count down is decided only here, so a sale that starts while the button is
    // enabled is noticed at the next enable.
    isUpdating_ = offer && offer->CanPurchase();
    untilNext_ = 0;
    if (isUpdating_) {
        UpdateTime();
    }
}

void OnlyOneChanceBtn::OnDisable() {
    isUpdating_ = false;
}

void OnlyOneChanceBtn::Update() {
    if (!isUpdating_) {
        return;
    }
    // This only paces the redraw to about once a second; the text is computed from the sale's end
    // each time, so late frames add no drift.
    untilNext_ -= engine::Time::Get().unscaledDeltaTime;
    if (untilNext_ <= 0) {
        untilNext_ = 1;
        UpdateTime();
    }
}

void OnlyOneChanceBtn::UpdateTime() {
    if (!offer) {
        return;
    }
    const auto text = HourMinSec(offer->RemainTime());
    if (remainTimer) {
        remainTimer->SetText(text);
    }
    // The last fraction of a second is cut to zero and already counts as over. Deactivating the
    // object also stops the updates through OnDisable.
    if (text == "00:00:00") {
        gameObject().SetActive(false);
    }
}

OnlyOneChanceBtn* OnlyOneChanceBtn::Attach(engine::GameObject& button, SaleWindowOffer& offer) {
    // A second call adds no duplicate icon or tap handler, and it keeps the first offer even if
    // another is passed.
    if (auto* existing = button.GetComponent<OnlyOneChanceBtn>()) {
        return existing;
    }
    auto* icon = UIFactory::Rect("imgIcon", &button.transform(), {52, 52}, {0, 10});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetSprite(GameResLoader::Dia());
    image->SetPreserveAspect(true);
    // Lets taps pass through the icon to the button beneath.
    image->SetRaycastTarget(false);
    auto* remain =
        UIFactory::Label("remainTimer", &button.transform(), {110, 26}, {0, -30}, "", 16);
    auto* component = button.AddComponent<OnlyOneChanceBtn>();
    component->remainTimer = remain;
    component->offer = engine::Ref<SaleWindowOffer>(&offer);
    engine::Ref<SaleWindowOffer> target(&offer);
    if (auto* tap = button.GetComponent<engine::Button>()) {
        // Opens without asking CanOpen, so the daily limit does not apply to taps.
        component->clicks_ += tap->onClick.Subscribe([target] {
            if (target && !target->isOpen()) {
                target->OpenImmediate();
            }
        });
    }
    return component;
}

} // namespace game
