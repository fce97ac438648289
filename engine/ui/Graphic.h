#pragma once
// The base of everything a canvas draws: a colour, whether it catches the pointer, and the
// quads it adds to its canvas's draw list each frame.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/render/DrawList.h"

namespace engine {

class Canvas;

// What a canvas hands each graphic while it collects a frame: the combined alpha of the
// canvas groups above and the clip rectangle of the masks above (top-left screen pixels).
struct GraphicContext {
    float alpha = 1;
    bool clipped = false;
    Rect clip;
    float screenHeight = 1280;
};

class Graphic : public Component {
public:
    ~Graphic() override;

    // Colour and pointer
    Color color() const { return color_; }
    virtual void SetColor(Color c);
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    RectTransform& rectTransform() const;
    // The nearest canvas above (or on) this object, or nullptr.
    Canvas* canvas() const;

    // Whether a screen point (origin bottom-left) falls on this graphic's rect.
    virtual bool Raycast(Vec2 screenPoint) const;

    // Adds this graphic's quads for the frame.
    virtual void PopulateDraws(DrawList& out, const GraphicContext& ctx) = 0;

    // Tells layouts above that this graphic's preferred size changed.
    void SetLayoutDirty();

protected:
    Graphic() = default;
    void OnEnable() override;
    void OnDisable() override;

    // Adds one quad covering `local` (in this rect's local space), mapped through the transform
    // to the screen, tinted and clipped as the context says.
    void EmitQuad(DrawList& out, const GraphicContext& ctx, const Rect& local,
                  const Texture* texture, const Rect& source, Color tint, bool flipX = false,
                  bool flipY = false) const;

    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

} // namespace engine
