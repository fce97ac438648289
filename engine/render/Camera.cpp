/*
 * Converts points between screen pixels, viewport fractions and world units, with the viewport as
 * the middle step both ways, and keeps the list of enabled cameras. Conversions read the camera's
 * rectangle and the screen size afresh, so a resize takes effect at once. Enabling appends a
 * camera to the engine's registry, disabling takes it out, and main() searches that list by tag.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace engine {

Rect Camera::pixelRect() const {
    const Screen& s = Screen::Get();
    auto w = static_cast<float>(s.width);
    auto h = static_cast<float>(s.height);
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.f;
}

float Camera::pixelsPerUnit() const {
    // The view is twice orthographicSize tall, so a 1080 pixel viewport at size 5 gives 1080 / 10
    // = 108. A size of zero or less gives 0, on which SpriteRenderer draws nothing.
    return orthographicSize_ > 0 ? pixelRect().height / (2 * orthographicSize_) : 0.f;
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    Vec3 eye = transform().position();
    float halfH = orthographicSize_;
    float halfW = orthographicSize_ * aspect();
    return {eye.x + (v.x * 2 - 1) * halfW, eye.y + (v.y * 2 - 1) * halfH, eye.z + v.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
    Vec3 eye = transform().position();
    float halfH = orthographicSize_;
    float halfW = orthographicSize_ * aspect();
    if (halfH <= 0 || halfW <= 0) {
        // A view with no extent cannot be divided by, so every point lands on its centre.
        return {0.5f, 0.5f, w.z - eye.z};
    }
    return {((w.x - eye.x) / halfW + 1) / 2, ((w.y - eye.y) / halfH + 1) / 2, w.z - eye.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f,
            s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Camera* Camera::main() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        return nullptr;
    }
    for (Camera* c : engine->Module<Registry>().cameras) {
        if (c->gameObject().CompareTag("MainCamera")) {
            return c;
        }
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return Engine::Current().Module<Registry>().cameras;
}

void Camera::OnEnable() {
    Engine::Current().Module<Registry>().cameras.push_back(this);
}

void Camera::OnDisable() {
    // Erasing keeps the remaining cameras in order, which main() relies on to find the first
    // enabled one.
    std::erase(Engine::Current().Module<Registry>().cameras, this);
}

} // namespace engine
