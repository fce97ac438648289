#pragma once
// The audio-icon ad network's start: once the network has started it tells the service
// start-up (OdeeoInit) with itself.

#include "engine/core/Engine.h"
#include "engine/event/Event.h"

namespace game {

class OdeeoController {
public:
    explicit OdeeoController(engine::Engine&) {}
    static OdeeoController& Instance();

    // Starting: once per run, outside the paying regions.
    void Initialize();
    bool IsInitialized() const { return initialized_; }

private:
    engine::SubscriptionSet subscriptions_;
    bool started_ = false;
    bool initialized_ = false;
};

} // namespace game
