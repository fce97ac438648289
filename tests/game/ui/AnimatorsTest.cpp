// The tween animators and the sequence generator: loops, putting things back when hidden, the
// generator's joins, waits and its refusal to run without its three animators.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/GradientImage.h"
#include "game/ui/anim/Anim_Effects.h"
#include "game/ui/anim/Anim_MoveXYZ.h"
#include "game/ui/anim/Anim_SequenceGenerator.h"
#include "tests/game/ui/ScreensFixture.h"

namespace game {
namespace {

// The cases add tween components to an inactive object, set their fields, then show it and compare
// the transform with values worked out from the target and the time passed. Hiding the object is
// the other half of the contract: a running animation stops and the starting position, angles or
// scale come back. The generator cases put several animators on one object, with their own start
// switched off, so that the generator alone drives them. The last cases check text and drawn
// colours rather than motion.
struct AnimatorsTest : uitest::EngineFixture {
    // A hidden object at (5, 7, 0), as screens build them.
    engine::GameObject* Hidden() {
        auto* go = engine::GameObject::Create("animated");
        go->transform().SetLocalPosition({5, 7, 0});
        // The object is inactive before any component is added, so nothing starts until the test
        // has filled in the fields.
        go->SetActive(false);
        return go;
    }
};

TEST_F(AnimatorsTest, AMoveLoopsUpAndDownAndGoesBackWhenHidden) {
    auto* go = Hidden();
    auto* move = go->AddComponent<Anim_MoveXYZ>();
    move->isLocalMove = true;
    move->tweenType = TweenAxisType::Type_Y;
    // The target is absolute, so y runs from 7 to 50 and not to 57. With Type_Y the other axes are
    // left alone: x stays 5 although the target holds 0 there.
    move->targetVector = {0, 50, 0};
    move->EaseType = engine::Ease::Linear;
    go->SetActive(true);
    driver.Wait(1.0);
    EXPECT_NEAR(go->transform().localPosition().y, 50, 1);
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 5);
    driver.Wait(1.0);
    EXPECT_NEAR(go->transform().localPosition().y, 7, 1) << "back and forth";
    // Half way through the next climb y is near 7 + 43 x 0.5 = 28.5, so the 7 read after hiding
    // comes from the reset and not from the loop passing its start.
    driver.Wait(0.5);
    go->SetActive(false);
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 7);
    EXPECT_FALSE(move->sequence().IsActive());
}

TEST_F(AnimatorsTest, ARotationRestoresItsStartAnglesLocalAndWorld) {
    for (bool local : {true, false}) {
        auto* parent = engine::GameObject::Create("parent");
        // With the parent turned by 30, a local angle of 10 is a world angle of 40. Confusing the
        // two spaces on the way back would leave the child at the wrong local angle.
        parent->transform().SetLocalEulerAngles({0, 0, 30});
        auto* go = Hidden();
        go->transform().SetParent(&parent->transform(), false);
        go->transform().SetLocalEulerAngles({0, 0, 10});
        auto* rotate = go->AddComponent<Anim_RotateXYZ>();
        rotate->isLocalRotate = local;
        rotate->tweenType = TweenAxisType::Type_Z;
        rotate->targetVector = {0, 0, 90};
        go->SetActive(true);
        driver.Wait(0.5);
        // The angle has to be well away from 10 before hiding, otherwise the check after it would
        // pass with nothing to restore.
        EXPECT_GT(std::abs(go->transform().localEulerAngles().z - 10), 5) << local;
        go->SetActive(false);
        EXPECT_NEAR(go->transform().localEulerAngles().z, 10, 1e-3) << local;
    }
}

TEST_F(AnimatorsTest, ScaleTogglesBackToItsStart) {
    auto* go = Hidden();
    auto* scale = go->AddComponent<Anim_ScaleXYZ>();
    // With None the animator does not start when shown, so only the ToggleScale calls move the
    // scale.
    scale->executionMethod = ExecutionMethod::None;
    scale->targetVector = {2, 2, 2};
    scale->Duration = 0.2f;
    go->SetActive(true);
    scale->ToggleScale();
    // The wait is twice the 0.2 second duration, so the tween has ended before the exact target is
    // compared.
    driver.Wait(0.4);
    EXPECT_NEAR(go->transform().localScale().x, 2, 1e-3);
    scale->ToggleScale();
    driver.Wait(0.4);
    EXPECT_NEAR(go->transform().localScale().x, 1, 1e-3);
}

TEST_F(AnimatorsTest, TheGeneratorJoinsAppendsAndWaits) {
    auto* go = Hidden();
    for (auto* anim : std::initializer_list<Anim_Base*>{go->AddComponent<Anim_MoveXYZ>(),
                                                        go->AddComponent<Anim_ScaleXYZ>(),
                                                        go->AddComponent<Anim_RotateXYZ>()}) {
        // The generator is to be the only driver. An animator that started by itself would write
        // to the same transform at the same time.
        anim->executionMethod = ExecutionMethod::None;
    }
    go->GetComponent<Anim_MoveXYZ>()->isLocalMove = true;
    auto* gen = go->AddComponent<Anim_SequenceGenerator>();
    MethodEntry move{.MethodType = MethodOptions::MoveTween,
                     .TweenType = TweenAxisType::Type_X,
                     .EaseType = engine::Ease::Linear,
                     .targetVector = {105, 0, 0},
                     .Duration = 1,
                     .isLocalMove = true};
    // Join makes this entry start together with the entry before it in the list instead of after
    // it.
    MethodEntry grow{.MethodType = MethodOptions::ScaleTween,
                     .SequenceType = SequenceOptions::Join,
                     .TweenType = TweenAxisType::Type_XYZ,
                     .EaseType = engine::Ease::Linear,
                     .targetVector = {3, 3, 3},
                     .Duration = 1};
    // An entry with nothing but a duration serves as a pause of one second.
    MethodEntry wait{.MethodType = MethodOptions::CustomTween, .Duration = 1};
    MethodEntry back = move;
    back.targetVector = {5, 0, 0};
    // The order matters, because a joined entry attaches to its predecessor. The timeline is: move
    // and grow from 0 to 1 second, the pause from 1 to 2, the way back from 2 to 3.
    gen->sequence = {move, grow, wait, back};
    go->SetActive(true);
    ASSERT_TRUE(gen->ready());
    driver.Wait(0.5);
    // The scale runs with the move: both half way in time, three quarters of the way under
    // the tweens' own out-quad ease.
    EXPECT_NEAR(go->transform().localPosition().x, 80, 3);
    // Out-quad at half time gives 1 - 0.5 x 0.5 = 0.75, so x is 5 + 100 x 0.75 = 80 and the scale
    // is 1 + 2 x 0.75 = 2.5.
    EXPECT_NEAR(go->transform().localScale().x, 2.5, 0.1);
    driver.Wait(1.0);
    // This is 1.5 seconds in, the middle of the pause.
    EXPECT_NEAR(go->transform().localPosition().x, 105, 1e-3) << "the wait holds it there";
    driver.Wait(1.0);
    // At 2.5 seconds the way back is half over in time, and the same ease gives 105 - 100 x 0.75 =
    // 30.
    EXPECT_NEAR(go->transform().localPosition().x, 30, 3);
    go->SetActive(false);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1);
}

TEST_F(AnimatorsTest, AGeneratorWithoutAllThreeAnimatorsSwitchesItselfOff) {
    auto* go = Hidden();
    go->AddComponent<Anim_MoveXYZ>()->executionMethod = ExecutionMethod::None;
    go->AddComponent<Anim_RotateXYZ>()->executionMethod = ExecutionMethod::None;
    auto* gen = go->AddComponent<Anim_SequenceGenerator>();
    // The scale animator is the one left out. The single entry needs only the move animator, yet x
    // must stay 5: the generator does not play the part it could.
    gen->sequence = {{.MethodType = MethodOptions::MoveTween, .targetVector = {50, 0, 0}}};
    go->SetActive(true);
    driver.Wait(0.5);
    EXPECT_FALSE(gen->ready());
    EXPECT_FALSE(gen->enabled());
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 5);
}

TEST_F(AnimatorsTest, TheSplashDimTurnsWhileShown) {
    auto* go = Hidden();
    auto* image = UIFactory::Rect("dim", &go->transform(), {10, 10})->AddComponent<engine::Image>();
    auto* dim = go->AddComponent<StartDim>();
    dim->dimImage = image;
    go->SetActive(true);
    driver.Wait(1);
    // One second makes a quarter turn. The component sits on the parent but turns the image it was
    // given.
    EXPECT_NEAR(image->transform().localEulerAngles().z, 90, 3);
    go->SetActive(false);
    const float stopped = image->transform().localEulerAngles().z;
    // Showing and hiding with no frame between must not leave a turn running. One still alive
    // would be about 90 degrees further after the wait, far outside the tolerance of 3.
    go->SetActive(true);
    go->SetActive(false);
    driver.Wait(1);
    EXPECT_NEAR(image->transform().localEulerAngles().z, stopped, 3);
}

TEST_F(AnimatorsTest, TheTitleSetsItsTextEachTimeItShows) {
    auto* go = Hidden();
    auto* label = go->AddComponent<engine::Text>();
    auto* title = go->AddComponent<TMP_WaveAnimation>();
    go->SetActive(true);
    EXPECT_EQ(label->text(), TMP_WaveAnimation::kTitle) << "the label is found on its object";
    // The text is changed so that the second showing has something to put back, which proves the
    // title is set on each showing and not just the first.
    title->AnimateText("other");
    EXPECT_EQ(label->text(), "other");
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(label->text(), TMP_WaveAnimation::kTitle);
    // Without a label there is nothing to set, and nothing breaks.
    auto* bare = Hidden();
    bare->AddComponent<TMP_WaveAnimation>();
    bare->SetActive(true);
    bare->SetActive(false);
}

TEST_F(AnimatorsTest, AGradientRunsFromItsLeftColourToItsRight) {
    auto* go = Hidden();
    go->AddComponent<engine::Canvas>();
    auto* rect = UIFactory::Rect("gradient", &go->transform(), {400, 100});
    auto* graphic = rect->AddComponent<GradientGraphic>();
    graphic->material = std::make_shared<GradientMaterial>();
    auto* image = rect->AddComponent<GradientImage>();
    // Both components share one material: the image writes its colours into it, and the graphic
    // reads them from it when it draws.
    image->material = graphic->material;
    image->leftColor = engine::Color(1, 0, 0, 1);
    image->rightColor = engine::Color(0, 0, 1, 1);
    go->SetActive(true);
    EXPECT_EQ(graphic->material->GetColor(GradientMaterial::kColor2).b, 1.f) << "set when shown";

    engine::DrawList out;
    graphic->PopulateDraws(out, {});
    ASSERT_GT(out.size(), 10u) << "a strip every few pixels";
    const auto& first = out.commands().front();
    const auto& last = out.commands().back();
    EXPECT_FLOAT_EQ(first.tint.r, 1);
    EXPECT_FLOAT_EQ(last.tint.b, 1);
    EXPECT_LT(first.dest.x, last.dest.x) << "left to right";
    // The widths are added up because the order of the strips alone would not reveal gaps or
    // overlaps: either would move the sum away from 400.
    float covered = 0;
    for (const auto& c : out.commands()) {
        covered += c.dest.width;
    }
    EXPECT_NEAR(covered, 400, 0.5) << "the strips cover the rect once";
}

} // namespace
} // namespace game
