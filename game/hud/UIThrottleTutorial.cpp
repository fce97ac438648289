/*
 * Builds a popup page in code and times the entrance of its close button. Build makes the object
 * tree, leaves it inactive and registers it with the views. On opening, OnWillOpen shrinks the
 * button to nothing, and OnDidOpen grows it back after a pause, starting from the scale the first
 * hook set.
 */
#include "game/hud/UIThrottleTutorial.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameResLoader.h"
#include "game/data/art/GameArt.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

// The first generator the player holds.
constexpr int32_t kGeneratorGroup = 200;
constexpr int32_t kGeneratorValue = 3;

} // namespace

void UIThrottleTutorial::OnWillOpen() {
    if (closeBtn) {
        // A tween left from an earlier opening would go on writing the scale, so it is stopped
        // before the reset.
        engine::Tweens::Kill(&closeBtn->transform());
        closeBtn->transform().SetLocalScale({0, 0, 1});
    }
}

void UIThrottleTutorial::OnDidOpen() {
    if (closeBtn) {
        // With a 2 s delay and a 0.4 s pop, the button reaches full size about 2.4 s after this
        // call; OutBack overshoots 1 before settling.
        engine::Tweens::Scale(closeBtn->transform(), 1.f, kClosePop)
            .SetDelay(kCloseDelay)
            .SetEase(engine::Ease::OutBack);
    }
}

UIThrottleTutorial* UIThrottleTutorial::Build(UIViews& views) {
    // Layout: a card with the title, a generator's picture and the explanation below; the close
    // button at the card's top right corner.
    constexpr engine::Vec2 kPanel{600, 560};
    const auto kInk = engine::Color::FromRgba8(60, 52, 46);
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UIThrottleTutorial>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto* panel = UIFactory::Rect("Panel", &root->transform(), kPanel);
    UIFactory::Panel(panel, engine::Color::FromRgba8(255, 248, 236), GameArt::kHudPanelPath);
    UIFactory::Label("txtTitle", &panel->transform(), {520, 70}, {0, 210},
                     "throttle_tutorial_title", 38, kInk)
        ->SetBold(true);
    auto* picture = UIFactory::Rect("imgGenerator", &panel->transform(), {180, 180}, {0, 50});
    UIFactory::Panel(picture, engine::Color::FromRgba8(226, 236, 246), GameArt::kHudPanelPath);
    auto* generator = UIFactory::Fill("imgItem", &picture->transform(), {12, 12}, {-12, -12});
    auto* image = generator->AddComponent<engine::Image>();
    image->SetSprite(GameResLoader::BoardItem(kGeneratorGroup, kGeneratorValue));
    image->SetPreserveAspect(true);
    UIFactory::Label("txtDesc", &panel->transform(), {520, 140}, {0, -140},
                     "throttle_tutorial_desc", 26, kInk);
    // The offset is 600 / 2 - 30 = 270 across and 560 / 2 - 30 = 250 up. Half the button is 38, so
    // it overhangs the card's corner by 8 on both sides.
    auto* close = UIFactory::CloseButton(&panel->transform(), {76, 76},
                                         {kPanel.x / 2 - 30, kPanel.y / 2 - 30},
                                         engine::Color::FromRgba8(200, 120, 110));
    view->closeBtn = &close->gameObject();
    // The view holds the subscription, tying the click handler to the page.
    view->clicks_ += UIFactory::OnClick(close, view, &UIThrottleTutorial::Close);
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

} // namespace game
