#pragma once
// Clips the children to the shape of this object's graphic (its rectangle: sprites are drawn as
// quads) and may hide that graphic while it keeps clipping.

#include "engine/ui/MaskBase.h"

namespace engine {

class Mask : public MaskBase {
public:
    // Whether the mask's own graphic draws
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool v) { showMaskGraphic_ = v; }
    bool showsGraphic() const override { return showMaskGraphic_; }

private:
    bool showMaskGraphic_ = true;
};

} // namespace engine
