#pragma once
// The permanent passes in the running game: their screen in the registry, the street's side
// button that opens it once the passes unlock (with its first-time spotlight), and the tabs
// built on the first switch to the street.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"

namespace game {

class PassManager;
class UIPass;
class UIViews;

class PermanentPasses {
public:
    static PermanentPasses* Current();

    void Start(PassManager& manager, UIViews& views, engine::GameObject* button);
    UIPass* Screen() const { return screen_.get(); }

private:
    engine::Ref<UIPass> screen_;
    PassManager* manager_ = nullptr;
    engine::SubscriptionSet subs_;
    engine::Subscription report_;
    bool started_ = false;
};

} // namespace game
