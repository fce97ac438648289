#pragma once
// Conversions between screen points and UI rects. Canvases cover the game view at one pixel a
// unit, so a screen point is a point of the UI world.

#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"

namespace engine {

class RectTransformUtility {
public:
    // The screen point (origin bottom-left) in the rect's local space; false when the rect's
    // transform cannot be inverted.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                   Vec2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);
    // The local point as a screen point.
    static Vec2 LocalPointToScreenPoint(const RectTransform& rect, Vec2 localPoint);
};

} // namespace engine
