/*
 * Keeps a number inside a range and mirrors it in the anchors of a fill and a handle. New values,
 * from setters or from the pointer, end in Set, which clamps, stores, refreshes the parts and then
 * raises onValueChanged if asked to. UpdateDrag turns a pointer position into a fraction of the
 * track and passes it to SetNormalizedValue, so a drag notifies listeners just as a call to
 * SetValue does.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// The bounds are sorted because std::clamp needs lo <= hi, and min_ may be set above max_. With a
// range of 0 to 10 and whole numbers on, 7.6 gives 8 and 12 gives 10.
float Slider::ClampValue(float v) const {
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    v = ClampValue(v);
    // An unchanged value raises no event, but the parts are still refreshed because the range may
    // have moved: 5 sits at 0.5 in 0 to 10 and at 0.25 in 0 to 20.
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Raise(value_);
    }
}

float Slider::normalizedValue() const {
    if (min_ == max_) {
        return 0;
    }
    return math::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(math::Lerp(min_, max_, math::Clamp01(v)));
}

// The bound is stored first so that Set clamps the old value against it: raising the minimum from
// 0 to 5 moves a value of 3 to 5 and notifies.
void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fill_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    auto set = [](Vec2& v, int axis, float x) { (axis == 0 ? v.x : v.y) = x; };
    // The fill spans from the starting side to the value and the whole of the other axis. At t =
    // 0.3 its x anchors are 0 to 0.3 left to right, and 0.7 to 1 right to left.
    if (RectTransform* fill = fill_.get()) {
        Vec2 amin{0, 0}, amax{1, 1};
        if (reverse) {
            set(amin, axis, 1 - t);
        } else {
            set(amax, axis, t);
        }
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = handle_.get()) {
        Vec2 amin{0, 0}, amax{1, 1};
        float p = reverse ? 1 - t : t;
        set(amin, axis, p);
        set(amax, axis, p);
        handle->SetAnchors(amin, amax);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The area the fill moves in: the fill's parent, else the handle's, else the slider.
    RectTransform* area = transform().rectTransform();
    // Anchors are fractions of the parent's rect, so the pointer is measured in that same rect.
    if (RectTransform* fill = fill_.get(); fill && fill->transform().parent()) {
        area = fill->transform().parent()->rectTransform();
    } else if (RectTransform* handle = handle_.get(); handle && handle->transform().parent()) {
        area = handle->transform().parent()->rectTransform();
    }
    if (!area) {
        return;
    }
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, local)) {
        return;
    }
    Rect r = area->rect();
    bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    // In a vertical track from -50 to 50, a pointer at 25 gives 0.75, which TopToBottom flips to
    // 0.25 below.
    float t = vertical ? math::InverseLerp(r.y, r.yMax(), local.y)
                       : math::InverseLerp(r.x, r.xMax(), local.x);
    t = math::Clamp01(t);
    SetNormalizedValue(reverse ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) {
        UpdateDrag(e);
    }
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) {
        UpdateDrag(e);
    }
}

} // namespace engine
