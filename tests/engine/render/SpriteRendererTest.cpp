/*
 * Steps a seeded engine with one orthographic main camera and checks the draw commands that sprite
 * renderers leave in the last frame. Tests build or change objects, step by a sixtieth of a second
 * and then read the command list, whose order is the drawing order. The sorting tests hide a
 * number in the red channel of the tint and read it back from the commands. The placement test
 * compares rectangle, rotation and flip with values worked out by hand for a 720 x 1280 screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

class SpriteRendererTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the engine already exists when the camera
    // object is created. The orthographic size is half the visible height: 1280 px over 2 * 6.4 =
    // 12.8 units gives the 100 px.
    SpriteRendererTest() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        camera->SetOrthographicSize(6.4f); // 100 pixels a unit
        sprite = MakeSprite(Texture::Create(Bitmap(100, 50)), "box", 100);
    }

    // The tag travels as tag / 255 in the red channel, so it must stay within 0 to 255 and be
    // unique in its test. It also names the object "s" plus the tag, which is how a test finds it
    // again.
    SpriteRenderer* Add(std::string layer, int order, float z, int tag) {
        GameObject* go = GameObject::Create("s" + std::to_string(tag));
        go->transform().SetPosition({0, 0, z});
        auto* r = go->AddComponent<SpriteRenderer>(sprite);
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
        r->SetColor(Color(static_cast<float>(tag) / 255.f, 1, 1, 1));
        return r;
    }

    // A UI canvas with one solid image whose red channel names it.
    void AddCanvas(std::string layer, int order, int tag) {
        GameObject* root = GameObject::CreateUI("c" + std::to_string(tag));
        auto* canvas = root->AddComponent<Canvas>();
        canvas->SetSortingLayerName(std::move(layer));
        canvas->SetSortingOrder(order);
        GameObject* image = GameObject::CreateUI("Image", &root->transform());
        image->transform().rectTransform()->SetSizeDelta({10, 10});
        image->AddComponent<Image>()->SetColor(Color(static_cast<float>(tag) / 255.f, 0, 0, 1));
    }

    std::vector<int> DrawnTags() {
        engine.Step(1.0 / 60);
        std::vector<int> tags;
        for (const auto& c : RenderModule::Get().lastFrame().commands()) {
            // Rounds rather than truncates, because tag / 255 * 255 in floating point can land
            // just below the whole number.
            tags.push_back(static_cast<int>(std::lround(c.tint.r * 255)));
        }
        return tags;
    }

    // Declared before the sprite, so it is built first and destroyed after it.
    Engine engine{EngineOptions{.seed = 1}};
    Camera* camera = nullptr;
    SpritePtr sprite;
};

} // namespace

// The layer outranks the order, and the order outranks depth: tag 5 has order 100 but sits in
// "Default", so it still comes first. Canvases take part in the same sort, which puts canvas 7
// (order 0) before sprite 4 (order 1) within "UI".
TEST_F(SpriteRendererTest, SortsByLayerThenOrderThenDepthAmongCanvases) {
    Add("Item", 0, 0, 1);
    Add("Board", 5, 0, 2);
    Add("Board", 5, 3, 3); // further back at the same order: drawn first
    Add("UI", 1, 0, 4);
    Add("Default", 100, 0, 5);
    Add("Popup-1", -1, 0, 6);
    AddCanvas("UI", 0, 7);
    AddCanvas("Popup-1", 0, 8);
    EXPECT_EQ(DrawnTags(), (std::vector<int>{5, 3, 2, 1, 7, 4, 6, 8}));

    // A disabled renderer leaves the order; moving in z re-sorts.
    GameObject::Find("s1")->SetActive(false);
    // At z 9 sprite 2 is now behind sprite 3 at z 3, so the two swap. Canvas 7 likewise moves from
    // order 0 to 2 and passes sprite 4, which has order 1.
    GameObject::Find("s2")->transform().SetPosition({0, 0, 9});
    GameObject::Find("c7")->GetComponent<Canvas>()->SetSortingOrder(2);
    EXPECT_EQ(DrawnTags(), (std::vector<int>{5, 2, 3, 4, 7, 6, 8}));
}

// Under an orthographic camera a change in z leaves the sprite's screen rectangle as it was, so
// the new depth alone has to trigger the sort. At equal depth the two come out in the order they
// were created.
TEST_F(SpriteRendererTest, ASpriteOnARectResortsWhenOnlyItsDepthChanges) {
    for (int tag : {1, 2}) {
        GameObject* go = GameObject::CreateUI("r" + std::to_string(tag));
        go->transform().SetPosition({0, 0, 0});
        auto* r = go->AddComponent<SpriteRenderer>(sprite);
        r->SetColor(Color(static_cast<float>(tag) / 255.f, 1, 1, 1));
    }
    EXPECT_EQ(DrawnTags(), (std::vector<int>{1, 2}));
    // Same place on screen, further back: drawn first.
    GameObject::Find("r2")->transform().SetPosition({0, 0, 4});
    EXPECT_EQ(DrawnTags(), (std::vector<int>{2, 1}));
}

TEST_F(SpriteRendererTest, PlacesTheQuadThroughTheMainCamera) {
    SpriteRenderer* r = Add("Default", 0, 0, 1);
    // World (1, 2) is 100 px right of and 200 px above the screen's centre (360, 640).
    r->transform().SetPosition({1, 2, 0});
    // Returns a copy, so a command stays usable after the next step. With an empty list it returns
    // a default command, whose null texture is what the "nothing drawn" checks look for.
    auto frame = [&] {
        engine.Step(1.0 / 60);
        const auto& cmds = RenderModule::Get().lastFrame().commands();
        return cmds.empty() ? DrawCommand{} : cmds.front();
    };
    DrawCommand c = frame();
    EXPECT_EQ(c.texture, sprite->texture.get());
    // Screen y grows downwards, so two units up becomes 640 - 200 = 440. The centre (460, 440)
    // less half of 100 x 50 gives a top-left corner of (410, 415).
    EXPECT_EQ(c.dest, Rect(460 - 50, 640 - 200 - 25, 100, 50));
    EXPECT_EQ(c.rotation, 0);
    EXPECT_FALSE(c.flipX);

    struct Case {
        const char* what;
        Vec3 scale;
        float degrees;
        bool flipX;
        Rect dest;
        float rotation;
        bool drawnFlipX;
    };
    // The rectangle is the one before rotation, which travels separately and changes sign because
    // screen y points down: 90 in the world becomes -90. A negative x scale turns into a flip with
    // a positive width, and together with SetFlipX the two mirrorings cancel out.
    const Case cases[] = {
        {"scaled", {2, 0.5f, 1}, 0, false, Rect(460 - 100, 440 - 12.5f, 200, 25), 0, false},
        {"rotated counter-clockwise in the world",
         {1, 1, 1},
         90,
         false,
         Rect(410, 415, 100, 50),
         -90,
         false},
        {"mirrored by scale", {-1, 1, 1}, 0, false, Rect(410, 415, 100, 50), 0, true},
        {"mirrored twice", {-1, 1, 1}, 0, true, Rect(410, 415, 100, 50), 0, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        r->transform().SetLocalScale(k.scale);
        r->transform().SetLocalEulerAngles({0, 0, k.degrees});
        r->SetFlipX(k.flipX);
        c = frame();
        EXPECT_NEAR(c.dest.x, k.dest.x, 1e-3f);
        EXPECT_NEAR(c.dest.y, k.dest.y, 1e-3f);
        EXPECT_NEAR(c.dest.width, k.dest.width, 1e-3f);
        EXPECT_NEAR(c.dest.height, k.dest.height, 1e-3f);
        EXPECT_NEAR(c.rotation, k.rotation, 1e-3f);
        EXPECT_EQ(c.flipX, k.drawnFlipX);
    }

    r->transform().SetLocalScale({1, 1, 1});
    r->transform().SetLocalEulerAngles({});
    r->SetFlipX(false);
    // Three by one units become 300 x 100 px around the same centre, whatever the bitmap measures.
    r->SetSize({3, 1});
    EXPECT_EQ(frame().dest, Rect(460 - 150, 440 - 50, 300, 100)) << "a set size wins";

    r->transform().SetPosition({50, 0, 0});
    EXPECT_EQ(frame().texture, nullptr) << "off screen: nothing drawn";
    // Back in view first, so that the missing camera is the one reason left for an empty frame.
    r->transform().SetPosition({0, 0, 0});
    camera->gameObject().SetTag("Untagged");
    EXPECT_EQ(frame().texture, nullptr) << "no main camera: nothing drawn";
}
