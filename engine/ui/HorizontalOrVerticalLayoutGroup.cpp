/*
 * Lays children out one after another along a main axis and fits each one separately on the other
 * axis. CalcAlongAxis adds up or compares the children's sizes to get the group's totals, and
 * SetChildrenAlongAxis reads those totals back to share out the real size, so the calculation for
 * an axis must run before its placement. Both take their figures from GetChildSizes, which keeps
 * measuring and placing in agreement. In the paired arrays, index 0 is width and index 1 is
 * height.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
    if (s != spacing_) {
        spacing_ = s;
        SetDirty();
    }
}

// Generates a setter that marks the layout dirty just when the flag really changes.
#define QUILLORY_FLAG_SETTER(Name, field)                                                          \
    void HorizontalOrVerticalLayoutGroup::Name(bool v) {                                           \
        if (field != v) {                                                                          \
            field = v;                                                                             \
            SetDirty();                                                                            \
        }                                                                                          \
    }
QUILLORY_FLAG_SETTER(SetChildForceExpandWidth, forceExpand_[0])
QUILLORY_FLAG_SETTER(SetChildForceExpandHeight, forceExpand_[1])
QUILLORY_FLAG_SETTER(SetChildControlWidth, control_[0])
QUILLORY_FLAG_SETTER(SetChildControlHeight, control_[1])
QUILLORY_FLAG_SETTER(SetReverseArrangement, reverse_)
#undef QUILLORY_FLAG_SETTER

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base pass runs first because CalcAlongAxis walks rectChildren_. The vertical pass goes
    // straight to CalcAlongAxis and uses the list as it stands.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis,
                                                    float& min, float& preferred,
                                                    float& flexible) const {
    // A child the group doesn't control counts at its present size, with nothing to shrink or
    // grow.
    if (!control_[axis]) {
        min = axis == 0 ? child.sizeDelta().x : child.sizeDelta().y;
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Applies to uncontrolled children too: they keep their size but get a larger slot to be
    // aligned in. It also lifts a negative flexible size to 1.
    if (forceExpand_[axis]) {
        flexible = std::max(flexible, 1.f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    float combinedPadding =
        static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True for the axis across the run: the width of a column or the height of a row.
    bool alongOtherAxis = vertical_ != (axis == 1);
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            // Across the run the largest child decides, since the children don't add up there.
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            // Each child adds a spacing and the extra one comes off after the loop: minimums 50
            // and 70 with padding 20 and spacing 10 give 160 - 10 = 150.
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !rectChildren_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // A child may report a preferred size below its minimum, so the total is raised to keep the
    // range in order.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    Vec2 rectSize = rectTransform().rect().size();
    float size = axis == 0 ? rectSize.x : rectSize.y;
    bool alongOtherAxis = vertical_ != (axis == 1);
    float alignmentOnAxis = GetAlignmentOnAxis(axis);
    int n = static_cast<int>(rectChildren_.size());
    // Reversal changes just the order of visiting; rectChildren_ itself stays as it is.
    auto childAt = [&](int i) -> RectTransform& {
        return *rectChildren_[static_cast<size_t>(reverse_ ? n - 1 - i : i)];
    };
    if (alongOtherAxis) {
        float innerSize =
            size - static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
        for (int i = 0; i < n; ++i) {
            RectTransform& child = childAt(i);
            float min, preferred, flexible;
            GetChildSizes(child, axis, min, preferred, flexible);
            // A flexible child may fill the inner size, another stops at its preferred size, and
            // neither goes below its minimum. With 180 inside and 120 preferred, the results are
            // 180 and 120; a minimum of 250 gives 250 and overflows. The inner max keeps the
            // clamp's upper bound from falling below its lower one.
            float upper = flexible > 0 ? size : preferred;
            float required = std::clamp(innerSize, min, std::max(min, upper));
            float start = GetStartOffset(axis, required);
            if (control_[axis]) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its own size and is shifted within the slot: a slot of 180, a
                // child of 100 and alignment 0.5 move it by 40.
                float own = axis == 0 ? child.sizeDelta().x : child.sizeDelta().y;
                SetChildAlongAxis(child, axis, start + (required - own) * alignmentOnAxis);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
    float flexMultiplier = 0;
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // Nobody wants the spare room, so the whole run is aligned instead. The padding is taken
        // out because the offset is asked for the content alone.
        if (GetTotalFlexibleSize(axis) == 0) {
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                           static_cast<float>(axis == 0 ? padding_.horizontal()
                                                                        : padding_.vertical()));
        } else if (GetTotalFlexibleSize(axis) > 0) {
            // Spare room per unit of flexible size: 90 left over and a total of 3 give 30 for each
            // unit.
            flexMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    float minMaxLerp = 0;
    // Where between minimum and preferred the group's size falls: 150 between 100 and 200 gives
    // 0.5. The test avoids dividing by zero when the totals match.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minMaxLerp = math::Clamp01((size - GetTotalMinSize(axis)) /
                                   (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    for (int i = 0; i < n; ++i) {
        RectTransform& child = childAt(i);
        float min, preferred, flexible;
        GetChildSizes(child, axis, min, preferred, flexible);
        // At 0.5, a child with minimum 40 and preferred 80 gets 60. Flexible room is added on top,
        // and just when there is a surplus.
        float childSize = math::Lerp(min, preferred, minMaxLerp) + flexible * flexMultiplier;
        if (control_[axis]) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float own = axis == 0 ? child.sizeDelta().x : child.sizeDelta().y;
            SetChildAlongAxis(child, axis, pos + (childSize - own) * alignmentOnAxis);
        }
        // Advances by the slot, not by the child's own size, so uncontrolled children keep the
        // spacing of their slots.
        pos += childSize + spacing_;
    }
}

} // namespace engine
