#include "engine/physics2d/Collider2D.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    dirty_ = true;
}

const Shape2D& Collider2D::worldShape() const {
    uint64_t v = transform().version();
    if (dirty_ || v != shapeVersion_) {
        shape_ = BuildShape(transform().localToWorld(), transform().lossyScale());
        shapeVersion_ = v;
        dirty_ = false;
    }
    return shape_;
}

void Collider2D::OnEnable() {
    Physics2D::Get().Register(this);
}

void Collider2D::OnDisable() {
    // At teardown the module may already be gone; nothing is left to tell then.
    if (auto* e = Engine::TryCurrent()) {
        if (auto* physics = e->FindModule<Physics2D>()) {
            physics->Unregister(this);
        }
    }
}

} // namespace engine
