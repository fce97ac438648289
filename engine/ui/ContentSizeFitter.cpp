/*
 * Keeps a rect at the minimum or preferred layout size of its own object, with each axis set
 * separately: a changed mode marks the object for rebuild, and the layout passes then apply the
 * size through HandleSelfFitting.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    if (m != fit_[0]) {
        fit_[0] = m;
        SetDirty();
    }
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
    if (m != fit_[1]) {
        fit_[1] = m;
        SetDirty();
    }
}

void ContentSizeFitter::SetDirty() {
    if (!isActiveAndEnabled()) {
        return;
    }
    if (auto* rt = transform().rectTransform()) {
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
    }
}

void ContentSizeFitter::HandleSelfFitting(int axis) {
    RectTransform* rt = transform().rectTransform();
    // An unconstrained axis keeps whatever size it has. Axis 0 is horizontal and 1 vertical, in
    // fit_ as in the size queries below.
    if (!rt || fit_[axis] == FitMode::Unconstrained) {
        return;
    }
    float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

} // namespace engine
