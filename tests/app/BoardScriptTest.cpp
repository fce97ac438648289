// The board played through the real binary's line scripts, as a player would: the new board,
// a merge, a move and a swap by dragging cells by name, and the same board at the next start.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/testing/TempDir.h"
#include "tests/app/RunQuillory.h"

namespace fs = std::filesystem;

namespace {

using app_test::RunQuillory;

class BoardScript : public ::testing::Test {
protected:
    BoardScript() {
        fs::create_directories(dir / "data");
        std::ofstream(dir / "data" / "services.json")
            << R"({"notifications": {"permission": "grant"}})";
    }

    // Runs the script lines after reaching the board; the board's cells as the dump shows them.
    nlohmann::json Play(const std::string& lines, const std::string& name) {
        std::ofstream(dir / (name + ".txt"))
            << "wait 14\n"
            << lines << "dump " << (dir / (name + ".json")).string() << "\nquit\n";
        int status =
            RunQuillory({"--headless", "--no-tutorial", "--seed", "7", "--data-dir",
                         (dir / "data").string(), "--script", (dir / (name + ".txt")).string()},
                        dir / (name + ".out"));
        EXPECT_EQ(status, 0) << name;
        std::ifstream in(dir / (name + ".json"));
        auto dump = nlohmann::json::parse(in, nullptr, false);
        return dump.is_discarded() ? nlohmann::json() : dump["state"]["board"]["cells"];
    }

    engine::testing::TempDir temp;
    fs::path dir = temp.path;
};

TEST_F(BoardScript, MergeMoveAndSwapByDraggingCellsAndTheBoardStaysAfterARestart) {
    auto fresh = Play("", "fresh");
    ASSERT_TRUE(fresh.is_object());
    EXPECT_EQ(fresh["3_6"]["item"], "1_3");
    EXPECT_EQ(fresh["3_6"]["freeze"], true);
    EXPECT_EQ(fresh["3_2"]["lock"], true);
    EXPECT_EQ(fresh["3_2"]["unlockLevel"], 9);

    auto played = Play("drag //3_5 //5_5\nframes 40\n"  // 1_1 onto 1_1: a merge
                       "drag //4_6 //3_5\nframes 40\n"  // onto the emptied cell: a move
                       "drag //2_5 //3_5\nframes 40\n", // 2_1 onto 1_2: a swap
                       "played");
    ASSERT_TRUE(played.is_object());
    EXPECT_EQ(played["5_5"]["item"], "1_2");
    EXPECT_EQ(played["5_6"]["freeze"], true) << "the box beside the merge opened frozen";
    EXPECT_EQ(played["3_5"]["item"], "2_1");
    EXPECT_EQ(played["4_6"]["item"], nullptr);

    auto again = Play("", "again");
    EXPECT_EQ(again, played);
}

} // namespace
