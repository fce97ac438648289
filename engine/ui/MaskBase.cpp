/*
 * Passes the object's world rectangle to the drawing context; without a RectTransform the clip
 * stays unchanged.
 */
#include "engine/ui/MaskBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace engine {

void MaskBase::ApplyClip(GraphicContext& ctx) const {
    if (auto* rt = transform().rectTransform()) {
        ctx.ClipTo(rt->worldRect());
    }
}

} // namespace engine
