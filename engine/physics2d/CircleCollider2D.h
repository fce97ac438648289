#pragma once
// A circle collider: `radius` in the object's local units, scaled by the larger axis of the
// object's world scale.

#include "engine/physics2d/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    // Radius and its setter, in the object's local units.
    explicit CircleCollider2D(float radius = 0.5f) : radius_(radius) {}

    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        MarkShapeDirty();
    }

protected:
    // The circle around the offset.
    Shape2D BuildShape(const Affine& objectToWorld, Vec3 lossyScale) const override {
        return Shape2D::Circle(objectToWorld, offset(), radius_, lossyScale.xy());
    }

private:
    float radius_;
};

} // namespace engine
