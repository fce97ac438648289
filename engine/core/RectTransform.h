#pragma once
// The rectangle of a UI object inside its parent's rectangle: anchors, pivot, size and the
// anchored position. A RectTransform without a rect parent sits in the whole screen.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform();
    ~RectTransform() override;

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    // Moves on whenever any rect's size delta changes (layout groups watch their children).
    static uint64_t sizeVersion();
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Stretches to the parent's rect with the given insets (left, bottom) and (right, top).
    void Stretch(Vec2 offsetMin = {}, Vec2 offsetMax = {});
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // The rectangle in local space, with the pivot at the origin.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // The axis-aligned bounds of the world corners; for screen-space canvases, screen pixels.
    Rect worldRect() const;

    // The parent's rectangle in the parent's local space (the screen for a root).
    Rect parentRect() const;
    // Where the pivot sits in the parent's space for the current anchors.
    Vec2 anchorReference() const;

private:
    void Changed();
    static void NotifyDimensions(GameObject& go);
    // Every rect's cache is dropped when any rect's anchors, pivot or size change.
    static void NoteGeometryChange();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};

    // rect() as last computed, valid while no rect's geometry, no parent and not the screen
    // changed: a deep layout would otherwise walk to its root for every quad it draws.
    struct RectCache {
        uint64_t geometry = 0;
        uint64_t hierarchy = 0;
        int screenWidth = 0;
        int screenHeight = 0;
        Rect rect;
    };
    mutable RectCache cache_;
};

} // namespace engine
