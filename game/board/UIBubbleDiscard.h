#pragma once
// The small confirm screen for discarding a bubble from the bottom bar: it holds the one action
// its Discard button runs, and forgets it whenever the screen is hidden.

#include <functional>

#include "engine/event/Event.h"
#include "game/ui/ViewController.h"

namespace game {

class UIViews;

class UIBubbleDiscard : public ViewController {
public:
    static constexpr const char* kName = "bubbleDiscard";

    void SetDiscardAction(std::function<void()> action);
    // The Discard button: closes the screen, then runs the action once.
    void OnClickDiscard();

    static UIBubbleDiscard* Build(UIViews& views);

protected:
    void OnClose() override;

private:
    std::function<void()> onConfirmAction;
    engine::SubscriptionSet clicks_;
};

} // namespace game
