/*
 * Asks the player to confirm a discard and then runs the one action handed over beforehand. The
 * caller sets the action and opens the screen; the Discard button runs it, while closing in
 * another way drops it through OnClose. Build makes the screen hidden and adds it to the views
 * under kName.
 */
#include "game/board/UIBubbleDiscard.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/art/GameArt.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

void UIBubbleDiscard::SetDiscardAction(std::function<void()> action) {
    onConfirmAction = std::move(action);
}

void UIBubbleDiscard::OnClickDiscard() {
    // The action is moved out before Close, because OnClose empties the field and the action would
    // be lost. It runs last, when the screen has closed, and a second tap finds nothing to run.
    auto action = std::move(onConfirmAction);
    onConfirmAction = nullptr;
    Close();
    if (action) {
        action();
    }
}

void UIBubbleDiscard::OnClose() {
    onConfirmAction = nullptr;
}

UIBubbleDiscard* UIBubbleDiscard::Build(UIViews& views) {
    // Layout: a card with the question and the Discard button below it; the close button at
    // the card's top right corner.
    constexpr engine::Vec2 kPanel{560, 380};
    const auto kInk = engine::Color::FromRgba8(60, 52, 46);
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UIBubbleDiscard>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto* panel = UIFactory::Rect("Panel", &root->transform(), kPanel);
    UIFactory::Panel(panel, engine::Color::FromRgba8(255, 248, 236), GameArt::kHudPanelPath);
    auto* message = UIFactory::Label("txtMsg", &panel->transform(), {460, 150}, {0, 50},
                                     "bubble_discard_desc", 28, kInk);
    UIFactory::ShrinkToFit(message, 18);
    auto* discard = UIFactory::Button("btnDiscard", &panel->transform(), {240, 84}, {0, -110},
                                      "btn_discard", engine::Color::FromRgba8(214, 120, 130));
    view->clicks_ += UIFactory::OnClick(discard, view, &UIBubbleDiscard::OnClickDiscard);
    // Centred 30 units in from the corner on both sides, at (250, 160) on the 560 by 380 card.
    auto* close = UIFactory::CloseButton(&panel->transform(), {76, 76},
                                         {kPanel.x / 2 - 30, kPanel.y / 2 - 30},
                                         engine::Color::FromRgba8(200, 120, 110));
    view->clicks_ += UIFactory::OnClick(close, view, &UIBubbleDiscard::Close);
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

} // namespace game
