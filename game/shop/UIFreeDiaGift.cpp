/*
 * Offers a one-time diamond gift and takes it on whichever way out the player chooses. The reward
 * button calls Take and then closes, and the close button reaches the same Take through OnClose.
 * Take can therefore run twice in one visit, and OfferRecords decides whether a call still grants
 * anything; the view itself keeps no taken flag.
 */
#include "game/shop/UIFreeDiaGift.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameSound.h"
#include "game/data/UserController.h"
#include "game/hud/InGameUI.h"
#include "game/shop/OfferRecords.h"
#include "game/shop/ShopPanels.h"
#include "game/ui/UIFactory.h"

namespace game {

bool UIFreeDiaGift::ReceivedFreeDia() {
    return OfferRecords::FreeDiamondGiftTaken();
}

void UIFreeDiaGift::OnClickReward() {
    Take();
    if (isOpen()) {
        Close();
    }
}

void UIFreeDiaGift::Take() {
    // A false result, as on the second call of a button close, ends here before the vibration and
    // the HUD change, so both follow a real grant only.
    if (!OfferRecords::TakeFreeDiamondGift(FREE_DIA_QTY)) {
        return;
    }
    GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
    // The HUD and its button may be absent, and the gift is granted either way.
    if (auto* ui = InGameUI::Instance(); ui && ui->btnFreeDia) {
        ui->btnFreeDia->SetActive(false);
    }
}

void UIFreeDiaGift::OnClose() {
    Take();
}

UIFreeDiaGift* UIFreeDiaGift::Build(engine::Transform* parent) {
    auto frame = ShopPanels::Popup("freeDiaGift", parent, {560, 560}, "free_dia_gift_title");
    auto* view = frame.root->AddComponent<UIFreeDiaGift>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto& p = frame.panel->transform();
    auto* icon = UIFactory::Rect("imgDia", &p, {140, 140}, {-60, 60});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetSprite(GameResLoader::Dia());
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    UIFactory::Label("txtQty", &p, {140, 70}, {90, 60}, "", 48)
        ->SetText(std::to_string(FREE_DIA_QTY));
    UIFactory::Label("txtMsg", &p, {480, 80}, {0, -70}, "free_dia_gift_msg", 26);
    auto* button = ShopPanels::Action("btnReward", &p, {0, -190}, "free_dia_gift_btn");
    view->clicks_ += UIFactory::OnClick(button, view, &UIFreeDiaGift::OnClickReward);
    view->clicks_ += UIFactory::OnClick(frame.close, view, &UIFreeDiaGift::Close);
    frame.root->SetActive(false);
    return view;
}

} // namespace game
