/*
 * Checks how tests drive a running engine: objects are looked up by path, world bounds become
 * screen rectangles, frames run until a condition or a time is reached, and game state is dumped
 * as JSON. The fixture holds a seeded engine and a driver built on it, while GameObject::Create,
 * ObjectPath and PlayerView take no engine argument and work on what the test has just set up.
 * Frame counts are asserted exactly, so a change in how many frames a driver call spends shows up
 * here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/json/StateReport.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/ObjectPath.h"
#include "engine/testing/PlayerView.h"
#include "engine/testing/TestDriver.h"

using namespace engine;
using engine::testing::ObjectPath;
using engine::testing::PlayerView;
using engine::testing::TestDriver;

namespace {

struct DriverTest : ::testing::Test {
    // The engine must stay declared above the driver: members are built in declaration order, and
    // the driver is constructed from the engine.
    Engine engine{EngineOptions{.seed = 1}};
    TestDriver driver{engine};
};

TEST_F(DriverTest, PathsFindObjectsByRootPathOrByNameAnywhere) {
    // Active scene: A/hidden(inactive)/item, A/list/item, A/list/inner/leaf, A/gone(inactive).
    GameObject* a = GameObject::Create("A");
    GameObject* hidden = GameObject::Create("hidden", &a->transform());
    GameObject* hiddenItem = GameObject::Create("item", &hidden->transform());
    hidden->SetActive(false);
    GameObject* list = GameObject::Create("list", &a->transform());
    GameObject* listItem = GameObject::Create("item", &list->transform());
    GameObject* inner = GameObject::Create("inner", &list->transform());
    GameObject* leaf = GameObject::Create("leaf", &inner->transform());
    GameObject* gone = GameObject::Create("gone", &a->transform());
    gone->SetActive(false);
    // Kept across loads: K/item and a second root named A.
    GameObject* keeper = GameObject::Create("K");
    GameObject* keptItem = GameObject::Create("item", &keeper->transform());
    GameObject::DontDestroyOnLoad(keeper);
    GameObject* keptA = GameObject::Create("A");
    GameObject* keptOnly = GameObject::Create("onlyKept", &keptA->transform());
    GameObject::DontDestroyOnLoad(keptA);

    struct Case {
        const char* path;
        GameObject* found;
    };
    // The name "item" exists three times: below the inactive hidden, below list and below the kept
    // K. Expecting listItem for "//item" pins that hidden's branch is passed over and that the
    // active scene comes before the kept objects.
    for (Case c : {
             Case{"A", a},
             Case{"A/hidden/item", hiddenItem}, // a root path reaches inactive objects
             Case{"A/list/inner/leaf", leaf},
             Case{"K/item", keptItem},
             Case{"A/onlyKept", keptOnly}, // the active scene's A lacks it; the kept A has it
             Case{"//item", listItem},     // first active one, depth first
             Case{"//leaf", leaf},
             Case{"//inner/leaf", leaf},
             Case{"//gone", gone}, // no active one: the inactive one, so it can be checked
             Case{"//K/item", keptItem},
             Case{"A/nothing", nullptr},
             Case{"list/item", nullptr}, // not a root
             Case{"//nothing", nullptr},
             Case{"//list/nothing", nullptr},
             Case{"", nullptr},
         }) {
        EXPECT_EQ(ObjectPath::Find(c.path), c.found) << c.path;
    }
    EXPECT_TRUE(driver.IsActive("//item"));
    EXPECT_FALSE(driver.IsActive("//gone"));
    EXPECT_FALSE(driver.PointOf("//gone")) << "an inactive object cannot be tapped";
}

TEST_F(DriverTest, WorldObjectsAreSeenThroughTheMainCamera) {
    // 6.4 units above and below the centre: 100 pixels a unit, the origin at the screen centre.
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0, 0, -10});
    eye->AddComponent<Camera>()->SetOrthographicSize(6.4f);

    GameObject* item = GameObject::Create("item");
    item->transform().SetPosition({1, 2, 0});
    item->AddComponent<SpriteRenderer>(MakeSprite(Texture::Create(Bitmap(100, 100))));
    GameObject* cell = GameObject::Create("cell");
    cell->transform().SetPosition({-1, -2, 0});
    cell->AddComponent<BoxCollider2D>(Vec2{2, 1});
    GameObject* marker = GameObject::Create("marker");
    marker->transform().SetPosition({0.5f, 0, 0});
    marker->AddComponent<SpriteRenderer>(); // nothing to draw: no drawn bounds

    // An empty optional yields false before any field is read, so a missing rectangle fails the
    // expectation instead of being dereferenced.
    auto near = [](std::optional<Rect> got, Rect want) {
        return got && std::abs(got->x - want.x) < 0.01f && std::abs(got->y - want.y) < 0.01f &&
               std::abs(got->width - want.width) < 0.01f &&
               std::abs(got->height - want.height) < 0.01f;
    };
    // The origin sits at pixel (360, 640), so the item at (1, 2) is tapped at 360 + 100 = 460 and
    // 640 + 200 = 840, with y counting upwards.
    std::optional<Vec2> tap = driver.PointOf("item");
    ASSERT_TRUE(tap);
    EXPECT_TRUE(near(Rect{tap->x, tap->y, 0, 0}, {460, 840, 0, 0}));
    // The 100 by 100 texture covers one unit, so its rectangle starts 50 pixels left of and below
    // the centre (460, 840).
    EXPECT_TRUE(near(driver.ScreenRect("item"), {410, 790, 100, 100}));
    // Without a sprite the collider gives the bounds: 2 by 1 units around pixel (260, 440) start
    // at (160, 390).
    EXPECT_TRUE(near(driver.ScreenRect("cell"), {160, 390, 200, 100}));
    // With no bounds to project, the result is an empty rectangle at the object's own position,
    // 360 + 50 = 410.
    EXPECT_TRUE(near(driver.ScreenRect("marker"), {410, 640, 0, 0}));
    // Measured from the top of the 1280 pixel high screen, the same cell starts at 1280 - 390 -
    // 100 = 790.
    EXPECT_TRUE(near(PlayerView::ScreenRectTopLeft(*cell), {160, 790, 200, 100}));
}

TEST_F(DriverTest, RunUntilTellsWhetherTheConditionHeld) {
    auto atFrame = [this](int64_t n) {
        return [this, n] { return engine.time().frameCount >= n; };
    };
    EXPECT_TRUE(driver.RunUntil(atFrame(5), 10));
    EXPECT_EQ(engine.time().frameCount, 5) << "stops as soon as it holds";
    // The condition cannot hold within the budget, so the full ten frames are spent: 5 + 10 = 15.
    EXPECT_FALSE(driver.RunUntil(atFrame(100), 10));
    EXPECT_EQ(engine.time().frameCount, 15);
    EXPECT_TRUE(driver.RunUntil(atFrame(15), 0)) << "already true costs no frame";
    EXPECT_EQ(engine.time().frameCount, 15);
}

TEST_F(DriverTest, TheAppsStepFunctionRunsTheFrames) {
    int drawn = 0;
    // A driver given a step function leaves the stepping to it, so the lambda has to call
    // engine.Step itself. Equal values of drawn and frameCount at the end show that no frame
    // bypassed it.
    TestDriver appDriver(engine, [&](double seconds) {
        EXPECT_DOUBLE_EQ(seconds, 1.0 / 60.0);
        engine.Step(seconds);
        ++drawn;
    });
    appDriver.Tap(Vec2{10, 10});
    // A tenth of a second at 60 frames a second is 6 frames; the tap before it accounts for the
    // other 2 of the 8.
    EXPECT_EQ(appDriver.Wait(0.1), 6);
    EXPECT_EQ(drawn, 8);
    EXPECT_EQ(engine.time().frameCount, 8);
}

TEST_F(DriverTest, TheDumpCarriesTheGamesStateSectionsWhileTheirOwnersLive) {
    int gold = 5;
    Subscription wallet = StateReport::Add("wallet", [&] {
        return nlohmann::ordered_json{{"gold", gold}};
    });
    Subscription broken = StateReport::Add(
        "broken", []() -> nlohmann::ordered_json { throw std::runtime_error("no board yet"); });
    // Changed after registration on purpose: reading 7 below proves that the section's function
    // runs at dump time and not when it is added.
    gold = 7;
    nlohmann::ordered_json state = PlayerView::Dump()["state"];
    EXPECT_EQ(state["wallet"]["gold"], 7);
    EXPECT_TRUE(state["broken"].is_null()) << "a failing section is reported as null";

    wallet.Reset();
    broken.Reset();
    EXPECT_TRUE(PlayerView::Dump()["state"].empty());
}

} // namespace
