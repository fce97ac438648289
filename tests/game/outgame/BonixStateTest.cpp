// The wandering characters' programs: how the next animation is chosen under each play mode
// and repeat rule, which animations hide the speech bubble, and the speech lines a skin picks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/outgame/BonixController.h"
#include "game/outgame/BonixState.h"

namespace {

using game::BonixState;
using game::BonixStateProperty;
using game::EBonixAnimationPlayMode;
using game::EBonixAnimationRepeatType;
using game::ESpinAnimationName;

// Asking for an animation can move the program on, so the names are in play order and the state
// stays advanced afterwards. Another call on the same state would continue from there, not from
// the start.
std::vector<std::string> Play(BonixState& state, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.emplace_back(game::AnimationName(state.GetBonixAnimation()));
    }
    return names;
}

TEST(BonixState, PlayModesAndRepeatRulesChooseTheNextAnimation) {
    double now = 1;
    // The clock reads now by reference, so assigning to now later in the test moves time for the
    // states built with it.
    auto clock = [&now] { return now; };
    // A count of three plays three times in a row; the list wraps to its first state.
    BonixState counted({{ESpinAnimationName::hi, EBonixAnimationRepeatType::CountLoop, 3, {}},
                        {ESpinAnimationName::wow, EBonixAnimationRepeatType::AnimationLoop, 0, {}}},
                       EBonixAnimationPlayMode::Sequential, clock);
    // Three plays of hi use up its count, wow plays once, and the wrap starts hi again with a full
    // count, of which six plays show two.
    EXPECT_EQ(Play(counted, 6), (std::vector<std::string>{"hi", "hi", "hi", "wow", "hi", "hi"}));

    // Random with two states alternates; with one it repeats; Default always plays the first.
    BonixState two({{ESpinAnimationName::hi, EBonixAnimationRepeatType::AnimationLoop, 0, {}},
                    {ESpinAnimationName::sit, EBonixAnimationRepeatType::AnimationLoop, 0, {}}},
                   EBonixAnimationPlayMode::Random, clock, 3);
    // Neighbours are compared instead of a fixed list, so the check holds whichever of the two
    // states the random choice starts with.
    auto alternating = Play(two, 6);
    for (size_t i = 1; i < alternating.size(); ++i) {
        EXPECT_NE(alternating[i], alternating[i - 1]) << i;
    }
    BonixState one({{ESpinAnimationName::dance, EBonixAnimationRepeatType::AnimationLoop, 0, {}}},
                   EBonixAnimationPlayMode::Random, clock);
    EXPECT_EQ(Play(one, 3), (std::vector<std::string>{"dance", "dance", "dance"}));
    BonixState fixed({{ESpinAnimationName::walk, EBonixAnimationRepeatType::CountLoop, 2, {}},
                      {ESpinAnimationName::hi, EBonixAnimationRepeatType::AnimationLoop, 0, {}}},
                     EBonixAnimationPlayMode::Default, clock);
    // The walk state has a count of 2, so a third walk shows that Default ignores the count as
    // well as the second state.
    EXPECT_EQ(Play(fixed, 3), (std::vector<std::string>{"walk", "walk", "walk"}));
    EXPECT_EQ(fixed.GetCurrentAnimRepeatType(), EBonixAnimationRepeatType::AnimationLoop)
        << "Default never makes a state current";
    EXPECT_EQ(BonixState().GetBonixAnimation(), ESpinAnimationName::idle) << "no states";

    // A timed state plays on until its seconds have passed between plays.
    BonixState timed({{ESpinAnimationName::sit, EBonixAnimationRepeatType::SecondLoop, 5, {}},
                      {ESpinAnimationName::hi, EBonixAnimationRepeatType::AnimationLoop, 0, {}}},
                     EBonixAnimationPlayMode::Sequential, clock);
    EXPECT_EQ(game::AnimationName(timed.GetBonixAnimation()), std::string("sit"));
    // The first play was at 1, so at 4 three of the five seconds have passed and sit goes on. At
    // 6.5 it is five and a half, and the next call moves to hi.
    now = 4;
    EXPECT_EQ(game::AnimationName(timed.GetBonixAnimation()), std::string("sit"));
    now = 6.5;
    EXPECT_EQ(game::AnimationName(timed.GetBonixAnimation()), std::string("hi"));
}

TEST(BonixState, WalkingStatesMovementAnimationsAndTheForcedPair) {
    BonixState walk({{ESpinAnimationName::walk,
                      EBonixAnimationRepeatType::AnimationLoop,
                      4,
                      {{0, 0}, {100, 0}, {100, 50}}}},
                    EBonixAnimationPlayMode::Sequential, [] { return 1.0; });
    // The path belongs to the current state, and no state is current until the first
    // GetBonixAnimation call, so this check has to come before that call.
    EXPECT_EQ(walk.GetPathTransformList(), nullptr) << "nothing chosen yet";
    walk.GetBonixAnimation();
    ASSERT_NE(walk.GetPathTransformList(), nullptr);
    EXPECT_EQ(walk.GetPathTransformList()->size(), 3u);
    // The third field is read according to the repeat rule: a number of plays for CountLoop, a
    // duration for SecondLoop, and here, under AnimationLoop, the wait in seconds.
    EXPECT_EQ(walk.GetWaitSecond(), 4.f);

    // Walks the values 0 to 43 and expects exactly the five named below to count as movement. The
    // bound is written by hand, so an animation with a higher value is not covered until it is
    // raised.
    for (int i = 0; i < 44; ++i) {
        auto name = static_cast<ESpinAnimationName>(i);
        bool moving = name == ESpinAnimationName::CHA10_CO_A03_pizza ||
                      name == ESpinAnimationName::dance_jump ||
                      name == ESpinAnimationName::dance_jump_x2 ||
                      name == ESpinAnimationName::jump2 || name == ESpinAnimationName::slip;
        EXPECT_EQ(BonixState::IsMovementAnimation(name), moving) << game::AnimationName(name);
    }
    EXPECT_STREQ(game::AnimationName(ESpinAnimationName::CHA23_MN_A01_walk_slow2),
                 "CHA23_MN_A01_walk_slow2");

    BonixState forced;
    // The forced pair is read back by name through StartAnimation and EndAnimation, and it works
    // on a state that has no program at all.
    forced.SetForceBonixAction(ESpinAnimationName::wow, ESpinAnimationName::idle);
    EXPECT_EQ(forced.StartAnimation(), "wow");
    EXPECT_EQ(forced.EndAnimation(), "idle");
}

TEST(BonixState, ASkinsDigitsPickItsManagersLines) {
    // The first run of digits decides: "04" becomes 4 with its leading zero dropped, and the later
    // "01" plays no part. Five keys follow, numbered from 1, so index 4 is the one ending in 5. A
    // skin without digits falls back to manager 1.
    EXPECT_EQ(game::BonixController::SpeechKeys("mn/CHA04_MN_A01"),
              (std::vector<std::string>{"manager_4_1", "manager_4_2", "manager_4_3", "manager_4_4",
                                        "manager_4_5"}));
    EXPECT_EQ(game::BonixController::SpeechKeys("mn/CHA07_MN_A01")[4], "manager_7_5");
    EXPECT_EQ(game::BonixController::SpeechKeys("rider")[0], "manager_1_1") << "no digits";
}

} // namespace
