#pragma once
// The shared confirm dialog with one or two buttons. Each use sets its message, its buttons,
// their labels and their actions, then opens it. A button press runs that button's action
// only; any other close (the back key, the backdrop, code) runs the cancel action of a
// two-button dialog or the confirm action of a one-button one, unless the use said not to.
// Every close leaves it with no actions and that rule on again.

#include <array>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/ui/ViewController.h"

namespace game {

class UIMessagePopup : public ViewController {
public:
    using Action = std::function<void()>;

    // The parts, laid out by Build
    Action onConfirm; // button 0
    std::array<engine::Ref<engine::GameObject>, 2> btns;
    engine::Ref<engine::Text> txtMsg;
    std::array<engine::Ref<engine::Text>, 2> txtBtnLabels;

    // Setting up a use; the chainable ones return the dialog. Messages and labels are finished
    // texts, already looked up in the string tables.
    UIMessagePopup& SetMessage(const std::string& msg);
    UIMessagePopup& SetOneButton();
    UIMessagePopup& SetTwoButton();
    UIMessagePopup& SetCloseCancel(bool value);
    void SetButtonLabel(const std::string& one, const std::string& two);
    void SetButtonLabel(const std::string& one);
    void SetConfirmAction(Action action) { onConfirm = std::move(action); }
    void SetCancelAction(Action action) { onCancel_ = std::move(action); }
    // The buttons' handler: 0 confirm, otherwise cancel.
    void OnClickBtn(int idx);

    bool isTwoButton() const { return isTwoButton_; }
    bool closeCancel() const { return closeCancel_; }

    // Lays the dialog out under a parent, hidden.
    static UIMessagePopup* Build(engine::Transform* parent);

protected:
    void OnClose() override;

private:
    void ResetLabels();

    Action onCancel_;
    bool isTwoButton_ = false;
    bool closeCancel_ = true;
    engine::SubscriptionSet clicks_;
};

} // namespace game
