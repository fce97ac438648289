/*
 * Binds a shop cell to a catalogue row and keeps its own copy of that row in iap_, which the
 * button state, the limit test and the purchase all read. SetIAP is the one way in: the owner,
 * OnEnable and a finished purchase all call it, and it calls itself to move on to a follow-up
 * product. Build only creates the parts and stores the id, so the cell has no content until SetIAP
 * has run.
 */
#include "game/shop/UIProductItem.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "game/data/GameResLoader.h"
#include "game/data/StringUtil.h"
#include "game/data/art/GameArt.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {
const engine::Color kCellColor = engine::Color::FromRgba8(255, 248, 236);
const engine::Color kBuyColor = engine::Color::FromRgba8(120, 190, 120);
const engine::Color kBadgeColor = engine::Color::FromRgba8(235, 110, 90);
constexpr int kIcons = 3;
} // namespace

// False while no row is bound, and for a limit of 0, which means unlimited.
bool UIProductItem::SoldOut() const {
    return iap_ && iap_->purchaseLimit > 0 &&
           IAPController::Instance().GetPurchaseCount(iap_->sku) >= iap_->purchaseLimit;
}

void UIProductItem::SetIAP(std::string productId) {
    sku = productId;
    const auto* row = IAPController::Instance().GetIAP(productId);
    if (row == nullptr || row->provideItems.empty()) {
        engine::Log::Warn("UIProductItem", "no catalogue row with rewards for {}", productId);
        return;
    }
    // The row has to be stored before the test below, since SoldOut reads iap_ and not the local
    // row.
    iap_ = *row;
    // With a limit of 1 and a count of 1, a row with a follow-up restarts on that product, and sku
    // and iap_ end up naming it. A row that names itself as follow-up would recurse without end,
    // hence the last condition.
    if (SoldOut() && !iap_->nextSku.empty() && iap_->nextSku != productId) {
        SetIAP(iap_->nextSku);
        return;
    }
    UpdateBtn();
    SetIAPText();
    const auto meta = InAppPurchase::GetInstance().GetProductMeta(productId);
    if (txtPrice) {
        txtPrice->SetText(meta.localizedPriceString);
    }
    const auto& items = iap_->provideItems;
    // Slots beyond the reward list are hidden: two rewards in a three-icon cell switch off the
    // third, while a fourth reward would have no slot and would not be drawn. The quantities below
    // follow the same rule.
    for (size_t i = 0; i < imgItems.size(); ++i) {
        if (!imgItems[i]) {
            continue;
        }
        imgItems[i]->gameObject().SetActive(i < items.size());
        if (i < items.size()) {
            imgItems[i]->SetSprite(GameResLoader::Item(items[i].type, items[i].value.value_or("")));
        }
    }
    for (size_t i = 0; i < txtQtys.size(); ++i) {
        if (!txtQtys[i]) {
            continue;
        }
        txtQtys[i]->gameObject().SetActive(i < items.size());
        if (i < items.size()) {
            txtQtys[i]->SetText(StringUtil::ToCurrencyUnit(static_cast<int64_t>(items[i].qty)));
        }
    }
    if (purchaseLimit) {
        purchaseLimit->SetActive(iap_->purchaseLimit > 0);
    }
    if (txtEfficiency) {
        txtEfficiency->SetText(fmt::format("{}%", iap_->efficiency));
        // The label's parent is the badge, so the background disappears together with the text
        // when the efficiency is 0.
        txtEfficiency->transform().parent()->gameObject().SetActive(iap_->efficiency > 0);
    }
}

void UIProductItem::SetIAPText() {
    if (txtTitle) {
        txtTitle->SetText(StringTables::Current().Get(fmt::format("iap_name_{}", sku)));
    }
}

void UIProductItem::UpdateBtn() {
    if (Btn) {
        Btn->SetInteractable(!SoldOut());
    }
}

// Counts may have changed while the cell was off, so it is filled again. A cell whose id is not
// set yet is left alone.
void UIProductItem::OnEnable() {
    if (!sku.empty()) {
        SetIAP(sku);
    }
}

void UIProductItem::Purchase() {
    if (!Btn || !Btn->interactable() || purchase_.busy() || !iap_) {
        return;
    }
    engine::Ref<UIProductItem> self(this);
    purchase_.Start(sku, this, [self](bool ok) {
        if (!ok) {
            return;
        }
        // The button is updated first because a product without a follow-up gets no further
        // refresh. With one, SetIAP looks at the new count and moves on only if the limit is now
        // reached. onComplete runs last, so the owner sees the cell in its final state.
        self->UpdateBtn();
        if (self->iap_ && !self->iap_->nextSku.empty()) {
            self->SetIAP(self->sku);
        }
        if (self->onComplete) {
            self->onComplete();
        }
    });
}

UIProductItem* UIProductItem::Build(engine::Transform* parent, const std::string& productId,
                                    engine::Vec2 size, engine::Vec2 position) {
    auto* go = UIFactory::Rect(productId, parent, size, position);
    UIFactory::Panel(go, kCellColor, GameArt::kHudPanelPath);
    auto* cell = go->AddComponent<UIProductItem>();
    cell->sku = productId;
    const float left = -size.x / 2;
    // For a width of 600, left is -300 and the title is 380 wide, centred at -90. It spans -280 to
    // 100, which leaves a 20 unit margin on the left.
    cell->txtTitle = UIFactory::Label("txtTitle", &go->transform(), {size.x - 220, 36},
                                      {left + (size.x - 220) / 2 + 20, size.y / 2 - 26}, "", 24);
    for (int i = 0; i < kIcons; ++i) {
        // Icons are spaced 120 apart. Each is 52 wide and its quantity label reaches 93 to the
        // right of the icon's centre, just short of the next icon's edge at 94, so widening either
        // makes them overlap.
        const float x = left + 60 + static_cast<float>(i) * 120;
        auto* icon =
            UIFactory::Rect(fmt::format("imgItem{}", i), &go->transform(), {52, 52}, {x, -14});
        auto* image = icon->AddComponent<engine::Image>();
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        cell->imgItems.emplace_back(image);
        cell->txtQtys.emplace_back(
            UIFactory::ShrinkToFit(UIFactory::Label(fmt::format("txtQty{}", i), &go->transform(),
                                                    {70, 30}, {x + 58, -14}, "", 22),
                                   14));
    }
    auto* badge = UIFactory::Rect("efficiency", &go->transform(), {86, 34},
                                  {size.x / 2 - 250, size.y / 2 - 24});
    UIFactory::Panel(badge, kBadgeColor, GameArt::kHudPanelPath);
    cell->txtEfficiency =
        UIFactory::Label("txtEfficiency", &badge->transform(), {86, 30}, {}, "", 20);
    auto* limit = UIFactory::Rect("purchaseLimit", &go->transform(), {86, 34},
                                  {size.x / 2 - 250, -size.y / 2 + 24});
    UIFactory::Panel(limit, kBadgeColor, GameArt::kHudPanelPath);
    UIFactory::Label("txtLimit", &limit->transform(), {86, 30}, {}, "shop_limit_once", 18);
    cell->purchaseLimit = limit;
    auto* buy = UIFactory::Button("btnBuy", &go->transform(), {170, 70}, {size.x / 2 - 100, -4}, "",
                                  kBuyColor);
    cell->Btn = buy;
    // The price is written into the button's own label, looked up by child name, so "txtLabel"
    // must match the name UIFactory::Button gives it.
    cell->txtPrice = buy->transform().Find("txtLabel")->gameObject().GetComponent<engine::Text>();
    cell->clicks_ += UIFactory::OnClick(buy, cell, &UIProductItem::Purchase);
    return cell;
}

} // namespace game
