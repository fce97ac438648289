#pragma once
// A rectangle collider: `size` in the object's local units around the offset.

#include "engine/physics2d/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    // Size and its setter, in the object's local units.
    explicit BoxCollider2D(Vec2 size = {1, 1}) : size_(size) {}

    Vec2 size() const { return size_; }
    void SetSize(Vec2 size) {
        size_ = size;
        MarkShapeDirty();
    }

protected:
    // The box around the offset.
    Shape2D BuildShape(const Affine& objectToWorld, Vec3 lossyScale) const override {
        return Shape2D::Box(objectToWorld, offset(), size_);
    }

private:
    Vec2 size_;
};

} // namespace engine
