#pragma once
// An orthographic camera: it shows orthographicSize world units above and below its position
// inside a viewport rectangle of the screen (normalised, origin bottom-left). Cameras do not
// rotate. The main camera is the first enabled camera on an object tagged "MainCamera".

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
public:
    Camera() = default;

    // Projection
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // The viewport, normalised to the screen: (0, 0, 1, 1) is the whole screen.
    const Rect& rect() const { return rect_; }
    void SetRect(Rect viewport) { rect_ = viewport; }
    // The viewport in screen pixels (origin bottom-left).
    Rect pixelRect() const;
    float aspect() const;
    // Screen pixels per world unit.
    float pixelsPerUnit() const;
    // Cameras with a higher depth draw later; the main camera is found by tag, not depth.
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    Color backgroundColor = Color::FromRgba8(0x2b, 0x2f, 0x3a);

    // Conversions. Screen points are pixels (origin bottom-left); viewport points are
    // normalised to the viewport; z is the distance along the view from the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;

    // The main camera, or nullptr when there is none.
    static Camera* main();
    // Every enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    // The enabled cameras of the running engine, an engine module.
    class Registry : public EngineModule {
    public:
        explicit Registry(Engine&) {}
        std::vector<Camera*> cameras;
    };

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float orthographicSize_ = 5;
    Rect rect_{0, 0, 1, 1};
    float depth_ = 0;
};

} // namespace engine
