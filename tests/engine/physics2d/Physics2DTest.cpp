/*
 * Exercises overlap queries, ray casts and trigger reports through a real Engine that the tests
 * step by hand. Box attaches a TriggerLog to what it creates, and those logs write into one shared
 * list; Frame advances the engine and Take drains the list, so a comparison covers only what was
 * reported since the previous Take. Queries are asked straight after objects are placed, without a
 * frame, while enter reports are looked for only after Frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/ITriggerHandler2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// Writes "enter:<other>" and "exit:<other>" lines, prefixed by its own object's name.
class TriggerLog : public Component, public ITriggerHandler2D {
public:
    // Only a reference is kept, so the list must outlive the component that writes to it.
    explicit TriggerLog(std::vector<std::string>& out) : out_(out) {}
    void OnTriggerEnter2D(Collider2D* other) override {
        out_.push_back(gameObject().name() + " enter " + other->gameObject().name());
    }
    void OnTriggerExit2D(Collider2D* other) override {
        out_.push_back(gameObject().name() + " exit " + other->gameObject().name());
    }

private:
    std::vector<std::string>& out_;
};

struct Physics2DTest : ::testing::Test {
    // Declared first: the engine's teardown disables the colliders, whose exits land here.
    std::vector<std::string> events;
    Engine engine{EngineOptions{.seed = 1}};

    GameObject* Box(const std::string& name, Vec3 pos, Vec2 size, bool trigger = false,
                    int layer = 0) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        go->SetLayer(layer);
        // The flag is set after the collider is attached but before any Frame, so the first
        // overlap pass already sees it.
        go->AddComponent<BoxCollider2D>(size)->isTrigger = trigger;
        go->AddComponent<TriggerLog>(events);
        return go;
    }
    void Frame() { engine.Step(1.0 / 60); }
    // The vector is emptied in place rather than replaced, so the references held by the
    // TriggerLogs stay valid.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

std::vector<std::string> Names(const std::vector<Collider2D*>& hits) {
    std::vector<std::string> out;
    for (auto* c : hits) {
        out.push_back(c->gameObject().name());
    }
    return out;
}

TEST_F(Physics2DTest, PointQueriesSortNearestFirstAndHonourTheLayerMask) {
    // Expected order is ascending z: ui -9, near -1, mid 2, midLater 2, far 5. The tie at 2 falls
    // to the object created first, and "far" is created first to show that creation order alone
    // does not decide.
    Box("far", {0, 0, 5}, {2, 2});
    Box("near", {0, 0, -1}, {2, 2});
    Box("mid", {0, 0, 2}, {2, 2});
    Box("midLater", {0, 0, 2}, {2, 2});
    Box("ui", {0, 0, -9}, {2, 2}, false, 5);
    Box("elsewhere", {10, 0, -5}, {2, 2});

    using V = std::vector<std::string>;
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.5f, 0.5f})),
              (V{"ui", "near", "mid", "midLater", "far"}));
    // Clears bit 5 and keeps the others, which drops "ui" alone. The 2 in the next call caps the
    // number of hits after sorting: midLater has the same z as mid and is still cut.
    int noUi = ~(1 << 5);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.5f, 0.5f}, noUi, 2)), (V{"near", "mid"}));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 5)->gameObject().name(), "ui");
    EXPECT_EQ(Physics2D::OverlapPoint({3, 3}), nullptr);

    // A zero-length ray is the touch hit test: the same hits, at distance 0.
    auto touch = Physics2D::RaycastAll({0.5f, 0.5f}, {0, 0}, 0, noUi);
    // The four are near, mid, midLater and far; stopping here on a mismatch keeps touch[0] from
    // being read out of an empty result.
    ASSERT_EQ(touch.size(), 4u);
    EXPECT_EQ(touch[0].collider->gameObject().name(), "near");
    EXPECT_EQ(touch[0].distance, 0);
    EXPECT_FALSE(Physics2D::Raycast({3, 3}, {}, 0));
}

TEST_F(Physics2DTest, ShapesFollowTheTransform) {
    auto* parent = GameObject::Create("parent");
    parent->transform().SetPosition({4, 0, 0});
    parent->transform().SetLocalScale({2, 1, 1});
    auto* child = GameObject::Create("child", &parent->transform());
    // In local space the box spans x 0 to 1. The parent's scale doubles that and its position adds
    // 4, giving 4 to 6 in the world, hence hits at 4.1 and 5.9 and misses at 3.9 and 6.1.
    child->AddComponent<BoxCollider2D>(Vec2{1, 1})->SetOffset({0.5f, 0});
    auto* round = GameObject::Create("round");
    round->transform().SetPosition({0, 5, 0});
    // The y scale stretches the reach to 0.5 * 3 = 1.5, so the top lies at 6.5, between the two
    // probes at 6.4 and 6.6.
    round->transform().SetLocalScale({1, 3, 1});
    round->AddComponent<CircleCollider2D>(0.5f);
    auto* turned = GameObject::Create("turned");
    turned->transform().SetPosition({0, -5, 0});
    // Turned by 45 degrees, the square reaches √2, about 1.41, straight up, so 1.35 above its
    // centre hits. The point (0.9, 0.9) from the centre would be inside the unturned square but
    // now lies beyond the slanted edge, as 0.9 + 0.9 exceeds 1.41.
    turned->transform().SetLocalEulerAngles({0, 0, 45});
    turned->AddComponent<BoxCollider2D>(Vec2{2, 2});

    struct Case {
        Vec2 point;
        const char* hit; // nullptr: nothing
    } cases[] = {
        {{4.1f, 0}, "child"},        {{5.9f, 0}, "child"},     {{6.1f, 0}, nullptr},
        {{3.9f, 0}, nullptr},        {{0, 6.4f}, "round"},     {{0, 6.6f}, nullptr},
        {{0, -5 + 1.35f}, "turned"}, {{0.9f, -4.1f}, nullptr},
    };
    for (const auto& c : cases) {
        Collider2D* hit = Physics2D::OverlapPoint(c.point);
        // "-" stands for no hit on both sides, so a null collider is compared without being
        // dereferenced.
        EXPECT_EQ(hit ? hit->gameObject().name() : "-", c.hit ? c.hit : "-")
            << c.point.x << "," << c.point.y;
    }
}

TEST_F(Physics2DTest, RaysHitTheNearestCrossingWithItsNormal) {
    Box("a", {0, 0, 0}, {1, 1});
    Box("b", {3, 0, 0}, {1, 1});
    auto* ball = GameObject::Create("ball");
    ball->transform().SetPosition({0, 4, 0});
    ball->AddComponent<CircleCollider2D>(1.f);

    // Both boxes lie on this ray; the nearer one's left face is at -0.5, which is 4.5 from the
    // start.
    RaycastHit2D hit = Physics2D::Raycast({-5, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "a");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-4f);

    // The direction has length 2, yet the distance to b's face at 2.5 must still be 7.5: distances
    // are in world units, not multiples of the direction.
    auto all = Physics2D::RaycastAll({-5, 0}, {2, 0}, 100);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].collider->gameObject().name(), "b");
    EXPECT_NEAR(all[1].distance, 7.5f, 1e-4f);

    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 4)) << "too short";
    RaycastHit2D down = Physics2D::Raycast({0, 10}, {0, -1});
    ASSERT_TRUE(down);
    EXPECT_EQ(down.collider->gameObject().name(), "ball");
    EXPECT_NEAR(down.distance, 5, 1e-4f);
    EXPECT_NEAR(down.normal.y, 1, 1e-4f);
    // The distance is spelled out only to reach the mask argument behind it; a mask of layer 3
    // alone filters out the ball.
    EXPECT_EQ(Physics2D::Raycast({0, 10}, {0, -1}, Physics2D::kInfinity, 1 << 3).collider, nullptr);

    // With 2.2 as the full width the box spans 0.4 to 2.6 and overlaps each neighbour by just 0.1.
    EXPECT_EQ(Names(Physics2D::OverlapBoxAll({1.5f, 0}, {2.2f, 0.2f})),
              (std::vector<std::string>{"a", "b"}));
    // The ball's lowest point is y 3, which a circle reaching 3.1 touches. The next circle spans
    // 1.0 to 1.4, in the gap between box a and the ball.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 2.9f}, 0.2f)->gameObject().name(), "ball");
    EXPECT_EQ(Physics2D::OverlapCircle({0, 1.2f}, 0.2f), nullptr);
}

TEST_F(Physics2DTest, MovingAnObjectAcrossATriggerEntersAndExitsOnce) {
    Box("cell", {0, 0, 0}, {1, 1}, true);
    auto* item = Box("item", {-3, 0, 0}, {0.9f, 0.9f});
    std::vector<std::string> all;
    // The shapes overlap while |x| is below 0.5 + 0.45 = 0.95. Steps of 0.2 go from -1.0 to -0.8
    // at i = 11 and from 0.8 to 1.0 at i = 20, so the frames between must add nothing.
    for (int i = 0; i <= 30; ++i) {
        item->transform().SetPosition({-3 + 0.2f * static_cast<float>(i), 0, 0});
        Frame();
        auto got = Take();
        all.insert(all.end(), got.begin(), got.end());
    }
    EXPECT_EQ(all, (std::vector<std::string>{"cell enter item", "item enter cell", "cell exit item",
                                             "item exit cell"}));
}

TEST_F(Physics2DTest, DisablingReportsExitsAndReEnablingReportsEnters) {
    Box("cell", {0, 0, 0}, {1, 1}, true);
    auto* item = Box("item", {0, 0, 0}, {0.9f, 0.9f});
    Frame();
    EXPECT_EQ(Take().size(), 2u);

    // No Frame runs before the check: the exits have to be raised inside SetActive, and the frame
    // after it must not repeat them.
    item->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"cell exit item", "item exit cell"})) << "at once";
    Frame();
    EXPECT_TRUE(Take().empty());
    item->SetActive(true);
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"cell enter item", "item enter cell"}));

    item->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(Take().size(), 2u);
    item->GetComponent<BoxCollider2D>()->SetEnabled(true);
    Frame();
    EXPECT_EQ(Take().size(), 2u);

    // Only the cell's log writes here, and it can still read the destroyed object's name during
    // the callback.
    GameObject::Destroy(item);
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"cell exit item"})) << "the survivor hears of it";
    Frame();
    EXPECT_TRUE(Take().empty());
}

TEST(Physics2DTeardownTest, ShuttingDownRaisesNoExits) {
    // Lives outside the inner scope so that it can be inspected after the engine is gone.
    auto log = std::make_unique<std::vector<std::string>>();
    {
        Engine engine{EngineOptions{.seed = 1}};
        for (const char* name : {"cell", "item"}) {
            auto* go = GameObject::Create(name);
            go->AddComponent<BoxCollider2D>(Vec2{1, 1})->isTrigger = true;
            go->AddComponent<TriggerLog>(*log);
        }
        engine.Step(1.0 / 60);
        EXPECT_EQ(log->size(), 2u);
        // Drops the two enters, so whatever is found later can only come from the teardown.
        log->clear();
    }
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log->empty()) << log->front();
}

TEST_F(Physics2DTest, IgnoredLayerPairsRaiseNoTriggers) {
    Box("cell", {0, 0, 0}, {1, 1}, true, 8);
    Box("item", {0, 0, 0}, {1, 1}, false, 9);
    Box("solidA", {5, 0, 0}, {1, 1});
    Box("solidB", {5, 0, 0}, {1, 1});
    // Set as (9, 8) and read back as (8, 9): the order of the pair must not matter.
    Physics2D::IgnoreLayerCollision(9, 8);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
    Frame();
    EXPECT_TRUE(Take().empty()) << "ignored pair, and two non-triggers never report";
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}, 1 << 9), nullptr) << "queries still see them";

    // Neither object moves from here on; lifting the ban alone must bring the enters, and
    // restoring it must bring the exits.
    Physics2D::IgnoreLayerCollision(8, 9, false);
    Frame();
    EXPECT_EQ(Take().size(), 2u);
    Physics2D::IgnoreLayerCollision(8, 9, true);
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"cell exit item", "item exit cell"}));
}

TEST_F(Physics2DTest, UiCollidersMeetWorldObjectsThroughTheMainCamera) {
    auto* cam = GameObject::Create("cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>(); // 10 units tall over 1280 pixels, centred on (0, 0)
    auto* icon = GameObject::CreateUI("icon");
    // 1280 pixels over 10 units is 128 pixels per unit, so the icon sits at x 1 and its 64 pixels
    // are half a unit wide. It spans 0.75 to 1.25, which puts 1.2 inside and 1.3 outside.
    icon->transform().SetPosition({360 + 128, 640, 0}); // one unit right of the centre
    icon->AddComponent<BoxCollider2D>(Vec2{64, 64})->isTrigger = true;
    icon->AddComponent<TriggerLog>(events);
    auto* item = Box("item", {3, 0, 0}, {0.2f, 0.2f});

    EXPECT_EQ(Physics2D::OverlapPoint({1.2f, 0}), icon->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({1.3f, 0}), nullptr);
    Frame();
    EXPECT_TRUE(Take().empty());
    item->transform().SetPosition({1, 0, 0});
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"icon enter item", "item enter icon"}));
}

} // namespace
