/*
 * Runs the popup that refills energy for diamonds, for free or for a watched ad, and leads on to
 * further offers when it closes with energy still low. Refresh redraws the gauge and both buttons
 * from the records and EnergyShop, and the energy and diamond events update their own parts while
 * the popup is open. command_ marks an ad in progress and blocks the free button until it ends.
 * OnClose starts a chain of popups, each opened by the closing of the one before.
 */
#include "game/shop/UIEnergyShop.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/data/GameAnalytics.h"
#include "game/data/GameEvents.h"
#include "game/data/GameLog.h"
#include "game/data/GameResLoader.h"
#include "game/data/RecordView.h"
#include "game/data/StringUtil.h"
#include "game/data/TimeProvider.h"
#include "game/data/art/GameArt.h"
#include "game/shop/CommandRewardAD.h"
#include "game/shop/EnergyShop.h"
#include "game/shop/IPackagePopup.h"
#include "game/shop/SaleWindowOffer.h"
#include "game/shop/ShopDaily.h"
#include "game/shop/ShopPanels.h"
#include "game/ui/Reward_Encourage.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {
// Below this much energy a close leads on to the energy offers.
constexpr int64_t kFollowUpEnergy = 2;
const engine::Color kRed = engine::Color::FromRgba8(255, 0, 0);
const engine::Color kOrange = engine::Color::FromRgba8(255, 128, 0);
const engine::Color kGreen = engine::Color::FromRgba8(0, 255, 0);

// t is not clamped, so callers must keep it between 0 and 1. The result is fully opaque.
engine::Color Lerp(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// The bar's colour for the energy held, red up to 30, orange at 60, green from 100.
engine::Color FillColor(int64_t value) {
    const auto p = static_cast<float>(value);
    if (p <= 30) {
        return kRed;
    }
    if (p <= 60) {
        // 45 gives t = 0.5, halfway from red to orange.
        return Lerp(kRed, kOrange, (p - 30) / 30);
    }
    // 80 gives t = 0.5; from 100 on, the minimum holds t at 1 and the bar stays green.
    return Lerp(kOrange, kGreen, std::min(1.f, (p - 60) / 40));
}
} // namespace

void UIEnergyShop::OnWillOpen() {
    CommandRewardAD::Preload(placementKey);
    // Brings the day's counters up to date before Refresh reads them.
    EnergyShop::UpdateDlc();
    Refresh();
}

void UIEnergyShop::Refresh() {
    UpdateProgress(RecordView::GetAssetData().Energy);
    UpdateDiaBtn();
    UpdateFreeTxt();
}

void UIEnergyShop::UpdateDiaBtn() {
    const auto cost = EnergyShop::GetDiaCost();
    if (txtDia) {
        txtDia->SetText(StringUtil::ToCurrencyUnit(cost));
    }
    if (diaBtn) {
        // The button is greyed out when the diamonds held don't cover the current cost.
        diaBtn->SetInteractable(RecordView::GetAssetData().Dia >= cost);
    }
}

void UIEnergyShop::UpdateFreeTxt() {
    const bool free = !EnergyShop::FreeTaken();
    const auto views = EnergyShop::AdViewsToday();
    if (freeObject) {
        freeObject->SetActive(free);
    }
    if (adObject) {
        adObject->SetActive(!free);
    }
    // The free slot has three states: the free charge is untaken, ads are left, or both are used
    // up. In the last one the countdown replaces the button.
    const bool done = !free && views >= EnergyShop::AD_Free_Count;
    if (freeBtn) {
        freeBtn->gameObject().SetActive(!done);
        // Stays disabled while an ad command is held, so a refresh during the ad cannot enable it
        // again.
        freeBtn->SetInteractable(!done && !command_);
    }
    if (txtRemainTime) {
        txtRemainTime->gameObject().SetActive(done);
    }
    if (adCount) {
        adCount->SetText(fmt::format("({}/{})", views, EnergyShop::AD_Free_Count));
    }
    if (txtAdQty) {
        txtAdQty->SetText(fmt::format("+ {}", EnergyShop::NextChargeQty()));
    }
}

void UIEnergyShop::UpdateProgress(int64_t value) {
    if (txtProgress) {
        txtProgress->SetText(fmt::format("{}/{}", value, EnergyShop::kChargeEnergy));
    }
    if (imgFill) {
        // The bar stops at full, while the text keeps the real number when more energy is held
        // than one charge gives.
        imgFill->SetFillAmount(std::min(1.f, static_cast<float>(value) /
                                                 static_cast<float>(EnergyShop::kChargeEnergy)));
        imgFill->SetColor(FillColor(value));
    }
}

void UIEnergyShop::FixedUpdate() {
    // The countdown's visibility is the state: it shows only when the free charge and the ads are
    // used up, so the counters are polled only then.
    if (txtRemainTime && txtRemainTime->gameObject().activeSelf()) {
        const auto before = EnergyShop::AdViewsToday();
        EnergyShop::UpdateDlc();
        // A changed view count means UpdateDlc has started a new day. Refresh then brings the
        // button back and hides the countdown, so no time is written.
        if (EnergyShop::AdViewsToday() != before) {
            Refresh();
            return;
        }
        const auto now = TimeProvider::Now();
        txtRemainTime->SetText(StringUtil::ToHourMinSec(ShopDaily::NextReset(now) - now));
    }
}

// Index 0 pays with diamonds and index 1 is the free slot; others are ignored. The free charge is
// used before any ad is considered.
void UIEnergyShop::OnClick(int idx) {
    if (idx == 0) {
        // Logged only when the purchase went through, but the view is redrawn either way.
        if (EnergyShop::BuyWithDia()) {
            GameLog::UseContent("charge_energy");
        }
        Refresh();
        return;
    }
    if (idx != 1 || !freeBtn || !freeBtn->interactable() || command_) {
        return;
    }
    if (EnergyShop::TakeFree()) {
        Refresh();
        return;
    }
    if (!EnergyShop::CanWatchAd()) {
        return;
    }
    // Taken at the click, so Success gets the count from before the ad even if the day's counter
    // changes while it plays.
    const auto adView = EnergyShop::AdViewsToday();
    engine::Ref<UIEnergyShop> self(this);
    auto done = [self] {
        if (self) {
            // Cleared before Refresh, because UpdateFreeTxt leaves the button disabled while
            // command_ is set.
            self->command_ = nullptr;
            self->Refresh();
        }
    };
    auto success = [adView] {
        if (EnergyShop::Success(adView)) {
            GameLog::UseContent("charge_energy");
            GameAnalytics::CustomEvent("Quilly_energy_ads", true);
        }
    };
    // With the partner's point reward signed in the player chooses it first; the popup's
    // normal button only closes it.
    if (Reward_Encourage::UseEncourage() && Reward_Encourage::Open(
                                                [success, self] {
                                                    // The reward is given first and does not depend on
                                                    // the view, which may be gone by now; only the
                                                    // redraw needs it.
                                                    success();
                                                    if (self) {
                                                        self->Refresh();
                                                    }
                                                },
                                                {})) {
        return;
    }
    // Only the first callback grants the energy. The other two just release the command and
    // redraw, so the button becomes usable again.
    command_ = std::make_shared<CommandRewardAD>(
        CommandRewardAD::ADType::Max,
        [success, done] {
            success();
            done();
        },
        done, done);
    freeBtn->SetInteractable(false);
    // A callback that runs inside Execute clears command_; this copy keeps the command alive until
    // Execute has returned.
    auto command = command_;
    command->Execute(100, placementKey, true);
}

void UIEnergyShop::OnClose() {
    // With 2 or more energy the player can go on, so no offer follows; 0 or 1 starts the chain.
    if (RecordView::GetAssetData().Energy >= kFollowUpEnergy) {
        return;
    }
    auto* partner = IPartnerRewards::Current();
    auto* views = UIViews::Instance();
    auto* wall = views ? views->Find("freeCash") : nullptr;
    if (partner && wall && partner->OfferWallDueToday()) {
        // Marked before the wall opens, so it counts for today however it is closed. The packages
        // follow after the wall, or at once when it isn't due.
        partner->SetOfferWallShownToday();
        if (OpenThen(wall, [] { TryOpenPackages(); })) {
            return;
        }
    }
    TryOpenPackages();
}

bool UIEnergyShop::OpenThen(ViewController* view, std::function<void()> then) {
    if (view == nullptr) {
        return false;
    }
    // The handler captures its own subscription, which keeps it alive after this function returns.
    // The first close moves it out, so `then` runs once and later closes of the same view do
    // nothing here.
    auto once = std::make_shared<engine::Subscription>();
    *once = view->onCloseEvent.Subscribe([once, then] {
        // Taken out first: the follow-up may open this view again.
        auto done = std::move(*once);
        if (then) {
            then();
        }
    });
    // Opened only after subscribing, so the close cannot be missed.
    view->OpenImmediate();
    return true;
}

void UIEnergyShop::TryOpenPackages() {
    auto* views = UIViews::Instance();
    if (views == nullptr) {
        return;
    }
    // A view that isn't found or isn't a package popup fails the cast and counts as not for sale.
    auto canBuy = [](ViewController* view) {
        auto* popup = dynamic_cast<IPackagePopup*>(view);
        return popup && popup->CanPurchase();
    };
    // The first offer that can be bought wins: the three-choice package, then the sale window,
    // then the plain energy pack. The first two lead on to the energy pack when they close.
    if (auto* select = views->Find("threeCandiChooseOnePackage"); canBuy(select)) {
        OpenThen(select, [] { TryOpenEnergyPack(); });
        return;
    }
    if (auto* crazy = views->Get<SaleWindowOffer>("crazyJoyPack")) {
        // The sale window is started before asking, since CanPurchase is judged after it.
        crazy->StartSaleDLC();
        if (crazy->CanPurchase()) {
            OpenThen(crazy, [] { TryOpenEnergyPack(); });
            return;
        }
    }
    if (auto* pack = views->Find("energyPack")) {
        pack->OpenImmediate();
    }
}

void UIEnergyShop::TryOpenEnergyPack() {
    // Asked again, because the offer just closed may have supplied energy; with 2 or more the
    // chain ends here.
    if (RecordView::GetAssetData().Energy >= kFollowUpEnergy) {
        return;
    }
    auto* views = UIViews::Instance();
    if (auto* pack = views ? views->Find("energyPack") : nullptr) {
        pack->OpenImmediate();
    }
}

UIEnergyShop* UIEnergyShop::Build(engine::Transform* parent) {
    auto frame = ShopPanels::Popup("energyShop", parent, {600, 720}, "energy_shop_title");
    auto* view = frame.root->AddComponent<UIEnergyShop>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto& p = frame.panel->transform();

    auto* gauge = UIFactory::Rect("slider", &p, {440, 40}, {0, 210});
    UIFactory::Panel(gauge, engine::Color::FromRgba8(210, 196, 178), GameArt::kHudPanelPath);
    auto* fill = UIFactory::Fill("imgFill", &gauge->transform(), {3, 3}, {-3, -3});
    view->imgFill = UIFactory::Panel(fill, kGreen, GameArt::kHudPanelPath);
    // The fill amount set by UpdateProgress needs the Filled type; horizontal fill makes it a bar.
    view->imgFill->SetType(engine::Image::Type::Filled);
    view->imgFill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    view->txtProgress = UIFactory::Label("txtProgress", &gauge->transform(), {300, 36}, {}, "", 26);

    auto* icon = UIFactory::Rect("imgEnergy", &p, {110, 110}, {0, 90});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetSprite(GameResLoader::Energy());
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    UIFactory::Label("txtQty", &p, {200, 40}, {0, 15}, "", 30)
        ->SetText(fmt::format("+ {}", EnergyShop::kChargeEnergy));

    auto* dia = ShopPanels::Action("btnDia", &p, {-130, -120}, "", {230, 100});
    view->diaBtn = dia;
    view->txtDia = ShopPanels::LabelOf(dia);
    auto* diaIcon = UIFactory::Rect("imgDia", &dia->transform(), {36, 36}, {-80, 0});
    auto* diaImage = diaIcon->AddComponent<engine::Image>();
    diaImage->SetSprite(GameResLoader::Dia());
    diaImage->SetPreserveAspect(true);
    diaImage->SetRaycastTarget(false);

    auto* free = ShopPanels::Action("btnFree", &p, {130, -120}, "", {230, 100});
    view->freeBtn = free;
    // The button's own label stays blank, as freeObject and adObject carry the texts and
    // UpdateFreeTxt shows one of them.
    ShopPanels::LabelOf(free)->SetText("");
    auto* freeLook = UIFactory::Rect("freeObject", &free->transform(), {230, 100});
    UIFactory::Label("txtFree", &freeLook->transform(), {220, 36}, {0, 20}, "energy_shop_free", 24);
    view->freeObject = freeLook;
    auto* adLook = UIFactory::Rect("adObject", &free->transform(), {230, 100});
    UIFactory::Label("txtAd", &adLook->transform(), {220, 36}, {0, 20}, "energy_shop_ad", 24);
    view->adCount = UIFactory::Label("adCount", &adLook->transform(), {100, 30}, {70, -30}, "", 20);
    view->adObject = adLook;
    view->txtAdQty =
        UIFactory::Label("txtAdQty", &free->transform(), {120, 30}, {-40, -28}, "", 22);
    // Sits at the free button's position but under the panel, so it stays visible when the button
    // is hidden.
    view->txtRemainTime = UIFactory::Label("txtRemainTime", &p, {230, 40}, {130, -120}, "", 26);
    view->txtRemainTime->gameObject().SetActive(false);

    engine::Ref<UIEnergyShop> self(view);
    view->subscriptions_ += dia->onClick.Subscribe([self] {
        if (self) {
            self->OnClick(0);
        }
    });
    view->subscriptions_ += free->onClick.Subscribe([self] {
        if (self) {
            self->OnClick(1);
        }
    });
    view->subscriptions_ += UIFactory::OnClick(frame.close, view, &UIEnergyShop::Close);
    view->subscriptions_ += GameEvents::OnChangedEnergy().Subscribe([self](int64_t value) {
        // A closed popup skips the event; OnWillOpen redraws everything at the next opening.
        if (self && self->isOpen()) {
            self->UpdateProgress(value);
        }
    });
    view->subscriptions_ += GameEvents::OnChangedDia().Subscribe([self](int64_t) {
        if (self && self->isOpen()) {
            self->UpdateDiaBtn();
        }
    });
    frame.root->SetActive(false);
    return view;
}

} // namespace game
