// The saves from real play opened by the real binary: each one reaches the board as the
// player it was made from, with no error on the console.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/ScriptedGame.h"

namespace {

using SavedPlayersScript = app_test::ScriptedGame;

TEST_F(SavedPlayersScript, EachSaveOpensOnTheBoardAtItsLevel) {
    for (const char* name : {"level4", "level8", "level10", "floor1"}) {
        SCOPED_TRACE(name);
        const auto save = LoadSave(name);
        const auto state =
            PlayState("expect //Level/txtLv text \"" + std::to_string(save.level) + "\"\n", name);
        ASSERT_TRUE(state.is_object());
        std::ifstream out(dir / (std::string(name) + ".out"));
        const std::string console{std::istreambuf_iterator<char>(out), {}};
        EXPECT_EQ(console.find(" E ["), std::string::npos) << console;
    }
}

} // namespace
