/*
 * Checks the camera's conversions between world, viewport and screen space, and how Camera::main
 * and allCameras follow cameras being disabled, deactivated and destroyed. Each test builds its
 * own Engine before any camera, since the cameras live on that engine's objects. The conversion
 * test reuses one camera, resetting its viewport, size and position for each case.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

Camera* MakeCamera(const char* tag = "MainCamera") {
    GameObject* go = GameObject::Create("Camera");
    go->SetTag(tag);
    return go->AddComponent<Camera>();
}

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST(Camera, ConversionsRoundTripAndHitKnownPoints) {
    struct Case {
        Rect viewport;
        float size;
        Vec3 position;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, 6.4f, {0, 0, -10}},
        {{0, 0, 1, 1}, 5, {3, -2, -10}},
        {{0.25f, 0.5f, 0.5f, 0.5f}, 2, {1, 1, 0}},
        {{0.1f, 0, 0.8f, 0.3f}, 10, {-4, 7, -1}},
    };
    Engine engine{EngineOptions{.seed = 1}};
    Camera* cam = MakeCamera();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " viewport x " << c.viewport.x);
        cam->SetRect(c.viewport);
        cam->SetOrthographicSize(c.size);
        cam->transform().SetPosition(c.position);
        Rect px = cam->pixelRect();
        // The engine is given no screen size, so these checks rest on its default of 720 by 1280.
        EXPECT_FLOAT_EQ(px.width, c.viewport.width * 720);
        EXPECT_FLOAT_EQ(px.height, c.viewport.height * 1280);

        // The viewport's centre is the camera; its corners are size * aspect and size away.
        ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 10}),
                   {c.position.x, c.position.y, c.position.z + 10});
        // In the first case the aspect is 720 / 1280 = 0.5625, so the corner lies 6.4 * 0.5625 =
        // 3.6 across and 6.4 up from the camera. The pixelsPerUnit check then gives 1280 / 12.8 =
        // 100.
        ExpectNear(cam->ViewportToWorldPoint({1, 1, 0}),
                   {c.position.x + c.size * cam->aspect(), c.position.y + c.size, c.position.z});
        ExpectNear(cam->ScreenToWorldPoint({px.x, px.y, 0}),
                   {c.position.x - c.size * cam->aspect(), c.position.y - c.size, c.position.z});
        EXPECT_NEAR(cam->pixelsPerUnit(), px.height / (2 * c.size), 1e-3f);

        // Some points lie outside the smaller viewports: the third case begins at pixel (180,
        // 640), so (0, 0) must be extrapolated, not clamped. Depth has to survive the round trip
        // too.
        for (Vec3 screen :
             {Vec3{0, 0, 0}, Vec3{360, 640, 5}, Vec3{719, 1279, -3}, Vec3{100.5f, 900.25f, 1}}) {
            ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(screen)), screen);
            Vec3 viewport = cam->ScreenToViewportPoint(screen);
            ExpectNear(cam->WorldToViewportPoint(cam->ViewportToWorldPoint(viewport)), viewport);
            ExpectNear(cam->ViewportToScreenPoint(viewport), screen);
        }
    }
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMain) {
    Engine engine{EngineOptions{.seed = 1}};
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera("Untagged");
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is not the main one";
    Camera* first = MakeCamera();
    Camera* second = MakeCamera();
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // One is disabled and one is on an inactive object, so only the untagged camera remains; the
    // list ignores tags.
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    EXPECT_EQ(Camera::allCameras().front(), other);
    // The check comes after a step, which gives the destruction a frame to take effect.
    GameObject::Destroy(&other->gameObject());
    engine.Step(1.0 / 60);
    EXPECT_TRUE(Camera::allCameras().empty()) << "a destroyed camera must leave the list";
}
