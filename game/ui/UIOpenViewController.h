#pragma once
// A button that opens a view at once. A developer-only one hides itself when it wakes, until
// code shows it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "game/ui/ViewController.h"

namespace game {

class UIOpenViewController : public engine::Component {
public:
    engine::Ref<ViewController> vc;
    bool dev = false;

    void OnClick();

protected:
    void Awake() override;

private:
    engine::Subscription click_;
};

} // namespace game
