/*
 * Scrolls lists with simulated pointer input, frame by frame, and checks where the content comes
 * to rest. The vertical fixture builds its list once per test and counts clicks and drag events
 * through subscriptions; its tests then read the content's anchored y, which runs from 0 at the
 * top to 600 at the end, since 1000 px of content sit behind a 400 px view. The horizontal test
 * builds its own row on the plain fixture. Pointer calls are followed by a frame, so that one
 * event is handled before the next arrives.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using namespace engine::uitest;

namespace {

// A 200 x 400 vertical list at (100, 100) whose content holds 10 cells of 100 px.
struct ScrollRectTest : UiFixture {
    ScrollRect* list = nullptr;
    RectTransform* content = nullptr;
    int clicks = 0, begins = 0, ends = 0;
    SubscriptionSet subs;

    ScrollRectTest() {
        GameObject* view = MakeRect("list", nullptr, {100, 100}, {200, 400});
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        list = view->AddComponent<ScrollRect>();
        list->SetHorizontal(false);
        GameObject* c = GameObject::CreateUI("content", &view->transform());
        content = c->transform().rectTransform();
        // Stretched along the view's top edge: a size delta of 0 keeps the view's width, while y
        // is the full height. With the pivot on the top edge, anchored y equals the distance
        // scrolled.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        list->SetContent(content);
        for (int i = 0; i < 10; ++i) {
            GameObject* cell = GameObject::CreateUI("cell" + std::to_string(i), &c->transform());
            RectTransform& rt = *cell->transform().rectTransform();
            rt.SetAnchors({0, 1}, {1, 1});
            rt.SetPivot({0.5f, 1});
            rt.SetSizeDelta({0, 100});
            rt.SetAnchoredPosition({0, -100.f * i});
            cell->AddComponent<Image>();
            subs += cell->AddComponent<Button>()->onClick.Subscribe([this] { ++clicks; });
        }
        subs += list->onBeginDrag.Subscribe([this] { ++begins; });
        subs += list->onEndDrag.Subscribe([this] { ++ends; });
        Frame();
    }
    float y() const { return content->anchoredPosition().y; }
};

TEST_F(ScrollRectTest, ADragStartedOnACellScrollsAndCancelsItsClick) {
    Tap({200, 450});
    EXPECT_EQ(clicks, 1);

    input().PointerDown({200, 300});
    Frame();
    // Ten moves of 15 px: the first only starts the drag, so 9 x 15 = 135 px reach the content.
    for (int i = 1; i <= 10; ++i) {
        input().PointerMove({200, 300 + 15.f * i});
        Frame();
    }
    // The content follows the pointer from where the drag began (past the threshold).
    EXPECT_TRUE(list->isDragging());
    EXPECT_NEAR(y(), 150 - 15, 0.01f);
    input().PointerUp({200, 450});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(list->isDragging());
    // A short press with a wiggle under the threshold is still a click.
    input().PointerDown({200, 300});
    Frame();
    // 3 px across and 4 px up is a distance of 5 px, against the 15 px step that started the drag
    // above.
    input().PointerMove({203, 304});
    Frame();
    input().PointerUp({203, 304});
    Frame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScrollRectTest, InertiaCarriesOnAndStops) {
    // The pointer still moves 40 px a frame just before the release, which leaves the list with
    // speed to carry on.
    Drag({200, 200}, {200, 400}, 5);
    float released = y();
    EXPECT_GT(list->velocity().y, 0);
    Frame(30);
    float later = y();
    EXPECT_GT(later, released); // kept moving after the release
    // Ten seconds of frames. The exact comparison with zero needs the slowdown to end in a full
    // stop, not in an ever smaller speed.
    Frame(600);
    EXPECT_EQ(list->velocity(), Vec2());
    float stopped = y();
    Frame(10);
    EXPECT_FLOAT_EQ(y(), stopped);
    EXPECT_LE(stopped, 600.f + 0.5f); // never past the end for long

    // StopMovement ends inertia at once.
    Drag({200, 500}, {200, 300}, 5);
    list->StopMovement();
    float held = y();
    Frame(5);
    EXPECT_NEAR(y(), held, 0.5f);
}

TEST_F(ScrollRectTest, ElasticListSpringsBackAndClampedStaysInside) {
    // Pull the top edge down by 200 px: elastic drags give way less than the pointer moved.
    Drag({200, 450}, {200, 250}, 10);
    float pulled = y();
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200 + 15);
    Frame(120);
    EXPECT_NEAR(y(), 0, 0.5f);
    EXPECT_EQ(list->velocity(), Vec2());
    EXPECT_NEAR(list->verticalNormalizedPosition(), 1, 1e-3);

    // Switched once the list is back at 0, so the same pull now starts at the limit and must not
    // move the content.
    list->SetMovementType(ScrollRect::MovementType::Clamped);
    Drag({200, 450}, {200, 250}, 10);
    EXPECT_NEAR(y(), 0, 1e-3);

    // Normalised positions: 0 shows the bottom of the content.
    list->SetVerticalNormalizedPosition(0);
    // Read without a frame in between: the setter has to move the content at once.
    EXPECT_NEAR(y(), 600, 0.01f);
    std::vector<Vec2> seen;
    subs += list->onValueChanged.Subscribe([&](Vec2 v) { seen.push_back(v); });
    list->SetVerticalNormalizedPosition(0.5f);
    Frame();
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back().y, 0.5f, 1e-3);
}

using HorizontalScrollRectTest = UiFixture;

TEST_F(HorizontalScrollRectTest, MovesAlongItsAxisOnly) {
    GameObject* view = MakeRect("row", nullptr, {100, 100}, {200, 100});
    // The row's only graphic, so the press has something to land on.
    view->AddComponent<Image>();
    auto* row = view->AddComponent<ScrollRect>();
    row->SetVertical(false);
    // Without inertia the content rests where the release left it, so exact positions can be
    // checked.
    row->SetInertia(false);
    GameObject* c = GameObject::CreateUI("content", &view->transform());
    RectTransform& content = *c->transform().rectTransform();
    content.SetAnchors({0, 0}, {0, 1});
    content.SetPivot({0, 0.5f});
    content.SetSizeDelta({1000, 0});
    row->SetContent(&content);
    Frame();
    EXPECT_NEAR(row->horizontalNormalizedPosition(), 0, 1e-4);
    // Each step is 15 px left and 4 px up, so nine steps after the first give -135. The scroll
    // range is 1000 - 200 = 800 px, which makes the normalised position 135 / 800.
    Drag({250, 150}, {100, 190}, 10);
    // The first 15 px move starts the drag; the rest moves the content left, never up.
    EXPECT_NEAR(content.anchoredPosition().x, -135, 0.01f);
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 0);
    EXPECT_NEAR(row->horizontalNormalizedPosition(), 135.f / 800.f, 1e-4);
    row->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(content.anchoredPosition().x, -800, 0.01f);
}

} // namespace
