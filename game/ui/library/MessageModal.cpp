/*
 * Builds a popup with a title, a message and a fixed row of buttons, and fills it for each use.
 * OpenExecute has to come before SetupBtn, because it hides all the buttons and SetupBtn shows
 * just those that get an action. SetupMessage hides the title or the message when its key is
 * empty.
 */
#include "game/ui/library/MessageModal.h"

#include "engine/core/GameObject.h"
#include "game/ui/UIFactory.h"

namespace game {

void MessageModal::OpenExecute(const std::string& id, int sortOrder) {
    // SetupBtn never hides a button, so those left from the last use are cleared here.
    for (auto& btn : btns) {
        if (btn) {
            btn->gameObject().SetActive(false);
        }
    }
    UI_Base::OpenExecute(id, sortOrder);
}

void MessageModal::SetupMessage(const std::string& titleKey, const std::string& messageKey) {
    if (title) {
        // The text sits inside the title band, so the band is switched and goes with it.
        if (auto* holder = title->transform().parent()) {
            holder->gameObject().SetActive(!titleKey.empty());
        }
        if (!titleKey.empty()) {
            title->ManualLocalizeMessage(titleKey);
        }
    }
    if (message) {
        message->gameObject().SetActive(!messageKey.empty());
        if (!messageKey.empty()) {
            message->ManualLocalizeMessage(messageKey);
        }
    }
}

void MessageModal::SetupBtn(const std::vector<BtnAction>& btnActions) {
    // Stops at the shorter list: with two buttons, a third action is ignored, and a single action
    // leaves the second button hidden.
    for (size_t i = 0; i < btnActions.size() && i < btns.size(); ++i) {
        auto& btn = btns[i];
        if (!btn) {
            continue;
        }
        btn->gameObject().SetActive(true);
        btn->SetAction(btnActions[i].btnAction);
        if (auto* label = btn->gameObject().GetComponentInChildren<Localize_TMP>(true)) {
            label->ManualLocalizeMessage(btnActions[i].btnKey);
        }
    }
}

MessageModal* MessageModal::Build(engine::Transform* parent) {
    // Layout: a 600 x 420 page in the middle; the title band at its top, the message below it
    // and the buttons side by side along the bottom.
    constexpr engine::Vec2 kPage{600, 420};
    constexpr engine::Vec2 kButton{220, 84};
    const auto kInk = engine::Color::FromRgba8(60, 52, 46);

    auto* root = UIFactory::Rect("MessageModal", parent, kPage);
    UIFactory::Panel(root, engine::Color::FromRgba8(255, 248, 236));
    root->SetActive(false);
    auto* modal = root->AddComponent<MessageModal>();
    modal->tweenType = TweenType::Popup;
    modal->useDim = true;

    // The band's centre is at 420 / 2 - 50 = 160, which is 50 below the page's top edge.
    auto* titleBand =
        UIFactory::Rect("title", &root->transform(), {kPage.x - 40, 70}, {0, kPage.y / 2 - 50});
    auto* titleText =
        UIFactory::Label("txtTitle", &titleBand->transform(), {kPage.x - 40, 70}, {}, "", 40, kInk);
    modal->title = titleText->GetComponent<Localize_TMP>();
    auto* messageText = UIFactory::Label("txtMessage", &root->transform(), {kPage.x - 60, 190},
                                         {0, 20}, "", 32, kInk);
    modal->message = messageText->GetComponent<Localize_TMP>();

    // This comes to -140, 70 above the bottom edge.
    const float y = -kPage.y / 2 + 70;
    const engine::Color colours[kButtons] = {engine::Color::FromRgba8(104, 176, 110),
                                             engine::Color::FromRgba8(200, 120, 110)};
    for (int i = 0; i < kButtons; ++i) {
        // Centres at -130 and 130 with a width of 220 leave a gap of 40 between the buttons.
        auto* button = UIFactory::Button("btn" + std::to_string(i), &root->transform(), kButton,
                                         {i == 0 ? -130.f : 130.f, y}, "", colours[i]);
        auto* btn = button->gameObject().AddComponent<Confirm_Btn>();
        // Bind looks for the button on its own object, so the component is added to that object
        // first.
        btn->Bind();
        // The order here decides which action a button gets: the first goes to the left one, the
        // second to the right.
        modal->btns.emplace_back(btn);
    }
    return modal;
}

} // namespace game
