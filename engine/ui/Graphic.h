#pragma once
// The base of everything a canvas draws: a colour, whether it catches the pointer, and the
// quads it adds to its canvas's draw list each frame.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

namespace engine {

class Canvas;

// What a canvas hands each graphic while it collects a frame: what the canvas groups above
// allow and the clip rectangle of the masks above.
struct GraphicContext {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip; // screen coordinates, origin bottom-left
    float screenHeight = 1280;

    // Narrows the clip to a rectangle (screen coordinates, origin bottom-left).
    void ClipTo(const Rect& r) {
        clip = clipped ? clip.Intersect(r) : r;
        clipped = true;
    }
};

class Graphic : public Component {
public:
    ~Graphic() override;

    // Colour and pointer
    Color color() const { return color_; }
    virtual void SetColor(Color c);
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { SetColor(color_.WithAlpha(a)); }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v);
    // A tint on top of the colour, set by buttons for their pressed and disabled looks.
    Color tintColor() const { return tint_; }
    void SetTintColor(Color c) { tint_ = c; }
    // The colour drawn: colour times tint.
    Color drawColor() const { return color_ * tint_; }

    RectTransform& rectTransform() const;
    // The nearest canvas above (or on) this object, or nullptr.
    Canvas* canvas() const;

    // Whether a screen point (origin bottom-left) falls on this graphic's rect.
    virtual bool Raycast(Vec2 screenPoint) const;

    // Adds this graphic's quads for the frame.
    virtual void PopulateDraws(DrawList& out, const GraphicContext& ctx) = 0;

    // Tells the layouts above that this graphic's preferred size changed.
    void SetLayoutDirty();

protected:
    Graphic() = default;
    void OnEnable() override;
    void OnDisable() override;

    // Adds one quad covering `local` (in this rect's local space), mapped through the transform
    // to the screen, with the colour times the context's alpha, clipped as the context says.
    void EmitQuad(DrawList& out, const GraphicContext& ctx, const Rect& local,
                  const Texture* texture, const Rect& source, Color color, bool flipX = false,
                  bool flipY = false) const;

    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;

private:
    // What the last quad took from the world transform, and the transform version and screen
    // it is for.
    struct Placement {
        uint64_t version = 0;
        int screenWidth = 0;
        int screenHeight = 0;
        Vec2 origin;
        float sx = 1, sy = 1; // sy is negative for a mirrored map
        float angle = 0;      // degrees, counter-clockwise
    };
    const Placement& Placed() const;

    mutable Placement placement_;
};

} // namespace engine
