// A button's pressed look: the scale it rests at is taken at the first press, and a switched-off
// press look keeps the button at scale 1.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/EventHandlers.h"
#include "game/ui/ButtonPress.h"
#include "tests/game/ui/ScreensFixture.h"

namespace game_test {
namespace {

struct ButtonPressTest : game::uitest::EngineFixture {
    engine::GameObject* button = game::UIFactory::Rect("button", nullptr, {100, 60});
    game::ButtonPress* press = button->AddComponent<game::ButtonPress>();
    engine::PointerEventData event;
    float Scale() const { return button->transform().localScale().x; }
};

TEST_F(ButtonPressTest, ShrinksFromItsRestingScaleAndSpringsBack) {
    button->transform().SetLocalScale({2, 2, 1});
    press->OnPointerDown(event);
    EXPECT_FLOAT_EQ(Scale(), 1.9f);
    press->OnPointerUp(event);
    driver.Wait(0.2);
    EXPECT_FLOAT_EQ(Scale(), 2.f);
    press->OnPointerDown(event);
    EXPECT_FLOAT_EQ(Scale(), 1.9f) << "the resting scale is the first one taken";
}

TEST_F(ButtonPressTest, SwitchedOffItSnapsToScaleOneOnDownAndUp) {
    press->enabled = false;
    button->transform().SetLocalScale({2, 2, 1});
    press->OnPointerDown(event);
    EXPECT_FLOAT_EQ(Scale(), 1.f);
    button->transform().SetLocalScale({2, 2, 1});
    press->OnPointerUp(event);
    EXPECT_FLOAT_EQ(Scale(), 1.f);
}

} // namespace
} // namespace game_test
