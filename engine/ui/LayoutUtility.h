#pragma once
// Reads an object's layout sizes from its layout elements: for each size the element with the
// highest priority that has an opinion wins; preferred is never below minimum.

#include "engine/core/RectTransform.h"

namespace engine {

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static float GetMinWidth(const RectTransform& r) { return GetMinSize(r, 0); }
    static float GetPreferredWidth(const RectTransform& r) { return GetPreferredSize(r, 0); }
    static float GetMinHeight(const RectTransform& r) { return GetMinSize(r, 1); }
    static float GetPreferredHeight(const RectTransform& r) { return GetPreferredSize(r, 1); }
    // Whether a layout element on the object asks its group to leave it alone.
    static bool IgnoresLayout(const RectTransform& rect);
};

} // namespace engine
