/*
 * Sells the board's extra row and opens it once paid. Purchase checks that a board exists and that
 * the row is not owned yet, then runs the store purchase; after payment it brings the player to
 * the board if needed, and Succeeded opens the row and runs the caller's callback. EnsureRowOpen
 * works from the purchase count and the lock on the board, not from the purchase flow, so it can
 * be called at other times and repeated without harm.
 */
#include "game/shop/UIBoardExpand.h"

#include "engine/core/GameObject.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/data/GameAnalytics.h"
#include "game/data/GameResLoader.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/CommandRewardAD.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "game/shop/ShopPanels.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewSwitch.h"

namespace game {

void UIBoardExpand::OnWillOpen() {
    SetPriceText();
}

void UIBoardExpand::SetPriceText() {
    if (priceText) {
        priceText->SetText(InAppPurchase::GetInstance().GetLocalizePrice(sku));
    }
}

void UIBoardExpand::OnClick() {
    Purchase({});
}

bool UIBoardExpand::EnsureRowOpen() {
    auto* board = BoardController::Current();
    if (board == nullptr || IAPController::Instance().GetPurchaseCount(sku) <= 0) {
        return false;
    }
    // Cell (0, 0) stands for the whole row: if it is missing or already unlocked there is nothing
    // to open, and the result is false.
    auto* cell = board->GetCell(0, 0);
    if (cell == nullptr || !cell->IsLock) {
        return false;
    }
    board->UnlockExpandLine();
    // The button that offers the row goes away together with the lock.
    if (board->expandButton) {
        board->expandButton->SetActive(false);
    }
    return true;
}

void UIBoardExpand::Purchase(std::function<void()> onPurchaseComplete) {
    if (purchase_.busy()) {
        return;
    }
    // Checked before any payment starts: without a board there is no row to open, so the player
    // gets a try-again message instead.
    if (BoardController::Current() == nullptr) {
        if (auto* views = UIViews::Instance(); views && views->messagePopup) {
            views->messagePopup->SetMessage(
                StringTables::Current().Get(CommandRewardAD::kTryAgain));
            views->messagePopup->OpenImmediate();
        }
        return;
    }
    // An owned row is not bought twice. The popup closes, and onPurchaseComplete is not called.
    if (IAPController::Instance().GetPurchaseCount(sku) > 0) {
        if (isOpen()) {
            Close();
        }
        return;
    }
    engine::Ref<UIBoardExpand> self(this);
    purchase_.Start(sku, this, [self, onPurchaseComplete = std::move(onPurchaseComplete)](bool ok) {
        if (!ok) {
            return;
        }
        if (!ViewSwitch::IsInGame()) {
            // The row is opened only after the switch to the board has finished. The view may be
            // gone by then, so it is tested again.
            ViewSwitch::ToInGame([self, onPurchaseComplete] {
                if (self) {
                    self->Succeeded(onPurchaseComplete);
                }
            });
        } else {
            self->Succeeded(onPurchaseComplete);
        }
        // Does not wait for the switch above, so the popup can close before the row opens. It may
        // also never have been open, as the shop's cell calls Purchase directly.
        if (self->isOpen()) {
            self->Close();
        }
    });
}

void UIBoardExpand::Succeeded(const std::function<void()>& onPurchaseComplete) {
    // The result is not needed here: the event and the callback follow even when the row was
    // already open.
    EnsureRowOpen();
    GameAnalytics::CustomEvent(sku, true);
    if (onPurchaseComplete) {
        onPurchaseComplete();
    }
}

UIBoardExpand* UIBoardExpand::Build(engine::Transform* parent) {
    auto frame = ShopPanels::Popup("boardExpand", parent, {560, 560}, "board_expand_title");
    auto* view = frame.root->AddComponent<UIBoardExpand>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto& p = frame.panel->transform();
    auto* icon = UIFactory::Rect("imgItem", &p, {160, 160}, {0, 70});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetSprite(GameResLoader::BoardItem(BoardController::kExpandItemGroup,
                                              BoardController::kExpandItemValue));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    UIFactory::Label("txtMsg", &p, {480, 80}, {0, -70}, "board_expand_msg", 24);
    auto* buy = ShopPanels::Action("btnBuy", &p, {0, -190}, "");
    view->priceText = ShopPanels::LabelOf(buy);
    view->clicks_ += UIFactory::OnClick(buy, view, &UIBoardExpand::OnClick);
    view->clicks_ += UIFactory::OnClick(frame.close, view, &UIBoardExpand::Close);
    frame.root->SetActive(false);
    return view;
}

} // namespace game
