// The elevator button's targets: the far end of the row and back, alternately.

#include <gtest/gtest.h>

#include "game/outgame/ElevatorScroll.h"
#include "game/outgame/OutGameController.h"

namespace game_test {
namespace {

TEST(ElevatorScroll, AlternatesBetweenTheFarEndAndTheStart) {
    game::ElevatorScroll elevator;
    const float end = 7 * -game::OutGameController::kFrameWidth;
    EXPECT_EQ(elevator.NextTarget(7), end);
    elevator.isRightSequence = false;
    EXPECT_EQ(elevator.NextTarget(7), 0);
    elevator.firstScroll = true;
    elevator.isRightSequence = true;
    EXPECT_EQ(elevator.NextTarget(7), 0) << "the first scroll goes to the start";
}

} // namespace
} // namespace game_test
