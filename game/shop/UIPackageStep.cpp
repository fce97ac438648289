/*
 * Walks a chain of products linked by nextSku and fills one popup with the first link that still
 * has purchases left. Opening the popup and a finished purchase both go through SetIAP, which
 * moves sku along the chain, rewrites the texts and hands the row to OnProductShown to redraw the
 * rewards. The purchase reads sku again, so what is bought is whatever SetIAP settled on last.
 * Closing may hand over to the starter pack.
 */
#include "game/shop/UIPackageStep.h"

#include <fmt/format.h>

#include "game/data/IAP_Data.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "game/shop/OfferRecords.h"
#include "game/shop/ShopPanels.h"
#include "game/shop/UIWeeklyPackagePopupCell.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {
// A chain is short; the bound only stops a catalogue whose links loop.
constexpr int kMaxSteps = 16;
} // namespace

void UIPackageStep::Init() {
    SetIAP(sku);
}

// Purchase counts can have changed since the last opening, so the chain is walked again, starting
// from the step shown last and not from the first product.
void UIPackageStep::OnWillOpen() {
    SetIAP(sku);
}

// With A (limit 1, bought once, next B) and B (limit 1, not bought), SetIAP("A") steps past A and
// leaves sku at B. A used-up product with no successor stays shown, and a limit of 0 means no
// limit. An id without a catalogue row returns before any text is touched.
void UIPackageStep::SetIAP(const std::string& productId) {
    auto& catalogue = IAPController::Instance();
    // Works on a copy because callers pass the sku member itself, which the loop overwrites.
    std::string id = productId;
    const IAP_Data* row = nullptr;
    for (int step = 0; step < kMaxSteps; ++step) {
        row = catalogue.GetIAP(id);
        if (row == nullptr) {
            return;
        }
        sku = id;
        if (row->purchaseLimit > 0 && catalogue.GetPurchaseCount(id) >= row->purchaseLimit &&
            !row->nextSku.empty()) {
            id = row->nextSku;
            continue;
        }
        break;
    }
    auto& strings = StringTables::Current();
    if (txtTitle) {
        txtTitle->SetText(strings.Get(fmt::format("iap_name_{}", sku)));
    }
    if (txtPrice) {
        auto& store = InAppPurchase::GetInstance();
        // The price stays blank until the store is initialized; the next SetIAP fills it in.
        txtPrice->SetText(store.IsInitialized() ? store.GetLocalizePrice(sku) : "");
    }
    ShowLastOrFirst(row->nextSku.empty());
    if (txtPurchaseLimit) {
        txtPurchaseLimit->SetText(row->purchaseLimit == 1 ? strings.Get("purchase_limit", {1})
                                                          : std::string());
    }
    OnProductShown(*row);
}

void UIPackageStep::OnProductShown(const IAP_Data& row) {
    if (rewards_) {
        engine::GameObject::Destroy(rewards_.get());
    }
    if (panels.empty() || !panels.front()) {
        return;
    }
    // The row is attached to the parent of the panels and not to a panel, so it stays visible when
    // ShowLastOrFirst switches one of them off.
    auto* holder =
        UIFactory::Rect("rewards", panels.front()->transform().parent(), {560, 120}, {0, 40});
    UIWeeklyPackagePopupCell::Row(&holder->transform(), 0, row.provideItems);
    rewards_ = engine::Ref<engine::GameObject>(holder);
}

void UIPackageStep::ShowLastOrFirst(bool isLast) {
    if (panels.size() < 2) {
        return;
    }
    if (panels[0]) {
        panels[0]->SetActive(!isLast);
    }
    if (panels[1]) {
        panels[1]->SetActive(isLast);
    }
}

void UIPackageStep::OnClickPurchase() {
    if (purchase_.busy()) {
        return;
    }
    auto& catalogue = IAPController::Instance();
    const auto* row = catalogue.GetIAP(sku);
    if (row == nullptr ||
        (row->purchaseLimit > 0 && catalogue.GetPurchaseCount(sku) >= row->purchaseLimit)) {
        return;
    }
    engine::Ref<UIPackageStep> self(this);
    // On success the popup moves to the successor before it closes, so the next opening starts
    // from there. A failed purchase leaves it open on the same step.
    purchase_.Start(sku, this, [self](bool ok) {
        if (!ok) {
            return;
        }
        if (const auto* bought = IAPController::Instance().GetIAP(self->sku);
            bought && !bought->nextSku.empty()) {
            self->SetIAP(bought->nextSku);
        }
        self->Close();
    });
}

void UIPackageStep::OnClose() {
    if (OfferRecords::Flag(kStarterVisitKey)) {
        return;
    }
    auto* views = UIViews::Instance();
    if (auto* starter = views ? views->Find("starterPack") : nullptr) {
        // The flag is set only when the starter view was found, so a close without one leaves the
        // chance for a later close. It is set before opening, so the hand-over happens once.
        OfferRecords::SetFlag(kStarterVisitKey, true);
        starter->OpenImmediate();
    }
}

UIPackageStep* UIPackageStep::Build(engine::Transform* parent, const std::string& name,
                                    const std::string& firstSku) {
    auto frame = ShopPanels::Popup(name, parent, {640, 640}, "");
    auto* view = frame.root->AddComponent<UIPackageStep>();
    Layout(*view, *frame.root, *frame.panel, *frame.title, *frame.close, firstSku);
    return view;
}

void UIPackageStep::Layout(UIPackageStep& step, engine::GameObject& root, engine::GameObject& panel,
                           engine::Text& title, engine::Button& close,
                           const std::string& firstSku) {
    auto* view = &step;
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    view->sku = firstSku;
    view->txtTitle = engine::Ref<engine::Text>(&title);
    auto& p = panel.transform();
    auto* first = UIFactory::Label("panelFirst", &p, {560, 40}, {0, 160}, "pack_step_first", 24);
    auto* last = UIFactory::Label("panelLast", &p, {560, 40}, {0, 160}, "pack_step_last", 24);
    // The order matters: ShowLastOrFirst takes index 0 as the look with a successor and index 1 as
    // the last step, and OnProductShown places the rewards by the front entry.
    view->panels = {engine::Ref<engine::GameObject>(&first->gameObject()),
                    engine::Ref<engine::GameObject>(&last->gameObject())};
    view->txtPurchaseLimit = engine::Ref<engine::Text>(
        UIFactory::Label("txtPurchaseLimit", &p, {400, 36}, {0, -90}, "", 22));
    auto* buy = ShopPanels::Action("btnPurchase", &p, {0, -200}, "");
    view->txtPrice = engine::Ref<engine::Text>(ShopPanels::LabelOf(buy));
    engine::Ref<UIPackageStep> self(view);
    view->clicks_ += UIFactory::OnClick(buy, view, &UIPackageStep::OnClickPurchase);
    view->clicks_ += close.onClick.Subscribe([self] {
        if (self) {
            self->Close();
        }
    });
    root.SetActive(false);
}

} // namespace game
