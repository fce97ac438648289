#pragma once
// The UI library's shared event channel: panels announce here that they open or close, and the
// controller listens for the closes.

#include "engine/event/Event.h"

namespace game {

class UI_Base;

class UI_EventSO {
public:
    engine::Event<UI_Base*>& OnOpen() { return onOpen_; }
    engine::Event<UI_Base*>& OnClose() { return onClose_; }

private:
    engine::Event<UI_Base*> onOpen_;
    engine::Event<UI_Base*> onClose_;
};

} // namespace game
