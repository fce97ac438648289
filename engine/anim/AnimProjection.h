#pragma once
// Where the anim stand-ins draw: objects inside a UI canvas (with a RectTransform) are placed
// in screen pixels, world objects through the main camera. Shared by the skeleton, particle
// and video stand-ins.

#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;

class AnimProjection {
public:
    // The projection for an object, or nothing for a world object without a main camera.
    static std::optional<AnimProjection> For(const Transform& transform);

    bool ui() const { return camera_ == nullptr; }
    // Screen pixels per unit of the object's space (1 in a UI canvas).
    float pixelsPerUnit() const { return ppu_; }
    // A world point in top-left screen pixels.
    Vec2 ToTopLeft(Vec3 world) const;
    // The sorting of the nearest drawing parent (a canvas) of an object inside a UI canvas:
    // its layer and its order plus one, so the stand-in shows over that canvas. False for
    // world objects or where no parent draws.
    static bool CanvasSorting(const Transform& transform, int& layer, int& order);

    // A quad of `size` units centred on a world point, rotated clockwise on screen.
    DrawCommand Quad(Vec3 center, Vec2 size, float degrees = 0) const;

private:
    const Camera* camera_ = nullptr;
    float ppu_ = 1;
};

} // namespace engine
