/*
 * Offers the paid tiers of one pass and shows the result of buying them. Setup must supply the
 * manager and pass screen before prices or purchases work. UpdateUI, run on every opening, picks
 * the offers from the tiers already owned. The three purchase methods differ only in the product
 * and in whether it leads to plus, and all go through Buy, which allows one purchase at a time and
 * refreshes both screens from the store's callback.
 */
#include "game/passes/UISeasonPassUpgrade.h"

#include "game/orders/OrderArt.h"
#include "game/passes/IPassStore.h"
#include "game/passes/SeasonPassManager.h"
#include "game/passes/SeasonPassTrack.h"
#include "game/passes/UISeasonPass.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

const auto kInk = engine::Color::FromRgba8(60, 52, 46);

} // namespace

std::string UISeasonPassUpgrade::ViewName(SeasonPassType type) {
    return "seasonPassUpgrade_" + SeasonPassManager::Name(type);
}

// The manager is held as a plain pointer and must outlive this view, while the pass screen is held
// by a reference that is checked before use.
void UISeasonPassUpgrade::Setup(SeasonPassManager& manager, UISeasonPass& pass) {
    manager_ = &manager;
    pass_ = engine::Ref<UISeasonPass>(&pass);
}

bool UISeasonPassUpgrade::IsBasicPurchased() const {
    return SeasonPassManager::IsSeasonPassBasic(type);
}

void UISeasonPassUpgrade::OnWillOpen() {
    UpdateUI();
}

// There are three outcomes: with basic and plus owned the view closes, with basic alone only the
// upgrade button remains, and without basic the basic and plus offers are shown.
void UISeasonPassUpgrade::UpdateUI() {
    const bool basic = IsBasicPurchased();
    if (basic && SeasonPassManager::IsSeasonPassPlus(type)) {
        Close();
        return;
    }
    if (basicCell) {
        basicCell->SetActive(!basic);
    }
    // The plus button is a child of the page and not of the plus panel, so hiding the panel alone
    // would leave the button behind.
    if (plusBtn) {
        plusBtn->SetActive(!basic);
    }
    if (upgradePremiumPlus) {
        upgradePremiumPlus->SetActive(!basic);
    }
    if (upgradeBtn) {
        upgradeBtn->SetActive(basic);
    }
    SetPriceText();
}

void UISeasonPassUpgrade::SetPriceText() {
    auto* store = IPassStore::Current();
    if (!store || !manager_) {
        return;
    }
    auto pass = manager_->GetSeasonPass(type);
    // The table holds only addresses, into the pass and into this view's text references, so the
    // pass must stay in scope until the loop ends.
    const std::pair<engine::Ref<engine::Text>*, const std::string*> prices[] = {
        {&upgradePriceText, &pass->upgradeSku},
        {&basicPriceText, &pass->sku},
        {&plusPriceText, &pass->plusSku},
    };
    for (const auto& [text, sku] : prices) {
        auto price = store->PriceText(*sku);
        if (price.empty()) {
            return;
        }
        if (*text) {
            (*text)->SetText(price);
        }
    }
}

// The plus flag tells the callback what to show afterwards; the product itself is chosen by the
// sku alone. An empty sku, a missing store or a purchase in progress makes the call do nothing.
void UISeasonPassUpgrade::Buy(const std::string& sku, bool plus) {
    auto* store = IPassStore::Current();
    if (!store || buying_ || sku.empty()) {
        return;
    }
    // Set before the store is called, so a second tap is ignored, and a callback that comes back
    // immediately still clears it last.
    buying_ = true;
    engine::Ref<UISeasonPassUpgrade> self(this);
    store->Buy(sku, [self, plus](bool ok) {
        // The store may answer after this view is gone, and then there is nothing left to refresh
        // here.
        if (!self) {
            return;
        }
        // Cleared before the result is tested, so a failed or cancelled purchase can be tried
        // again.
        self->buying_ = false;
        if (!ok) {
            return;
        }
        // The grant has set the tier (and added plus's points to the record); what is left is
        // to show it.
        if (auto* pass = self->pass_.get()) {
            // The points are queued for display only when the pass screen is open. When it is
            // closed, the UpdateUI below is the only refresh it gets. The stored flag marks points
            // that are already in the record.
            if (plus && pass->isOpen()) {
                UISeasonPass::PointAddRequest req;
                req.points = SeasonPassTrack::kTierPoints;
                req.stored = true;
                req.cell = engine::Ref<engine::GameObject>(&self->gameObject());
                pass->AddPoints(std::move(req));
            }
            pass->UpdateUI();
        }
        // After plus there is no further tier to offer, so the view closes. After basic it stays
        // open, and UpdateUI swaps the two offers for the upgrade.
        if (plus) {
            self->Close();
        } else {
            self->UpdateUI();
        }
    });
}

void UISeasonPassUpgrade::PurchaseBasic() {
    if (manager_) {
        Buy(manager_->GetSeasonPass(type)->sku, false);
    }
}

void UISeasonPassUpgrade::PurchasePlus() {
    if (manager_) {
        Buy(manager_->GetSeasonPass(type)->plusSku, true);
    }
}

// Passes true like PurchasePlus, because the upgrade from basic also ends in the plus tier and
// gets the same points display.
void UISeasonPassUpgrade::PurchaseUpgrade() {
    if (manager_) {
        Buy(manager_->GetSeasonPass(type)->upgradeSku, true);
    }
}

UISeasonPassUpgrade* UISeasonPassUpgrade::Build(UIViews& views, SeasonPassType type) {
    // Layout: a card with the basic offer on the left and the plus offer on the right, each
    // with what it gives and its price button; with basic owned, the upgrade offer alone.
    const std::string name = ViewName(type);
    auto* root = UIFactory::Fill(name, &views.transform());
    auto* view = root->AddComponent<UISeasonPassUpgrade>();
    view->type = type;
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    view->dimClickClose = true;
    auto* page = UIFactory::Rect("Panel", &root->transform(), {640, 620});
    UIFactory::Panel(page, engine::Color::FromRgba8(255, 248, 236), OrderArt::kPanel);
    auto& p = page->transform();
    UIFactory::Label("txtTitle", &p, {500, 56}, {0, 250}, "season_pass_upgrade_title", 34, kInk);
    auto* close = OrderArt::Soften(UIFactory::Button("btnClose", &p, {64, 64}, {272, 262}, "",
                                                     engine::Color::FromRgba8(200, 120, 110)));
    if (auto* label = close->transform().Find("txtLabel")) {
        label->gameObject().GetComponent<engine::Text>()->SetText("\u2715");
    }

    auto* basic = UIFactory::Rect("basicCell", &p, {280, 420}, {-150, -30});
    UIFactory::Panel(basic, engine::Color::FromRgba8(236, 244, 252), OrderArt::kPanel);
    UIFactory::Label("txtBasic", &basic->transform(), {260, 40}, {0, 170}, "season_pass_basic", 28,
                     kInk);
    UIFactory::Label("txtBasicDesc", &basic->transform(), {250, 220}, {0, 30},
                     "season_pass_basic_desc", 20, kInk);
    auto* basicBtn =
        OrderArt::Soften(UIFactory::Button("btnBasic", &basic->transform(), {220, 70}, {0, -160},
                                           "", engine::Color::FromRgba8(104, 176, 110)));
    // The button is built with an empty caption, and its label is kept so that SetPriceText can
    // write the price into it.
    view->basicPriceText =
        basicBtn->transform().Find("txtLabel")->gameObject().GetComponent<engine::Text>();
    view->basicCell = basic;

    auto* plus = UIFactory::Rect("upgradePremiumPlus", &p, {280, 420}, {150, -30});
    UIFactory::Panel(plus, engine::Color::FromRgba8(252, 236, 214), OrderArt::kPanel);
    UIFactory::Label("txtPlus", &plus->transform(), {260, 40}, {0, 170}, "season_pass_plus", 28,
                     kInk);
    UIFactory::Label("txtPlusDesc", &plus->transform(), {250, 220}, {0, 30},
                     "season_pass_plus_desc", 20, kInk);
    view->upgradePremiumPlus = plus;
    // Placed on the page at -190, level with the basic button, which sits at -160 inside a panel
    // that is itself at -30.
    auto* plusBtn = OrderArt::Soften(UIFactory::Button("plusBtn", &p, {220, 70}, {150, -190}, "",
                                                       engine::Color::FromRgba8(230, 160, 60)));
    view->plusPriceText =
        plusBtn->transform().Find("txtLabel")->gameObject().GetComponent<engine::Text>();
    view->plusBtn = &plusBtn->gameObject();

    // Shares the height of the other two buttons and lies between them, which works because
    // UpdateUI never shows it together with the plus button or the basic panel.
    auto* upgrade = OrderArt::Soften(UIFactory::Button("upgradeBtn", &p, {300, 80}, {0, -190}, "",
                                                       engine::Color::FromRgba8(230, 160, 60)));
    view->upgradePriceText =
        upgrade->transform().Find("txtLabel")->gameObject().GetComponent<engine::Text>();
    view->upgradeBtn = &upgrade->gameObject();
    // Alone on the panel above its button, with room for three lines.
    UIFactory::ShrinkToFit(UIFactory::Label("txtUpgradeDesc", &upgrade->transform(), {520, 110},
                                            {0, 130}, "season_pass_upgrade_desc", 26, kInk),
                           16);

    engine::Ref<UISeasonPassUpgrade> self(view);
    // Turns a method of this view into a click handler that first checks the view still exists, so
    // the four buttons below share one guard.
    auto on = [self](void (UISeasonPassUpgrade::*action)()) {
        return [self, action] {
            if (self) {
                (self.get()->*action)();
            }
        };
    };
    view->clicks_ += close->onClick.Subscribe(on(&UISeasonPassUpgrade::Close));
    view->clicks_ += basicBtn->onClick.Subscribe(on(&UISeasonPassUpgrade::PurchaseBasic));
    view->clicks_ += plusBtn->onClick.Subscribe(on(&UISeasonPassUpgrade::PurchasePlus));
    view->clicks_ += upgrade->onClick.Subscribe(on(&UISeasonPassUpgrade::PurchaseUpgrade));
    root->SetActive(false);
    views.Add(name, view);
    return view;
}

} // namespace game
