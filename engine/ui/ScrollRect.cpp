/*
 * Moves a content rect inside a view rect. The drag handlers place the content from the pointer,
 * LateUpdate applies spring, inertia and clamping while no drag is running, and both rely on
 * CalculateOffset for the shift that makes the content cover the view again. CalculateOffset reads
 * the cached bounds, not the transforms, so UpdateBounds has to run before it. LateUpdate ends by
 * comparing position and bounds with the last recorded ones, so moves made elsewhere raise
 * onValueChanged too.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
// Returns a reference so that callers can write the component; AxisOf reads from a copy.
float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float AxisOf(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// A critically damped spring toward the target, as the familiar SmoothDamp.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 however long the frame: x = 1 gives 1 /
    // 2.715, about 0.368.
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}
} // namespace

RectTransform& ScrollRect::viewRect() const {
    if (RectTransform* v = viewport_.get()) {
        return *v;
    }
    // Without a viewport the object itself must have a RectTransform, as the pointer is
    // dereferenced unchecked.
    return *transform().rectTransform();
}

void ScrollRect::OnEnable() {
    // The first LateUpdate after enabling then only records the state, without raising
    // onValueChanged.
    hasPrev_ = false;
}

void ScrollRect::OnDisable() {
    // OnDrag and OnEndDrag return early once this is clear, so a list disabled in mid-drag raises
    // no onEndDrag.
    dragging_ = false;
    velocity_ = {};
}

Rect ScrollRect::viewBounds() const {
    return viewRect().rect();
}

Rect ScrollRect::contentBounds() const {
    RectTransform* content = content_.get();
    if (!content) {
        return {};
    }
    // The content's corners in the view's local space.
    Vec3 corners[4];
    content->GetWorldCorners(corners);
    Affine toView = viewRect().transform().worldToLocal();
    // Starts inside out so that the first corner sets both ends. Taking the extremes of all four
    // corners gives an upright box even when the content is rotated against the view.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec3& c : corners) {
        Vec2 p = toView.Apply(c).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

void ScrollRect::UpdateBounds() {
    viewBounds_ = viewBounds();
    contentBounds_ = contentBounds();
    RectTransform* content = content_.get();
    if (!content) {
        return;
    }
    // Content smaller than the view is treated as the view's size, placed by its pivot, so it
    // rests where its pivot says rather than drifting.
    Vec2 size = contentBounds_.size();
    Vec2 center = contentBounds_.center();
    Vec2 pivot = content->pivot();
    // With a view of 0..100, content at 0..40 and pivot 0, the excess is 60, the centre moves from
    // 20 to 50 and the bounds become 0..100: left edges level, no offset to correct.
    Vec2 excess = viewBounds_.size() - size;
    if (excess.x > 0) {
        center.x -= excess.x * (pivot.x - 0.5f);
        size.x = viewBounds_.width;
    }
    if (excess.y > 0) {
        center.y -= excess.y * (pivot.y - 0.5f);
        size.y = viewBounds_.height;
    }
    contentBounds_ = Rect(center.x - size.x / 2, center.y - size.y / 2, size.x, size.y);
}

// Returns the shift that would bring the content back over the view after moving by delta, or zero
// if no edge is exposed. With the view at 0..100, content at 0..300 and delta 20, the left edge
// lands at 20 and the offset is -20. UpdateBounds makes the content at least as large as the view,
// so the two edges of an axis are not exposed together. Disabled axes stay at zero.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType_ == MovementType::Unrestricted) {
        return offset;
    }
    Vec2 min = contentBounds_.min(), max = contentBounds_.max();
    if (horizontal_) {
        min.x += delta.x;
        max.x += delta.x;
        if (min.x > viewBounds_.xMin()) {
            offset.x = viewBounds_.xMin() - min.x;
        } else if (max.x < viewBounds_.xMax()) {
            offset.x = viewBounds_.xMax() - max.x;
        }
    }
    if (vertical_) {
        min.y += delta.y;
        max.y += delta.y;
        if (max.y < viewBounds_.yMax()) {
            offset.y = viewBounds_.yMax() - max.y;
        } else if (min.y > viewBounds_.yMin()) {
            offset.y = viewBounds_.yMin() - min.y;
        }
    }
    return offset;
}

// Turns the distance pulled past an edge into the smaller distance shown, which approaches
// viewSize but never reaches it. For 100 in a view of 400: 1 - 1 / 1.1375 is about 0.121, times
// 400 gives about 48. The sign follows the input.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) {
        return 0;
    }
    float a = std::fabs(overStretching);
    return (1 - 1 / (a * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.f : 1.f);
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* content = content_.get();
    if (!content) {
        return;
    }
    Vec2 current = content->anchoredPosition();
    if (!horizontal_) {
        position.x = current.x;
    }
    if (!vertical_) {
        position.y = current.y;
    }
    // The cached bounds must follow each move, since later offsets are measured from them.
    if (!(position == current)) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    // A press stops a gliding list at once, even if no drag follows.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* content = content_.get();
    if (!isActiveAndEnabled() || !content) {
        return;
    }
    UpdateBounds();
    pointerStartLocalCursor_ = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position,
                                                             pointerStartLocalCursor_);
    // OnDrag measures from this pair of start points, so both must be taken at the same moment.
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
    onBeginDrag.Raise();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* content = content_.get();
    if (!dragging_ || !isActiveAndEnabled() || !content) {
        return;
    }
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, local)) {
        return;
    }
    UpdateBounds();
    // Computed from the drag's start rather than the last event, so errors and rubber resistance
    // do not add up over the drag.
    Vec2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    // The cached bounds describe the content where it is now, so the delta is the step from the
    // current position.
    Vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // The position is now exactly at the edge. Subtracting the damped offset lets it out again by
    // less than the pointer moved: an offset of -100 in a view of 400 leaves it about 48 past.
    if (movementType_ == MovementType::Elastic) {
        if (offset.x != 0) {
            position.x -= RubberDelta(offset.x, viewBounds_.width);
        }
        if (offset.y != 0) {
            position.y -= RubberDelta(offset.y, viewBounds_.height);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    onEndDrag.Raise();
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.get();
    if (!content) {
        return;
    }
    // Positions are only right once pending layouts (the content's size) are done.
    auto& registry = CanvasUpdateRegistry::Get();
    // The second test keeps a layout pass already in progress from being started again from
    // within.
    if (registry.layoutPending() && !registry.rebuildingLayout()) {
        registry.PerformLayoutUpdate();
    }
    UpdateBounds();
    float dt = Time::Get().unscaledDeltaTime;
    Vec2 offset = CalculateOffset({});
    // A zero dt would leave nothing to integrate, and during a drag the pointer alone places the
    // content.
    if (dt > 0 && !dragging_ && (!(offset == Vec2{}) || !(velocity_ == Vec2{}))) {
        Vec2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Axis(velocity_, axis);
            // An axis outside its bounds springs back even without inertia; the other axis may
            // still glide in the same frame.
            if (movementType_ == MovementType::Elastic && AxisOf(offset, axis) != 0) {
                float speed = v;
                float smooth = elasticity_;
                float target = AxisOf(position, axis) + AxisOf(offset, axis);
                Axis(position, axis) =
                    SmoothDamp(AxisOf(position, axis), target, speed, smooth, dt);
                // Speeds below one unit a second count as rest, so the motion does not trail off
                // endlessly.
                if (std::fabs(speed) < 1) {
                    speed = 0;
                }
                v = speed;
            } else if (inertia_) {
                // Raising the rate to dt makes the slowing independent of the frame rate: at
                // 0.135, a speed of 1000 falls to 135 after one second, in however many steps.
                v *= std::pow(decelerationRate_, dt);
                if (std::fabs(v) < 1) {
                    v = 0;
                }
                Axis(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType_ == MovementType::Clamped) {
            // Checked against the new position before it is applied, so a clamped list does not
            // show a frame beyond its edge.
            offset = CalculateOffset(position - content->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0) {
        // The drag's speed is followed gradually, a fifth of the way at dt 0.02, so the glide
        // after release does not hang on one jerky frame.
        Vec2 newVelocity = (content->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vec2::Lerp(velocity_, newVelocity, std::min(1.f, dt * 10));
    }
    // Bounds are compared as well because a resize changes the normalised position without moving
    // the content.
    if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        !(content->anchoredPosition() == prevPosition_)) {
        if (hasPrev_) {
            onValueChanged.Raise(normalizedPosition());
        }
        UpdatePrevData();
    }
}

void ScrollRect::UpdatePrevData() {
    RectTransform* content = content_.get();
    prevPosition_ = content ? content->anchoredPosition() : Vec2{};
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrev_ = true;
}

float ScrollRect::horizontalNormalizedPosition() const {
    // Measured afresh, as the cached bounds may be widened to the view. Content at -50 with width
    // 300 in a view at 0 with width 100 gives 50 / 200 = 0.25.
    Rect content = contentBounds();
    Rect view = viewBounds();
    if (content.width <= view.width || math::Approximately(content.width, view.width)) {
        return view.x > content.x ? 1.f : 0.f;
    }
    return (view.x - content.x) / (content.width - view.width);
}

float ScrollRect::verticalNormalizedPosition() const {
    Rect content = contentBounds();
    Rect view = viewBounds();
    // Content that fits has no range to divide by, so the answer is just one end or the other.
    if (content.height <= view.height || math::Approximately(content.height, view.height)) {
        return view.y > content.y ? 1.f : 0.f;
    }
    return (view.y - content.y) / (content.height - view.height);
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = content_.get();
    if (!content) {
        return;
    }
    auto& registry = CanvasUpdateRegistry::Get();
    if (registry.layoutPending() && !registry.rebuildingLayout()) {
        registry.PerformLayoutUpdate();
    }
    UpdateBounds();
    // The real size is needed here, not the cached one widened to the view. With content 300 wide
    // at 0, a view 100 wide at 0 and value 0.5, 200 are hidden, the left edge belongs at -100 and
    // the anchored position drops by 100.
    Rect cb = contentBounds();
    float contentSize = axis == 0 ? cb.width : cb.height;
    float viewSize = axis == 0 ? viewBounds_.width : viewBounds_.height;
    float hidden = contentSize - viewSize;
    float contentMin = axis == 0 ? cb.x : cb.y;
    float viewMin = axis == 0 ? viewBounds_.x : viewBounds_.y;
    float contentBoundsMinPosition = viewMin - value * hidden;
    float newPosition =
        AxisOf(content->anchoredPosition(), axis) + contentBoundsMinPosition - contentMin;
    Vec2 p = content->anchoredPosition();
    if (std::fabs(AxisOf(p, axis) - newPosition) > 0.01f) {
        Axis(p, axis) = newPosition;
        // Set directly, not through SetContentAnchoredPosition, so it also works on an axis closed
        // to dragging. The next LateUpdate of an enabled list reports the change.
        content->SetAnchoredPosition(p);
        velocity_ = {};
        UpdateBounds();
    }
}

} // namespace engine
