#pragma once
// Rebuilds layouts: sizes are computed from the children up and applied from the parents
// down, widths before heights. Marking an object walks up through the layout groups above it
// and queues the top-most one for the next layout pass.

namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    // Queues the layout root above (or at) the rect for the next pass.
    static void MarkLayoutForRebuild(RectTransform& rect);
    // Lays out the rect's subtree now, whether or not it was marked.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // One full rebuild of a subtree (used by the layout pass).
    static void Rebuild(RectTransform& rect);
};

} // namespace engine
