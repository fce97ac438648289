/*
 * Builds a popup with an icon, a text and two buttons, and leaves it hidden under the given
 * parent. Build has to come first, because it loads the default picture and both regional sprites
 * that OnWillOpen chooses between. After that the box keeps no state of its own: one button opens
 * the ad network's page, the other closes the view.
 */
#include "game/services/UIAdPopcornPointBox.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/PlatformServices.h"
#include "game/hud/NPayIconSwapper.h"
#include "game/services/AdPopcornListener.h"
#include "game/services/SDKInitializer.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {
constexpr engine::Vec2 kPanel{560, 460};
const engine::Color kPanelColor = engine::Color::FromRgba8(255, 248, 236);
const engine::Color kButtonColor = engine::Color::FromRgba8(110, 170, 120);
const engine::Color kCloseColor = engine::Color::FromRgba8(200, 120, 110);
} // namespace

void UIAdPopcornPointBox::OnWillOpen() {
    // The region is read on opening, not in Build. Outside KR and JP nothing is set, so the icon
    // keeps the sprite it already has.
    const auto region = SDKInitializer::AdCountryCode();
    if (icon && region == "KR") {
        icon->SetSprite(npaySprite);
    } else if (icon && region == "JP") {
        icon->SetSprite(paypaySprite);
    }
}

void UIAdPopcornPointBox::OnButton() {
    engine::Log::Info("UIAdPopcornPointBox",
                      "[UIAdPopcornPointBox] OnButton clicked - opening PointBox page");
    PlatformServices::Instance().adNetwork().OpenPointRewardPage(AdPopcornListener::kPageVersion);
}

UIAdPopcornPointBox* UIAdPopcornPointBox::Build(engine::Transform* parent) {
    auto* root = UIFactory::Fill(kName, parent);
    auto* view = root->AddComponent<UIAdPopcornPointBox>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto* panel = UIFactory::Rect("Panel", &root->transform(), kPanel);
    UIFactory::Panel(panel, kPanelColor, GameArt::kHudPanelPath);
    auto* mark = UIFactory::Rect("icon", &panel->transform(), {110, 110}, {0, 120});
    view->icon = UIFactory::Picture(mark, engine::Resources::Load(kDefaultIcon));
    view->npaySprite = NPayIconSwapper::NPaySprite();
    view->paypaySprite = NPayIconSwapper::PayPaySprite();
    UIFactory::Label("txtDesc", &panel->transform(), {500, 90}, {0, 0}, "point_box_desc", 26);
    auto* button = UIFactory::Button("btnPointPage", &panel->transform(), {340, 96}, {0, -140},
                                     "btn_point_page", kButtonColor);
    // Half the panel less 30 on each axis, {250, 200} for 560 by 460, so the button follows the
    // corner when kPanel changes.
    auto* close = UIFactory::CloseButton(&panel->transform(), {76, 76},
                                         {kPanel.x / 2 - 30, kPanel.y / 2 - 30}, kCloseColor);
    view->clicks_ += UIFactory::OnClick(button, view, &UIAdPopcornPointBox::OnButton);
    view->clicks_ += UIFactory::OnClick(close, view, &UIAdPopcornPointBox::Close);
    root->SetActive(false);
    return view;
}

} // namespace game
