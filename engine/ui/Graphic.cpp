#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

Graphic::~Graphic() = default;

void Graphic::SetColor(Color c) {
    color_ = c;
}

void Graphic::SetRaycastTarget(bool v) {
    if (v != raycastTarget_) {
        raycastTarget_ = v;
        // Canvases keep their raycast targets apart.
        GameObject::NoteHierarchyChange();
    }
}

RectTransform& Graphic::rectTransform() const {
    RectTransform* rt = transform().rectTransform();
    if (!rt) {
        throw std::logic_error("a UI graphic needs a RectTransform: create it with CreateUI");
    }
    return *rt;
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

bool Graphic::Raycast(Vec2 screenPoint) const {
    // In local space, so rotated graphics are hit on their own shape.
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint);
}

void Graphic::SetLayoutDirty() {
    if (auto* rt = transform().rectTransform()) {
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
    }
}

void Graphic::OnEnable() {
    SetLayoutDirty();
}

void Graphic::OnDisable() {
    SetLayoutDirty();
}

const Graphic::Placement& Graphic::Placed() const {
    // Kept until the transform or one above it moves: a sliced image emits nine quads.
    uint64_t v = transform().version();
    const Screen& screen = Screen::Get();
    if (v == placement_.version && screen.width == placement_.screenWidth &&
        screen.height == placement_.screenHeight) {
        return placement_;
    }
    Affine m = transform().localToWorld();
    Placement& p = placement_;
    p.version = v;
    p.screenWidth = screen.width;
    p.screenHeight = screen.height;
    p.origin = {m.tx, m.ty};
    p.sx = std::sqrt(m.a * m.a + m.b * m.b);
    p.sy = std::sqrt(m.c * m.c + m.d * m.d);
    // A mirrored axis shows as a flip.
    float det = m.a * m.d - m.b * m.c;
    if (det < 0) {
        p.sy = -p.sy;
    }
    // atan2 of (0, positive) is 0: most of the UI is not turned.
    p.angle = m.b == 0 && m.a > 0 ? 0.f : std::atan2(m.b, m.a) * math::kRad2Deg;
    return p;
}

void Graphic::EmitQuad(DrawList& out, const GraphicContext& ctx, const Rect& local,
                       const Texture* texture, const Rect& source, Color color, bool flipX,
                       bool flipY) const {
    if (local.width <= 0 || local.height <= 0) {
        return;
    }
    const Placement& placed = Placed();
    const float sx = placed.sx, sy = placed.sy, angle = placed.angle;
    const Vec2 origin = placed.origin;
    // The quad before rotation, in screen coordinates (y up).
    float x0 = origin.x + local.x * sx, x1 = origin.x + local.xMax() * sx;
    float y0 = origin.y + local.y * sy, y1 = origin.y + local.yMax() * sy;
    if (x1 < x0) {
        std::swap(x0, x1);
        flipX = !flipX;
    }
    if (y1 < y0) {
        std::swap(y0, y1);
        flipY = !flipY;
    }
    if (x1 - x0 <= 0 || y1 - y0 <= 0) {
        return; // scaled to nothing
    }
    DrawCommand cmd;
    cmd.texture = texture;
    cmd.source = source;
    cmd.dest = Rect(x0, ctx.screenHeight - y1, x1 - x0, y1 - y0);
    cmd.flipX = flipX;
    cmd.flipY = flipY;
    Color c = color;
    c.a *= ctx.alpha;
    cmd.tint = c;
    bool rotated = std::fabs(angle) > 1e-3f;
    if (rotated) {
        // Screen rotation is clockwise with y down; the transform's is counter-clockwise.
        cmd.rotation = -angle;
        cmd.pivot = {(origin.x - x0) / (x1 - x0), (y1 - origin.y) / (y1 - y0)};
    }
    if (ctx.clipped) {
        Rect clipTopLeft(ctx.clip.x, ctx.screenHeight - ctx.clip.yMax(), ctx.clip.width,
                         ctx.clip.height);
        if (!rotated) {
            if (!cmd.dest.Overlaps(clipTopLeft)) {
                return;
            }
            // Fully inside needs no clip; the back end clips the rest.
            Rect inter = cmd.dest.Intersect(clipTopLeft);
            if (inter == cmd.dest) {
                out.Add(cmd);
                return;
            }
        }
        cmd.clipped = true;
        cmd.clip = clipTopLeft;
    }
    out.Add(cmd);
}

} // namespace engine
