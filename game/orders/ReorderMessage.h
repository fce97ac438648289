#pragma once
// The re-order cell's confirmation: "send every customer away and take new orders?", with the
// price on the confirm button. The cell hands in what a confirmation does before it opens the
// popup; the cancel button, the back key and the backdrop close it and do nothing.

#include <functional>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Text.h"
#include "game/ui/ViewController.h"

namespace game {

class UIViews;

class ReorderMessage : public ViewController {
public:
    static constexpr const char* kName = "reorder";

    // The confirm button's price (or "free") and the message.
    engine::Ref<engine::Text> txtPrice;
    engine::Ref<engine::Text> txtMsg;

    // What a confirmation runs; none leaves the confirm button doing nothing but close.
    void OnReorderAction(std::function<void()> action) { onReorderAction_ = std::move(action); }
    bool HasAction() const { return static_cast<bool>(onReorderAction_); }
    // The buttons: 0 confirms (runs the action once) and closes, 1 closes; others do nothing.
    void OnConfirm(int idx);

    // Lays the popup out under the registry, hidden, and registers it.
    static ReorderMessage* Build(UIViews& views);

private:
    std::function<void()> onReorderAction_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
