// Cutscenes in the screen registry: a new floor plays its own, lines come one per tap on the
// sides the speakers belong to, and the end and the skip leave their marks.

#include <gtest/gtest.h>

#include <vector>

#include "game/data/GameEvents.h"
#include "game/data/UserAPI.h"
#include "game/data/tables/GameTables.h"
#include "game/outgame/Cutscene.h"
#include "game/outgame/UICutscene.h"
#include "game/ui/InputSwitch.h"
#include "game/ui/StringTables.h"
#include "tests/game/ui/ScreensFixture.h"

namespace game_test {
namespace {

using game::ScriptInfo;
using game::UICutscene;
using game::UserAPI;

// Loads the user data before building the screen, then steps one frame so the screen has been
// through an update before a test uses it.
struct Cutscenes : game::uitest::ScreensFixture {
    UICutscene* screen = nullptr;
    Cutscenes() {
        UserAPI::LoadAllData();
        screen = UICutscene::Build(*views);
        engine.Step(1.0 / 60);
    }
    // The lines have to be set before the screen opens, because opening shows the first one. A
    // failed ASSERT here returns from this helper only, and the calling test carries on.
    void Play(int32_t id, std::vector<ScriptInfo> lines) {
        screen->SetSequence(id, std::move(lines));
        screen->OpenImmediate();
        ASSERT_TRUE(driver.RunUntil([this] { return screen->isDidOpen(); }, 120));
        driver.Frames(2);
    }
    void Tap() {
        ASSERT_TRUE(driver.Tap("//cutscene/tapArea"));
        driver.Frames(2);
    }
    // The sequence holds the whole script while the cells are the lines shown so far, so the cell
    // count is the limit and unread lines are left out.
    std::vector<int> Sides() {
        std::vector<int> out;
        for (size_t i = 0; i < screen->Cells().size(); ++i) {
            out.push_back(screen->seq()[i].pos);
        }
        return out;
    }
};

TEST_F(Cutscenes, SpeakersTakeTheirSides) {
    struct Case {
        const char* name;
        std::vector<int32_t> speakers;
        std::vector<int> sides;
    };
    // Speaker 0 is the main character, and sides are 1 for left and 2 for right. In the first case
    // 0 takes the right although 101 speaks first. In the second there is no 0, so 101 takes the
    // right and both 102 and 103 go left.
    const Case cases[] = {
        {"the main character is always right", {101, 0, 102, 0}, {1, 2, 1, 2}},
        {"without them the first speaker is right", {101, 102, 101, 103}, {2, 1, 2, 1}},
    };
    for (const auto& c : cases) {
        std::vector<ScriptInfo> lines;
        for (auto speaker : c.speakers) {
            lines.push_back({speaker, 0});
        }
        Play(2, lines);
        // Starts at 1 because opening has already shown the first line: four lines need three
        // taps. A fourth tap would end the cutscene before the sides are read.
        for (size_t i = 1; i < lines.size(); ++i) {
            Tap();
        }
        EXPECT_EQ(Sides(), c.sides) << c.name;
        // All cases share one screen, so it is closed before the next case sets its own lines and
        // opens it again.
        screen->ForceClose();
        driver.Frames(2);
    }
}

TEST_F(Cutscenes, ALineATapThenTheCloseWithTheMarksOfTheEnd) {
    bool finished = false;
    screen->onFinish = [&finished] { finished = true; };
    Play(3, {{104, 0}, {0, 0}});
    EXPECT_EQ(screen->Cells().size(), 1u);
    EXPECT_EQ(UserAPI::GetLogData("cutscene/history/2", 0), 1);
    EXPECT_EQ(screen->txtTitle->text(), game::StringTables::Current().Get("cutscene_3"));
    EXPECT_EQ(screen->Cells()[0]->txtScript->text(),
              game::StringTables::Current().Get("cutscene_3_1"));
    Tap();
    EXPECT_EQ(screen->Cells().size(), 2u);
    // The last line being visible is not yet the end. With two lines, the first tap shows the
    // second one, and the mark is written by the next tap, which also closes the screen.
    EXPECT_EQ(UserAPI::GetLogData("cutscene/Finish_3", 0), 0);
    Tap();
    EXPECT_EQ(UserAPI::GetLogData("cutscene/Finish_3", 0), 1);
    driver.Frames(5);
    EXPECT_FALSE(screen->isOpen());
    EXPECT_TRUE(finished);

    // A replay starts from an empty chat; the skip marks the end too.
    Play(4, {{101, 0}, {0, 0}, {101, 0}});
    // One cell, although the previous run left two. The skip below then comes with two of the
    // three lines unread, and the mark must be written all the same.
    EXPECT_EQ(screen->Cells().size(), 1u);
    ASSERT_TRUE(driver.Tap("//cutscene/btnClose"));
    driver.Frames(2);
    EXPECT_EQ(UserAPI::GetLogData("cutscene/Finish_4", 0), 1);
    EXPECT_FALSE(screen->isOpen());
}

TEST_F(Cutscenes, ANewFloorPlaysItsCutsceneAndAnUnknownIdNothing) {
    auto& player = game::GameRun::Current().Get<game::Cutscene>();
    // Without this subscription the floor event raised further down would reach no player and
    // nothing would open.
    player.ListenForNewFloors();
    ASSERT_TRUE(player.Has(2));
    // An id without a cutscene must not take the input lock, since no screen would open to release
    // it. The wait then shows that nothing opens late either.
    player.StartSequence(999, true, game::Cutscene::kDelayMs);
    EXPECT_FALSE(game::InputSwitch::IsLocked());
    driver.Wait(1);
    EXPECT_FALSE(screen->isOpen());

    // The start is delayed, so two frames later the screen is still closed and input is locked.
    // After a second the screen is open and the lock is gone.
    game::GameEvents::OnAddedOutGameBuild().Raise(2);
    driver.Frames(2);
    EXPECT_TRUE(game::InputSwitch::IsLocked()) << "held off until the screen opens";
    driver.Wait(1);
    EXPECT_TRUE(screen->isOpen());
    EXPECT_EQ(screen->ID(), 2);
    EXPECT_FALSE(game::InputSwitch::IsLocked());
}

} // namespace
} // namespace game_test
