#pragma once
// The one-time page about holding a generator down to make item after item. It opens on the
// board once the street is open; its close button pops in only after a pause, so the player
// reads the page before dismissing it.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "game/ui/ViewController.h"

namespace game {

class UIViews;

class UIThrottleTutorial : public ViewController {
public:
    static constexpr const char* kName = "throttleTutorial";
    // The close button's pause and pop, in game seconds.
    static constexpr float kCloseDelay = 2.0f;
    static constexpr float kClosePop = 0.4f;

    engine::Ref<engine::GameObject> closeBtn;

    // Builds the page, hidden, and registers it under kName.
    static UIThrottleTutorial* Build(UIViews& views);

protected:
    void OnWillOpen() override;
    void OnDidOpen() override;

private:
    engine::SubscriptionSet clicks_;
};

} // namespace game
