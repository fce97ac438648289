#pragma once
// Sizes its own rect to the layout sizes of its object (the group or text on it), per axis.

#include "engine/core/Component.h"
#include "engine/ui/ILayoutController.h"

namespace engine {

class ContentSizeFitter : public Component, public ILayoutController {
public:
    // Per axis: leave the size alone, or set it to the minimum or preferred layout size
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return fit_[0]; }
    FitMode verticalFit() const { return fit_[1]; }
    void SetHorizontalFit(FitMode m);
    void SetVerticalFit(FitMode m);

    // Layout passes
    void SetLayoutHorizontal() override { HandleSelfFitting(0); }
    void SetLayoutVertical() override { HandleSelfFitting(1); }
    bool controlsSelf() const override { return true; }

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override { SetDirty(); }

private:
    void SetDirty();
    void HandleSelfFitting(int axis);

    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

} // namespace engine
