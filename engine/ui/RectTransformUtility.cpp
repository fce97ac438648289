/*
 * Converts points by applying a rect's local-to-world matrix or its inverse, and builds the hit
 * test on the inverse conversion.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              Vec2 screenPoint, Vec2& localPoint) {
    Affine m = rect.transform().localToWorld();
    // A determinant near zero, as with a scale of 0, has no usable inverse; localPoint is then
    // left untouched.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) {
        return false;
    }
    localPoint = m.Inverse().Apply(Vec3(screenPoint)).xy();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        Vec2 screenPoint) {
    Vec2 local;
    // The conversion must come first: local holds a result only when it succeeds.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) &&
           rect.rect().Contains(local);
}

Vec2 RectTransformUtility::LocalPointToScreenPoint(const RectTransform& rect, Vec2 localPoint) {
    return rect.transform().localToWorld().Apply(Vec3(localPoint)).xy();
}

} // namespace engine
