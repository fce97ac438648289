#include "engine/physics2d/Collider2D.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"

namespace engine {

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    dirty_ = true;
}

const Shape2D& Collider2D::worldShape() const {
    if (transform().rectTransform()) {
        if (const Camera* camera = Camera::main()) {
            // Screen pixels to world units: the camera's map is affine for a camera that does
            // not rotate.
            Vec3 o = camera->ScreenToWorldPoint({0, 0, 0});
            Vec3 ex = camera->ScreenToWorldPoint({1, 0, 0}) - o;
            Vec3 ey = camera->ScreenToWorldPoint({0, 1, 0}) - o;
            Affine toWorld{ex.x, ex.y, ey.x, ey.y, o.x, o.y, 0};
            Vec3 s = transform().lossyScale();
            Vec3 scale{s.x * ex.xy().Length(), s.y * ey.xy().Length(), s.z};
            shape_ = BuildShape(toWorld * transform().localToWorld(), scale);
            dirty_ = true;
            return shape_;
        }
    }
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

void Collider2D::OnApplicationQuit() {
    if (auto* e = Engine::TryCurrent()) {
        if (auto* physics = e->FindModule<Physics2D>()) {
            physics->NoteQuitting();
        }
    }
}

} // namespace engine
