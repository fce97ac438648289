#pragma once
// Keeps the board's items from taking touches while a screen (or a backdrop) that carries it
// is shown. The board listens: it is told to switch its items' input off when such a screen
// shows, and on again once one hides and no screen is left open.

#include "engine/core/Component.h"
#include "engine/event/Event.h"

namespace game {

class UIIemTouchRestriction : public engine::Component {
public:
    // The restrictions shown and the board's notice, one of the run's instances.
    struct RunState {
        engine::Event<bool> boardItemInput{"UIIemTouchRestriction.boardItemInput"};
        int active = 0;
    };

    // Raised with the input the board's items should have; the board's tutorial handler
    // subscribes (and skips it in the out-game view).
    static engine::Event<bool>& OnBoardItemInput();
    // How many restrictions are shown now.
    static int ActiveCount();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace game
