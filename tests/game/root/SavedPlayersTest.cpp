// The saves from real play (tests/fixtures/saves/) open on the board as the player they were
// made from, with nothing logged as an error on the way.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/time/DeviceClock.h"
#include "game/data/UserAPI.h"
#include "game/outgame/OutGameBuilds.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

TEST_F(StartupTest, EachSaveFromPlayOpensOnTheBoard) {
    // A level save holds the level of its name; the floor save whatever it was made at.
    const struct {
        const char* name;
        int level;
        bool floorDecorated;
    } saves[] = {
        {"level4", 4, false},
        {"level8", 8, false},
        {"level10", 10, false},
        {"floor1", 0, true},
    };
    for (const auto& expected : saves) {
        SCOPED_TRACE(expected.name);
        const auto save = LoadSave(expected.name);
        const int level = expected.level != 0 ? expected.level : save.level;
        EXPECT_EQ(save.level, level);
        std::vector<std::string> errors;
        const int listener =
            engine::Log::AddListener([&](engine::LogLevel severity, const auto& line) {
                if (severity == engine::LogLevel::Error) {
                    errors.push_back(line);
                }
            });
        Boot();
        const bool onBoard = ReachBoard();
        if (onBoard) {
            driver->Frames(120);
        }
        engine::Log::RemoveListener(listener);
        ASSERT_TRUE(onBoard);
        EXPECT_THAT(errors, ::testing::IsEmpty());
        EXPECT_EQ(game::UserAPI::GetLevelData().Level, level);
        EXPECT_EQ(driver->TextOf("//Level/txtLv"), std::to_string(level));
        if (expected.floorDecorated) {
            EXPECT_TRUE(FirstFloorDecorated());
        }
    }
}

// Not a test: puts a save into a data folder for playing the binary from it by hand
// (scripts/load-save.sh NAME DIR), and prints the script line that sets the device clock to the
// save's time.
TEST(SavedPlayers, PutsASaveIntoAFolder) {
    const char* name = std::getenv("QUILLORY_LOAD_SAVE");
    const char* dir = std::getenv("QUILLORY_DATA_DIR");
    if (name == nullptr || dir == nullptr) {
        GTEST_SKIP() << "runs only with QUILLORY_LOAD_SAVE and QUILLORY_DATA_DIR set";
    }
    const auto save = saved_players::LoadSave(name, dir);
    const auto seconds = static_cast<long long>(
        (save.clock.ToLocalTime() - engine::DeviceClock::Now()).TotalSeconds());
    std::printf("clock %s%lld\n", seconds < 0 ? "-" : "+", seconds < 0 ? -seconds : seconds);
}

} // namespace
} // namespace shell_test
