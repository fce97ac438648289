#pragma once
// How a touch reaches an item on the board. The board's items are scene objects, not UI, so
// the game controller hands every frame with the board showing and the input on to this
// router: it hit-tests the touched point itself (a locked cell's padlock, else the item under
// the finger), keeps the touched item as the frame's focus while the finger moves and lets it
// go on release, and tells a double tap on the same item within a short window and reach.
// Under the highlight overlay the board is reached only where the overlay lets touches
// through.

#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace game {

class BoardItemBehaviour;
class UIFocus;

class BoardTouchRouting {
public:
    // The window of a double tap and how close (world units) the second tap must land.
    static constexpr double kDoubleTapSeconds = 0.3;
    static constexpr float kDoubleTapReach = 0.18f;

    // A tap on the item selected by the previous tap, within the window and reach, is a
    // double tap on it.
    void DoubleTapCheck();
    // Routes this frame's press, move and release through `camera`; `focus` is the highlight
    // overlay, which may let touches reach the board while it is up.
    void Route(engine::Camera& camera, const UIFocus* focus);

private:
    static bool FocusLetsTouchesThrough(const UIFocus* focus);

    engine::Ref<BoardItemBehaviour> selectedItem_;
    engine::Ref<BoardItemBehaviour> mainFocus_;
    double lastClickTime_ = -1;
};

} // namespace game
