/*
 * Turns a sprite and its transform into one screen quad, or none when there is nothing to show.
 * While enabled, the component is registered with RenderModule, which asks for its sort keys and
 * then calls CollectDraws. That call splits the world map into scale, angle and mirroring, and
 * places the pivot through the main camera. The world map is cached by transform version and
 * shared by sorting, bounds and drawing.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

namespace engine {

Vec2 SpriteRenderer::size() const {
    if (sizeMode_ == SpriteSizeMode::Fixed || !sprite_) {
        return size_;
    }
    // A sprite without a positive pixels per unit counts as 100, so 200 pixels become 2 units.
    float ppu = sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 100.f;
    return sprite_->size() / ppu;
}

void SpriteRenderer::SetSize(Vec2 size) {
    size_ = size;
    sizeMode_ = SpriteSizeMode::Fixed;
}

void SpriteRenderer::SetSortingLayerName(const std::string& name) {
    layerName_ = name;
    layer_ = SortingLayers::IndexOf(name);
}

const Affine& SpriteRenderer::World() const {
    uint64_t v = transform().version();
    if (v != worldVersion_) {
        world_ = transform().localToWorld();
        worldVersion_ = v;
    }
    return world_;
}

float SpriteRenderer::sortingDepth() const {
    return World().tz;
}

Rect SpriteRenderer::bounds() const {
    if (!sprite_) {
        return {};
    }
    const Affine& m = World();
    Vec2 s = size();
    // The pivot sits at the local origin: pivot (0.5, 0.5) with size (2, 1) spans (-1, -0.5) to
    // (1, 0.5). All four corners are mapped because rotation can make any of them the extreme.
    Vec2 lo = Vec2::Scale(sprite_->pivot, s) * -1.f;
    Vec2 hi = lo + s;
    Vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}};
    Vec2 mn{INFINITY, INFINITY};
    Vec2 mx{-INFINITY, -INFINITY};
    for (Vec2 c : corners) {
        Vec2 w = m.Apply(Vec3(c)).xy();
        mn = {std::min(mn.x, w.x), std::min(mn.y, w.y)};
        mx = {std::max(mx.x, w.x), std::max(mx.y, w.y)};
    }
    return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

void SpriteRenderer::CollectDraws(DrawList& out) {
    if (!sprite_ || !sprite_->texture || color_.a <= 0) {
        return;
    }
    Camera* camera = Camera::main();
    if (!camera) {
        return;
    }
    const Affine& m = World();
    // Scale and rotation out of the 2D map; a mirrored map is drawn flipped.
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float sy = std::sqrt(m.c * m.c + m.d * m.d);
    bool mirrored = m.a * m.d - m.b * m.c < 0;
    // A negative determinant means one axis is mirrored; it is treated as a horizontal flip, with
    // the angle taken from the negated x axis. Scale (-1, 1) gives 0 degrees plus a flip, and
    // scale (1, -1) gives a half turn plus a flip, which equals a vertical flip.
    float degrees = (mirrored ? std::atan2(-m.b, -m.a) : std::atan2(m.b, m.a)) * math::kRad2Deg;
    if (std::fabs(degrees) < 0.01f) {
        degrees = 0; // rounding noise must not send the quad down the rotated path
    }
    float ppu = camera->pixelsPerUnit();
    Vec2 s = size();
    float w = s.x * sx * ppu;
    float h = s.y * sy * ppu;
    if (w <= 0 || h <= 0) {
        return;
    }
    const Screen& screen = Screen::Get();
    Vec3 pivotScreen = camera->WorldToScreenPoint({m.tx, m.ty, m.tz});
    Vec2 p = screen.ToTopLeft(pivotScreen.xy());
    // Flips mirror the sprite about its pivot.
    bool flipX = flipX_ != mirrored;
    Vec2 pivot = sprite_->pivot;
    // A pivot at 0.2 moves to 0.8, so the same point of the picture stays on the transform's
    // position.
    if (flipX) {
        pivot.x = 1 - pivot.x;
    }
    if (flipY_) {
        pivot.y = 1 - pivot.y;
    }

    DrawCommand c;
    c.texture = sprite_->texture.get();
    c.source = sprite_->rect;
    // Sprite pivots count up from the bottom while the quad counts down from the top, hence 1 -
    // pivot.y. With pivot.y = 0 the quad's top is h above the pivot point.
    c.dest = Rect(p.x - pivot.x * w, p.y - (1 - pivot.y) * h, w, h);
    c.pivot = {pivot.x, 1 - pivot.y};
    c.rotation = -degrees;
    c.flipX = flipX;
    c.flipY = flipY_;
    c.tint = color_;
    // Off-screen quads cost the back end a clip test each; skip them here.
    float reach = c.rotation == 0 ? 0.f : std::max(w, h);
    // The test uses the unrotated rectangle, which a turned quad can leave, so the view grows by
    // its longer side: 200 pixels each way for a 200 by 50 quad.
    Rect view(-reach, -reach, static_cast<float>(screen.width) + 2 * reach,
              static_cast<float>(screen.height) + 2 * reach);
    if (!view.Overlaps(c.dest)) {
        return;
    }
    out.Add(c);
}

void SpriteRenderer::OnEnable() {
    // Looks the name up again, so a default name never passed to SetSortingLayerName also gets its
    // index before sorting.
    layer_ = SortingLayers::IndexOf(layerName_);
    RenderModule::Get().Register(this);
    registered_ = true;
}

void SpriteRenderer::OnDisable() {
    if (registered_) {
        RenderModule::Get().Unregister(this);
        registered_ = false;
    }
}

} // namespace engine
