#pragma once
// A button that closes the view it sits in (the nearest view among its parents).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "game/ui/ViewController.h"

namespace game {

class UICloseViewController : public engine::Component {
public:
    engine::Ref<ViewController> vc;

    void OnClick();

protected:
    void Awake() override;

private:
    engine::Subscription click_;
};

} // namespace game
