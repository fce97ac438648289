/*
 * Maps points and quads from an object's space to top-left screen pixels. For picks the mode: a
 * canvas object keeps a null camera and a scale of 1, a world object takes the main camera and its
 * pixels per unit. ToTopLeft and Quad then follow those two fields.
 */
#include "engine/anim/AnimProjection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"

namespace engine {

std::optional<AnimProjection> AnimProjection::For(const Transform& transform) {
    AnimProjection p;
    if (transform.rectTransform()) {
        return p;
    }
    const Camera* camera = Camera::main();
    if (!camera) {
        return std::nullopt;
    }
    p.camera_ = camera;
    p.ppu_ = camera->pixelsPerUnit();
    return p;
}

bool AnimProjection::CanvasSorting(const Transform& transform, int& layer, int& order) {
    if (!transform.rectTransform()) {
        return false;
    }
    // The walk starts at the parent, so a draw source on the object itself is not taken for its
    // canvas.
    for (const Transform* t = transform.parent(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (auto* source = dynamic_cast<const IDrawSource*>(c.get())) {
                layer = source->sortingLayer();
                order = source->sortingOrder() + 1;
                return true;
            }
        }
    }
    return false;
}

Vec2 AnimProjection::ToTopLeft(Vec3 world) const {
    Vec2 screen = camera_ ? camera_->WorldToScreenPoint(world).xy() : world.xy();
    return Screen::Get().ToTopLeft(screen);
}

DrawCommand AnimProjection::Quad(Vec3 center, Vec2 size, float degrees) const {
    Vec2 c = ToTopLeft(center);
    float w = size.x * ppu_, h = size.y * ppu_;
    DrawCommand cmd;
    // At 100 pixels per unit, a 0.2 unit square becomes 20 pixels wide, its corner 10 pixels left
    // of the centre.
    cmd.dest = Rect(c.x - w / 2, c.y - h / 2, w, h);
    cmd.rotation = degrees;
    return cmd;
}

} // namespace engine
