#pragma once
// One pointer's state as the event system hands it to handlers: where it is and was pressed,
// what it pressed and drags, and whether a click is still possible.

#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    Vec2 position;      // screen coordinates, origin bottom-left
    Vec2 delta;         // since the last frame
    Vec2 pressPosition; // where the press began
    // The object under the pointer (the front-most raycast target), or nullptr.
    GameObject* pointerCurrentRaycast = nullptr;
    // The object that took the press, the one that started at the press, and the one dragged.
    GameObject* pointerPress = nullptr;
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    GameObject* pointerEnter = nullptr;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    // A handler may mark the event used; dispatch itself does not read it.
    bool used = false;
    void Use() { used = true; }
};

} // namespace engine
