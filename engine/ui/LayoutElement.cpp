/*
 * Stores an object's layout overrides and queues a layout rebuild when one of them changes.
 * Setters compare before storing, so assigning the same value repeatedly costs no rebuild.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

void LayoutElement::SetDirty() {
    // Without a rect transform the object takes no part in layout, so there is nothing to queue.
    if (auto* rt = transform().rectTransform()) {
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
    }
}

// Generates the six size setters from one body. Negative values are stored as given, which is how
// an override is withdrawn again.
#define QUILLORY_LAYOUT_SETTER(Name, field)                                                        \
    void LayoutElement::Name(float v) {                                                            \
        if (field != v) {                                                                          \
            field = v;                                                                             \
            SetDirty();                                                                            \
        }                                                                                          \
    }
QUILLORY_LAYOUT_SETTER(SetMinWidth, minWidth_)
QUILLORY_LAYOUT_SETTER(SetMinHeight, minHeight_)
QUILLORY_LAYOUT_SETTER(SetPreferredWidth, preferredWidth_)
QUILLORY_LAYOUT_SETTER(SetPreferredHeight, preferredHeight_)
QUILLORY_LAYOUT_SETTER(SetFlexibleWidth, flexibleWidth_)
QUILLORY_LAYOUT_SETTER(SetFlexibleHeight, flexibleHeight_)
#undef QUILLORY_LAYOUT_SETTER

void LayoutElement::SetIgnoreLayout(bool v) {
    if (ignoreLayout_ != v) {
        ignoreLayout_ = v;
        // The mark climbs to the group above, which then collects its children again with or
        // without this object.
        SetDirty();
    }
}

void LayoutElement::SetLayoutPriority(int p) {
    if (layoutPriority_ != p) {
        layoutPriority_ = p;
        SetDirty();
    }
}

} // namespace engine
