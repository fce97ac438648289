#pragma once
// What the two masks share: both clip their children to their rect, for drawing and for the
// pointer.

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

class MaskBase : public Component {
public:
    // Narrows the children's clip to this object's rect on the screen.
    void ApplyClip(GraphicContext& ctx) const;
    // Whether the object's own graphic still draws (it always catches the pointer).
    virtual bool showsGraphic() const { return true; }

protected:
    MaskBase() = default;
};

} // namespace engine
