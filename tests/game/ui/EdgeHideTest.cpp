// The street's edge hide: the player's hide and show, the scroll hide with its delayed show,
// and the zoom's hide, each over four plain edges.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/RectTransform.h"
#include "game/data/GameEvents.h"
#include "game/ui/Hide.h"
#include "tests/game/ui/ScreensFixture.h"

namespace game_test {
namespace {

using game::Hide;

// Hide slides four edges out and back, and the cases compare their positions with the laid-out
// ones plus the offsets that Hide defines. There are three ways in, the player's tap, the scroll
// and the zoom, and the cases also check how one holds off another. The constructor wires the
// edges and calls Remember before any slide. Two cases add a second Hide without that call, to see
// what a reset does when no slide has happened.
struct EdgeHide : game::uitest::EngineFixture {
    Hide* hide = nullptr;
    engine::GameObject* edges[4] = {};
    engine::GameObject* group[2] = {};
    std::vector<bool> shown;
    // The callback writes to shown, which is declared first and is therefore destroyed after this
    // subscription.
    engine::Subscription heard =
        game::GameEvents::OnHideOutGame().Subscribe([this](bool on) { shown.push_back(on); });

    EdgeHide() {
        auto* root = game::UIFactory::Fill("street", nullptr);
        const char* names[] = {"top", "left", "right", "bottom"};
        for (int i = 0; i < 4; ++i) {
            // The edges stand at x 0, 10, 20 and 30, so a mix-up between two of them shows in the
            // numbers.
            edges[i] = game::UIFactory::Rect(names[i], &root->transform(), {100, 100},
                                             {10.f * static_cast<float>(i), 20});
        }
        group[0] = game::UIFactory::Rect("btnHide", &root->transform(), {80, 80});
        group[1] = game::UIFactory::Rect("extra", &root->transform(), {80, 80});
        // The component sits on the button, which is also in its own hide group. A tap must leave
        // the button active so that it can be tapped again, while a scroll switches it off too.
        hide = group[0]->AddComponent<Hide>();
        hide->top = edges[0];
        hide->left = edges[1];
        hide->right = edges[2];
        hide->bottom = edges[3];
        hide->hideGroup = {group[0], group[1]};
        hide->Remember();
    }
    engine::Vec2 At(int edge) {
        return edges[edge]->transform().rectTransform()->anchoredPosition();
    }
    void Seconds(double s) { driver.Wait(s); }
};

TEST_F(EdgeHide, TwoTapsSlideTheEdgesOutAndBackAndSayWhichTheyAre) {
    hide->OnClick();
    // The positions are compared exactly, so the wait has to outlast the slide.
    Seconds(1.1);
    EXPECT_EQ(At(0).y, 20 + Hide::kTopOut);
    EXPECT_EQ(At(1).x, 10 + Hide::kLeftOut);
    EXPECT_EQ(At(2).x, 20 + Hide::kRightOut);
    EXPECT_EQ(At(3).y, 20 + Hide::kBottomOut);
    EXPECT_TRUE(group[0]->activeSelf()) << "the button itself stays";
    EXPECT_FALSE(group[1]->activeSelf());
    hide->OnClick();
    Seconds(1.1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(At(i).x, 10.f * static_cast<float>(i)) << i;
        EXPECT_EQ(At(i).y, 20) << i;
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

TEST_F(EdgeHide, AScrollHidesTheSidesUntilOneAndAHalfSecondsAfterTheLastStop) {
    hide->OnScrollingHide(true);
    Seconds(0.6);
    EXPECT_EQ(At(1).x, 10 + Hide::kLeftOut);
    EXPECT_FALSE(group[0]->activeSelf());
    hide->OnClick();
    EXPECT_FALSE(hide->IsHide()) << "the player's button waits for the scroll";

    // The delay counts from the latest stop. Two seconds after the first stop only one has passed
    // since the second, so the sides are still hidden. At 2.2 seconds the delay of 1.5 is over and
    // the slide back has ended.
    hide->OnScrollingHide(false);
    Seconds(1);
    hide->OnScrollingHide(true);
    hide->OnScrollingHide(false);
    Seconds(1);
    EXPECT_TRUE(hide->isScrollHiding()) << "the restart put the show off";
    Seconds(1.2);
    EXPECT_FALSE(hide->isScrollHiding());
    EXPECT_EQ(At(1).x, 10);
    EXPECT_TRUE(group[0]->activeSelf());
}

TEST_F(EdgeHide, TheZoomHidesAtOnceAndASecondZoomDoesNotPushTheEdgesFurther) {
    hide->InstantHide(true);
    // If the offset were added to the current place, this second call would put the top at 20 plus
    // twice kTopOut.
    hide->InstantHide(true);
    Seconds(1.1);
    EXPECT_EQ(At(0).y, 20 + Hide::kTopOut);
    EXPECT_FALSE(group[1]->activeSelf());
    // No time passes before the checks, so the edges must be back at once, without a slide.
    hide->InstantHide(false);
    EXPECT_FALSE(hide->isTemporaryHide());
    EXPECT_EQ(At(0).y, 20);

    hide->OnClick();
    hide->InstantHide(true);
    EXPECT_FALSE(hide->isTemporaryHide()) << "a player's hide keeps the zoom out";
}

TEST_F(EdgeHide, ASwitchOfViewBeforeAnySlideLeavesTheEdgesWhereTheyStand) {
    // Remember is not called on this one. The reset must leave the edges alone and not send them
    // to a default place such as the origin.
    auto* fresh = group[1]->AddComponent<Hide>();
    fresh->top = edges[0];
    fresh->left = edges[1];
    fresh->right = edges[2];
    fresh->bottom = edges[3];
    fresh->InitializeHide();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(At(i).x, 10.f * static_cast<float>(i)) << i;
        EXPECT_EQ(At(i).y, 20) << i;
    }
}

} // namespace
// A switch of view resets the edges before the player ever touched the button: they stay where
// the layout put them.
TEST_F(EdgeHide, AResetBeforeAnyHideKeepsTheEdgesWhereTheyWereLaidOut) {
    // Only two edges are assigned here, so the reset also has to cope with top and bottom not
    // being set.
    auto* fresh = group[1]->AddComponent<Hide>();
    fresh->left = edges[1];
    fresh->right = edges[2];
    fresh->InitializeHide();
    EXPECT_EQ(At(1).x, 10);
    EXPECT_EQ(At(2).x, 20);
    EXPECT_EQ(At(2).y, 20);
}

} // namespace game_test
