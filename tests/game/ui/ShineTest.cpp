// The shine: its sweep and rest, the rectangle it crosses, and its band on the image.

#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/ui/shine/LightingEffectLifetimeScope.h"
#include "game/ui/shine/LightingEffectView.h"
#include "game/ui/shine/LightingEffector.h"
#include "tests/game/ui/ScreensFixture.h"

namespace game {
namespace {

struct ShineTest : uitest::EngineFixture {
    engine::GameObject* canvas = UIFactory::Fill("canvas", nullptr);
    engine::GameObject* button = nullptr;
    LightingEffector* effector = nullptr;
    LightingEffectView* view = nullptr;
    LightingEffectLifetimeScope* scope = nullptr;

    // Pivot and anchors sit at the bottom left, so the anchored position (100, 300) is the
    // button's bottom-left corner and its top edge lies at 400. The button stays inactive while it
    // is put together, so that the angle is set and the view is present before the scope starts.
    void Build(float angle) {
        canvas->AddComponent<engine::Canvas>();
        button = UIFactory::Rect("button", &canvas->transform(), {200, 100}, {0, 0}, {0, 0});
        button->transform().rectTransform()->SetPivot({0, 0});
        button->transform().rectTransform()->SetAnchoredPosition({100, 300});
        button->AddComponent<engine::Image>();
        button->SetActive(false);
        effector = button->AddComponent<LightingEffector>();
        effector->Angle = angle;
        view = button->AddComponent<LightingEffectView>();
        scope = button->AddComponent<LightingEffectLifetimeScope>();
        button->SetActive(true);
    }
};

TEST_F(ShineTest, TheBandSweepsFromMinusOneToTwoThenRests) {
    Build(0);
    ASSERT_NE(scope->presenter(), nullptr);
    // The engine's own frames already moved it; step by hand from a fresh cycle.
    LightingEffectData data(*effector);
    // This second presenter has its own data, read from the same effector, but shares the view
    // with the scope's presenter. No engine frame runs during the manual steps, so only this one
    // advances.
    LightingEffectPresenter p(data, *view);
    EXPECT_FLOAT_EQ(p.progress(), -1);
    double t = 0;
    // The limit of 10 ends the loop if the presenter never changes state, and the check on `t`
    // then fails. From -1 to 2 is three units, about 30 steps of 0.1, and the tolerance of 0.15
    // leaves room for one step more or less.
    while (!p.waiting() && t < 10) {
        p.UpdateProcess(0.1f);
        t += 0.1;
    }
    EXPECT_NEAR(t, 3.0, 0.15) << "three units at one a second";
    while (p.waiting() && t < 10) {
        p.UpdateProcess(0.1f);
        t += 0.1;
    }
    EXPECT_NEAR(t, 5.0, 0.15) << "and two seconds of rest";
    EXPECT_FLOAT_EQ(p.progress(), -1);

    // The material carries the rectangle: bottom-left corner, counted from the top.
    driver.Frames(2);
    auto* material = view->SharedMaterial();
    ASSERT_NE(material, nullptr);
    const auto position =
        material->GetVector(LightingEffectShaderPropertiesExtension::ParentPosition);
    EXPECT_NEAR(position.x, 100, 0.5);
    EXPECT_NEAR(position.y, engine::Screen::Get().height - 300, 0.5);
    EXPECT_NEAR(material->GetVector(LightingEffectShaderPropertiesExtension::ParentRect).x, 200,
                0.5);
    EXPECT_FLOAT_EQ(
        material->GetFloat(LightingEffectShaderPropertiesExtension::UseScreenCoordinates), 1);
    ASSERT_EQ(view->bands().size(), 1u);
    EXPECT_TRUE(view->bands()[0]->gameObject().activeInHierarchy());

    // Hiding the button must stop the effect too, without a separate call to the view.
    button->SetActive(false);
    EXPECT_FALSE(view->IsPlaying());
}

TEST_F(ShineTest, ANegativeAngleMeasuresFromTheTopLeftCorner) {
    Build(-30);
    driver.Frames(2);
    // The corner's x is the same as for a flat angle, but y is now taken at the top edge: 300 plus
    // the height of 100 is 400 from the bottom, so height - 400 from the top.
    EXPECT_NEAR(effector->ParentPosition.x, 100, 0.5);
    EXPECT_NEAR(effector->ParentPosition.y, engine::Screen::Get().height - 400, 0.5);
    // Moved, the rectangle is measured again.
    button->transform().rectTransform()->SetAnchoredPosition({150, 300});
    driver.Frames(2);
    EXPECT_NEAR(effector->ParentPosition.x, 150, 0.5);
}

} // namespace
} // namespace game
