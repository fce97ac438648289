/*
 * Offers the auto-collect cat, free for the first flight and sold after that. Build registers the
 * view as the IAutoCatOffer, through which OpenAutoCatOffer receives the callback that starts the
 * cat. Each opening runs UpdateUI, which fixes in isFreeUse_ whether this visit is free; the
 * label, the diamond icon and the tap all follow that one value. A free tap runs the callback and
 * closes, while a paid one closes only once the purchase succeeds.
 */
#include "game/shop/UIHolyCatInstant.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/GameResLoader.h"
#include "game/outgame/AutoCatRecord.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/InAppPurchase.h"
#include "game/shop/OfferRecords.h"
#include "game/shop/ShopPanels.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {
constexpr const char* kSource = "UIHolyCatInstant";
} // namespace

bool UIHolyCatInstant::FreeUseAvailable() {
    return !HolyCatBtn::FreeUseSpent();
}

void UIHolyCatInstant::OnWillOpen() {
    // The store is asked for its price on the first opening only, and before UpdateUI, which may
    // put that price on the button.
    if (!isInitialize_) {
        isInitialize_ = true;
        SetIAP();
    }
    UpdateUI();
}

void UIHolyCatInstant::OnDestroy() {
    // Gives up the registration made in Build before the view goes, so that the offer does not
    // outlive it.
    offer_.Reset();
    ViewController::OnDestroy();
}

void UIHolyCatInstant::SetIAP() {
    try {
        localizePrice_ = InAppPurchase::GetInstance().GetLocalizePrice(Sku);
    } catch (const std::exception& e) {
        // A store error is logged and goes no further, so the popup still opens.
        engine::Log::Error(kSource, "{}: {}", Sku, e.what());
    }
}

void UIHolyCatInstant::UpdateUI() {
    isFreeUse_ = FreeUseAvailable();
    if (txtPrice) {
        txtPrice->SetText(isFreeUse_ ? StringTables::Current().Get(localizeText) : localizePrice_);
    }
    if (diaIcon) {
        diaIcon->gameObject().SetActive(!isFreeUse_);
    }
}

void UIHolyCatInstant::OpenAutoCatOffer(std::function<void()> startCat) {
    startCat_ = std::move(startCat);
    // A tap on the cat's button: the offer comes at once.
    OpenImmediate();
}

void UIHolyCatInstant::OnClickPurchaseAutoCat() {
    if (purchase_.busy()) {
        return;
    }
    // The free flight is spent by the first tap, also when the cat is already in the air.
    if (FreeUseAvailable()) {
        AutoCatRecord::SpendFreeUse();
        OfferRecords::Save();
    }
    // This tests the value kept by UpdateUI and not FreeUseAvailable(), because the free use has
    // just been spent above and a fresh look would send the free tap on to the purchase.
    if (isFreeUse_) {
        // The callback is copied before it runs, so it stays alive even if startCat_ is replaced
        // meanwhile. An empty one is skipped and the popup still closes.
        if (auto start = startCat_) {
            start();
        }
        Close();
        return;
    }
    engine::Ref<UIHolyCatInstant> self(this);
    purchase_.Start(Sku, this, [self](bool ok) {
        // A failed purchase leaves the offer open; a bought one hands over to the cat's button,
        // which starts the cat by itself from now on.
        if (ok) {
            self->Close();
        }
    });
}

UIHolyCatInstant* UIHolyCatInstant::Build(engine::Transform* parent) {
    auto frame = ShopPanels::Popup(kName, parent, {560, 560}, "holycat_title");
    auto* view = frame.root->AddComponent<UIHolyCatInstant>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto& p = frame.panel->transform();
    UIFactory::Label("txtMsg", &p, {480, 140}, {0, 70}, "holycat_msg", 26);
    auto* buy = ShopPanels::Action("btnPurchase", &p, {0, -150}, "");
    view->txtPrice = ShopPanels::LabelOf(buy);
    auto* icon = UIFactory::Rect("imgDia", &buy->transform(), {44, 44}, {-110, 0});
    auto* iconImage = icon->AddComponent<engine::Image>();
    iconImage->SetSprite(GameResLoader::Item(ItemType::Dia, {}));
    iconImage->SetPreserveAspect(true);
    iconImage->SetRaycastTarget(false);
    view->diaIcon = iconImage;
    view->clicks_ += UIFactory::OnClick(buy, view, &UIHolyCatInstant::OnClickPurchaseAutoCat);
    view->clicks_ += UIFactory::OnClick(frame.close, view, &UIHolyCatInstant::Close);
    view->offer_ = IAutoCatOffer::Set(view);
    frame.root->SetActive(false);
    return view;
}

} // namespace game
