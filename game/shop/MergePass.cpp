/*
 * Builds a hidden upsell popup, fills it with two item pictures and leads the player on to the
 * pass screen. The ticket button does not make that jump itself: it leaves it in onClose, which
 * has to be set before Close is called. Ownership of the pass is checked twice, by CanOpen through
 * the purchase count and by the close handler in the purchase record.
 */
#include "game/shop/MergePass.h"

#include "engine/core/GameObject.h"
#include "game/data/GameResLoader.h"
#include "game/data/RecordView.h"
#include "game/shop/IAPController.h"
#include "game/shop/ShopPanels.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

bool MergePass::CanOpen() {
    return IAPController::Instance().GetPurchaseCount(kSku) <= 0;
}

MergePass& MergePass::SetItem(int32_t group) {
    if (cell1_Item) {
        cell1_Item->SetSprite(GameResLoader::BoardItem(group, 3));
    }
    if (cell2_Item) {
        cell2_Item->SetSprite(GameResLoader::BoardItem(group, 7));
    }
    return *this;
}

void MergePass::OnClickTicket() {
    engine::Ref<MergePass> self(this);
    onClose = [self] {
        // By the time this runs the popup may be gone or the pass bought; either way there is
        // nothing left to lead to.
        if (!self || RecordView::GetPurchase().InAppData.contains(kSku)) {
            return;
        }
        if (self->openPass) {
            self->openPass(kMergeTab);
            return;
        }
        auto* views = UIViews::Instance();
        // Without openPass the screen is found by name and opened without choosing a tab. With no
        // views or no such screen, nothing opens.
        if (auto* pass = views ? views->Find("pass") : nullptr) {
            pass->OpenImmediate();
        }
    };
    Close();
}

MergePass* MergePass::Build(engine::Transform* parent) {
    auto frame =
        ShopPanels::Popup("mergePassEncouragement", parent, {560, 520}, "merge_pass_upsell_title");
    auto* view = frame.root->AddComponent<MergePass>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto& p = frame.panel->transform();
    auto item = [&p](const char* name, float x) {
        auto* go = UIFactory::Rect(name, &p, {130, 130}, {x, 50});
        auto* image = go->AddComponent<engine::Image>();
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        return image;
    };
    view->cell1_Item = item("cell1_Item", -100);
    view->cell2_Item = item("cell2_Item", 100);
    UIFactory::Label("txtArrow", &p, {60, 60}, {0, 50}, "", 40)->SetText(">");
    auto* ticket = ShopPanels::Action("btnTicket", &p, {0, -170}, "merge_pass_upsell_btn");
    view->clicks_ += UIFactory::OnClick(ticket, view, &MergePass::OnClickTicket);
    view->clicks_ += UIFactory::OnClick(frame.close, view, &MergePass::Close);
    frame.root->SetActive(false);
    return view;
}

} // namespace game
