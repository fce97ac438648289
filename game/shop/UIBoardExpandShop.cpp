/*
 * Shows the board's extra row as a cell in the shop and passes its buy button on to the expansion
 * popup's Purchase, without opening that popup. The price is read each time the cell is enabled.
 * After a successful purchase the shop closes, if it is still open.
 */
#include "game/shop/UIBoardExpandShop.h"

#include "engine/core/GameObject.h"
#include "game/board/BoardController.h"
#include "game/data/GameResLoader.h"
#include "game/data/art/GameArt.h"
#include "game/shop/InAppPurchase.h"
#include "game/shop/ShopPanels.h"
#include "game/shop/UIBoardExpand.h"
#include "game/shop/UIShop.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

void UIBoardExpandShop::OnEnable() {
    // The label is assigned near the end of Build, so a call before that has nothing to fill.
    if (priceText) {
        priceText->SetText(InAppPurchase::GetInstance().GetLocalizePrice(sku));
    }
}

void UIBoardExpandShop::OnClickBtn() {
    auto* views = UIViews::Instance();
    auto* popup = views ? views->Get<UIBoardExpand>("boardExpand") : nullptr;
    if (popup == nullptr) {
        return;
    }
    // The callback captures nothing and looks the shop up again, because the views may have
    // changed while the store was answering. It does not run after a failed purchase or when the
    // row is already owned, so the shop then stays open.
    popup->Purchase([] {
        if (auto* current = UIViews::Instance()) {
            if (auto* shop = current->Get<UIShop>("shop"); shop && shop->isOpen()) {
                shop->Close();
            }
        }
    });
}

UIBoardExpandShop* UIBoardExpandShop::Build(engine::Transform* parent, engine::Vec2 size) {
    auto* go = UIFactory::Rect("boardExpand", parent, size);
    UIFactory::Panel(go, engine::Color::FromRgba8(236, 246, 230), GameArt::kHudPanelPath);
    auto* cell = go->AddComponent<UIBoardExpandShop>();
    // Placed from the cell's edges: with a width of 600 the icon sits at -230 and the buy button
    // at 200.
    auto* icon = UIFactory::Rect("imgItem", &go->transform(), {90, 90}, {-size.x / 2 + 70, 0});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetSprite(GameResLoader::BoardItem(BoardController::kExpandItemGroup,
                                              BoardController::kExpandItemValue));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    UIFactory::Label("txtTitle", &go->transform(), {300, 40}, {-40, 20}, "board_expand_title", 26);
    UIFactory::Label("txtMsg", &go->transform(), {300, 40}, {-40, -24}, "board_expand_msg", 18);
    auto* buy =
        ShopPanels::Action("btnBuy", &go->transform(), {size.x / 2 - 100, 0}, "", {170, 70});
    cell->priceText = ShopPanels::LabelOf(buy);
    cell->clicks_ += UIFactory::OnClick(buy, cell, &UIBoardExpandShop::OnClickBtn);
    return cell;
}

} // namespace game
