#pragma once
// The base of the 2D colliders: an outline on its GameObject (offset in the object's local
// space), a trigger flag, and the object's layer and tag for queries. Enabled colliders on
// active objects are known to Physics2D; the world outline follows the Transform.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics2d/Shape2D.h"

namespace engine {

class Collider2D : public Component {
public:
    // Triggers report overlaps; colliders that are not triggers only answer queries.
    bool isTrigger = false;

    // Where the outline sits in the object's local space.
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    // The outline in world space, recomputed when the Transform or the collider changed (on
    // UI objects every time, as the camera may have moved).
    const Shape2D& worldShape() const;
    Rect bounds() const { return worldShape().bounds(); }
    bool OverlapPoint(Vec2 point) const { return worldShape().Contains(point); }
    bool IsTouching(const Collider2D& other) const {
        return worldShape().Overlaps(other.worldShape());
    }

    // Order of registration with Physics2D, the last tie-break of sorted queries.
    uint64_t registrationSerial() const { return serial_; }

protected:
    // Lifecycle: enabled colliders are registered with Physics2D.
    Collider2D() = default;
    void OnEnable() override;
    void OnDisable() override;
    // The engine is shutting down: the world stops telling handlers about exits.
    void OnApplicationQuit() override;
    void MarkShapeDirty() { dirty_ = true; }
    // Builds the outline from the object's local-to-world map.
    virtual Shape2D BuildShape(const Affine& objectToWorld, Vec3 lossyScale) const = 0;

private:
    friend class Physics2D;
    Vec2 offset_{};
    uint64_t serial_ = 0;
    mutable Shape2D shape_;
    mutable uint64_t shapeVersion_ = 0;
    mutable bool dirty_ = true;
};

} // namespace engine
