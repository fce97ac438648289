/*
 * Tells the player which resource ran short and leads to a way of getting more. SetType has to
 * come before the opening, as it fills the texts and picture and records the kind that decides
 * where the button goes. The button and the close button both end in OnClose, which offers the
 * diamond pack unless isDiaShop_ says that the button was used.
 */
#include "game/shop/UILowResource.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/data/GameResLoader.h"
#include "game/shop/ShopPanels.h"
#include "game/shop/UIShop.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewSwitch.h"

namespace game {

UILowResource& UILowResource::SetType(ItemType type) {
    const char* key = nullptr;
    engine::SpritePtr sprite;
    switch (type) {
    case ItemType::Star:
        key = "star";
        sprite = GameResLoader::Star();
        break;
    case ItemType::Dia:
        key = "dia";
        sprite = GameResLoader::Dia();
        break;
    case ItemType::Gold:
        key = "gold";
        sprite = GameResLoader::Gold();
        break;
    default:
        break;
    }
    type_ = type;
    // Kinds other than the three above are recorded, but the texts and picture stay as they were,
    // and neither the button nor the close leads anywhere for them.
    if (key == nullptr) {
        return *this;
    }
    auto& strings = StringTables::Current();
    const std::string kind(key);
    if (txtTitle) {
        // The kind completes the text key: for gold the title is "low_resource_title_gold", and
        // the message and button follow the same pattern. A new kind needs all three texts.
        txtTitle->SetText(strings.Get(fmt::format("low_resource_title_{}", kind)));
    }
    if (txtMsg) {
        txtMsg->SetText(strings.Get(fmt::format("low_resource_msg_{}", kind)));
    }
    if (txtBtn) {
        txtBtn->SetText(strings.Get(fmt::format("low_resource_btn_{}", kind)));
    }
    if (imgItem) {
        imgItem->SetSprite(sprite);
    }
    return *this;
}

void UILowResource::OnClickBtn() {
    // Set before Close, because OnClose reads it; otherwise a player on the way to the diamond
    // shop would get the diamond pack as well. It is set for every kind, but matters for diamonds
    // alone.
    isDiaShop_ = true;
    Close();
    if (type_ == ItemType::Gold || type_ == ItemType::Star) {
        ViewSwitch::ToInGame();
    } else if (type_ == ItemType::Dia) {
        // With no views or no shop registered, the popup just closes.
        if (auto* views = UIViews::Instance()) {
            if (auto* shop = views->Get<UIShop>("shop")) {
                shop->OpenImmediate();
            }
        }
    }
}

void UILowResource::OnClose() {
    // Short of diamonds and leaving without the shop: the diamond pack is offered instead.
    if (type_ == ItemType::Dia && !isDiaShop_) {
        if (auto* views = UIViews::Instance()) {
            if (auto* pack = views->Find("diaPack")) {
                pack->OpenImmediate();
            }
        }
    }
    // Cleared on each close, so that the next visit starts without the mark of this one.
    isDiaShop_ = false;
}

UILowResource* UILowResource::Build(engine::Transform* parent) {
    auto frame = ShopPanels::Popup("lowResource", parent, {560, 560}, "");
    auto* view = frame.root->AddComponent<UILowResource>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto& p = frame.panel->transform();
    // Title, message and button are built without text; SetType supplies it.
    view->txtTitle = frame.title;
    auto* icon = UIFactory::Rect("imgItem", &p, {140, 140}, {0, 90});
    view->imgItem = icon->AddComponent<engine::Image>();
    view->imgItem->SetPreserveAspect(true);
    view->imgItem->SetRaycastTarget(false);
    view->txtMsg = UIFactory::Label("txtMsg", &p, {480, 100}, {0, -40}, "", 26);
    auto* button = ShopPanels::Action("btnGo", &p, {0, -190}, "");
    view->txtBtn = ShopPanels::LabelOf(button);
    view->clicks_ += UIFactory::OnClick(button, view, &UILowResource::OnClickBtn);
    view->clicks_ += UIFactory::OnClick(frame.close, view, &UILowResource::Close);
    frame.root->SetActive(false);
    return view;
}

} // namespace game
