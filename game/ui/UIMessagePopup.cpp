/*
 * Runs at most one stored action per close. A press goes through OnClickBtn, which takes its
 * action out and switches the close rule off before Close; other closes reach OnClose with the
 * actions still stored, and it picks one by the button mode. As the dialog is reused, OnClose
 * resets actions, labels and rule, while the message and button mode stay until a later use sets
 * them.
 */
#include "game/ui/UIMessagePopup.h"

#include "engine/core/RectTransform.h"
#include "game/ui/Localize_TMP.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {
// Layout: a 600 x 420 panel in the middle, the message above two buttons of 240 x 96, or one
// in the middle.
constexpr engine::Vec2 kPanel{600, 420};
// Build places the message at y 60, so it spans -50 to 170 and ends 32 above the buttons, whose
// top is at -130 + 48 = -82.
constexpr engine::Vec2 kMessage{520, 220};
constexpr engine::Vec2 kButton{240, 96};
constexpr float kButtonsY = -130;
// Half a button is 120, so each inner edge is 15 from the middle and the gap is 30.
constexpr float kTwoButtonsX = 135;
} // namespace

UIMessagePopup& UIMessagePopup::SetMessage(const std::string& msg) {
    if (txtMsg) {
        txtMsg->SetText(msg);
    }
    // Labels go back to the defaults here, so a use must call SetButtonLabel after SetMessage.
    ResetLabels();
    return *this;
}

void UIMessagePopup::ResetLabels() {
    if (txtBtnLabels[0]) {
        txtBtnLabels[0]->SetText(StringTables::Current().Get("btn_confirm"));
    }
    if (txtBtnLabels[1]) {
        txtBtnLabels[1]->SetText(StringTables::Current().Get("btn_cancel"));
    }
}

UIMessagePopup& UIMessagePopup::SetOneButton() {
    if (btns[0]) {
        btns[0]->SetActive(true);
        // A lone button sits in the middle.
        btns[0]->transform().rectTransform()->SetAnchoredPosition({0, kButtonsY});
    }
    if (btns[1]) {
        btns[1]->SetActive(false);
    }
    isTwoButton_ = false;
    return *this;
}

// Only button 0 is moved, because SetOneButton centres it; button 1 keeps the place Build gave it.
UIMessagePopup& UIMessagePopup::SetTwoButton() {
    for (auto& b : btns) {
        if (b) {
            b->SetActive(true);
        }
    }
    if (btns[0]) {
        btns[0]->transform().rectTransform()->SetAnchoredPosition({-kTwoButtonsX, kButtonsY});
    }
    isTwoButton_ = true;
    return *this;
}

UIMessagePopup& UIMessagePopup::SetCloseCancel(bool value) {
    closeCancel_ = value;
    return *this;
}

void UIMessagePopup::SetButtonLabel(const std::string& one, const std::string& two) {
    SetButtonLabel(one);
    if (txtBtnLabels[1]) {
        txtBtnLabels[1]->SetText(two);
    }
}

void UIMessagePopup::SetButtonLabel(const std::string& one) {
    if (txtBtnLabels[0]) {
        txtBtnLabels[0]->SetText(one);
    }
}

void UIMessagePopup::OnClickBtn(int idx) {
    Action action = idx == 0 ? std::move(onConfirm) : std::move(onCancel_);
    // A moved-from std::function is in an unspecified state, so both are cleared explicitly and
    // OnClose finds nothing to run.
    onConfirm = {};
    onCancel_ = {};
    closeCancel_ = false;
    Close();
    // After the close, so that an action which sets the dialog up for its next use keeps it.
    if (action) {
        action();
    }
}

void UIMessagePopup::OnClose() {
    // Both are taken out before either runs, so an action that sets up the next use keeps what it
    // stores.
    Action confirm = std::exchange(onConfirm, {});
    Action cancel = std::exchange(onCancel_, {});
    // Read before the reset: it is false after a button press or SetCloseCancel(false).
    bool runCloseAction = closeCancel_;
    closeCancel_ = true;
    ResetLabels();
    if (!runCloseAction) {
        return;
    }
    Action& action = isTwoButton_ ? cancel : confirm;
    if (action) {
        engine::Engine::Guard("message dialog close", action);
    }
}

UIMessagePopup* UIMessagePopup::Build(engine::Transform* parent) {

    auto* root = UIFactory::Fill("messagePopup", parent);
    auto* view = root->AddComponent<UIMessagePopup>();
    view->tweenType = TweenType::Modal;
    view->showDim = true;

    auto* panel = UIFactory::Rect("Panel", &root->transform(), kPanel);
    UIFactory::Panel(panel, engine::Color::FromRgba8(255, 248, 236));
    view->txtMsg = UIFactory::Label("txtMsg", &panel->transform(), kMessage, {0, 60}, "", 32);
    // A long message (a file's path, say) shrinks to fit rather than losing its last lines.
    view->txtMsg->GetComponent<Localize_TMP>()->useAutoSizing = true;
    view->txtMsg->SetResizeTextForBestFit(true);
    view->txtMsg->SetResizeTextMinSize(18);
    view->txtMsg->SetResizeTextMaxSize(32);

    auto* confirm =
        UIFactory::Button("btnConfirm", &panel->transform(), kButton, {-kTwoButtonsX, kButtonsY},
                          "", engine::Color::FromRgba8(110, 170, 120));
    auto* cancel =
        UIFactory::Button("btnCancel", &panel->transform(), kButton, {kTwoButtonsX, kButtonsY}, "",
                          engine::Color::FromRgba8(200, 120, 110));
    // Confirm must stay at index 0, as OnClickBtn, OnClose and SetOneButton rely on that order.
    view->btns = {&confirm->gameObject(), &cancel->gameObject()};
    for (int i = 0; i < 2; ++i) {
        auto* label = view->btns[static_cast<size_t>(i)]->transform().Find("txtLabel");
        view->txtBtnLabels[static_cast<size_t>(i)] =
            label->gameObject().GetComponent<engine::Text>();
    }
    // The handlers test this reference, so a tap after the dialog is gone does nothing.
    engine::Ref<UIMessagePopup> self(view);
    view->clicks_ += confirm->onClick.Subscribe([self] {
        if (self) {
            self->OnClickBtn(0);
        }
    });
    view->clicks_ += cancel->onClick.Subscribe([self] {
        if (self) {
            self->OnClickBtn(1);
        }
    });
    // The dialog writes its own labels for each use; they carry no string id of their own.
    view->ResetLabels();
    // A clone runs Build again, so its buttons act on the clone, not on this dialog.
    view->SetCloneBuilder([](engine::Transform* p) { return Build(p); });
    root->SetActive(false);
    return view;
}

} // namespace game
