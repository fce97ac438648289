#pragma once
// A button of the library's message modal: a click runs the action it was given, once.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/event/Event.h"

namespace game {

class Confirm_Btn : public engine::Component {
public:
    void SetAction(std::function<void()> action) { action_ = std::move(action); }
    // Buttons of this kind carry no id.
    void SetID(const std::string&) {}
    void OnClick();
    bool hasAction() const { return static_cast<bool>(action_); }

    // Wires the click of the button on the same object.
    void Bind();

private:
    std::function<void()> action_;
    engine::Subscription click_;
};

} // namespace game
