#include "game/ui/library/UI_Base.h"

#include "engine/core/GameObject.h"

namespace game {

void UI_Base::Open() {
    if (holders_++ == 0) {
        gameObject().SetActive(true);
        OnOpen();
    }
}

void UI_Base::Close() {
    if (holders_ == 0) {
        return;
    }
    if (--holders_ == 0) {
        OnClose();
        gameObject().SetActive(false);
    }
}

} // namespace game
