// The inventory and the selected item's bar played through the real binary's line scripts:
// an item dropped on the bag, the bag opened, the item chosen back and the bag closed, and a
// sale on the bar undone; then the next start shows the same board and bag.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/ScriptedGame.h"

namespace {

class InventoryScript : public app_test::ScriptedGame {
protected:
    // Plays the lines after reaching the board. The dumped state.
    nlohmann::json Play(const std::string& lines, const std::string& name) {
        return PlayState(lines, name);
    }
};

TEST_F(InventoryScript, StoreChooseBackAndSellWithUndoSurviveARestart) {
    // The bag opens at the first level.
    SeedLevel(1);
    auto stored = Play("drag //3_5 //btnInventory\nframes 40\n"
                       "drag //4_6 //btnInventory\nframes 40\n"
                       "expect //btnInventory/txtInven text \"2/2\"\n",
                       "stored");
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["inventory"]["items"], nlohmann::json::array({"1_1", "1_2"}));
    EXPECT_EQ(stored["board"]["cells"]["3_5"]["item"], nullptr);

    auto played = Play("tap //btnInventory\nframes 40\n"
                       "tap //inventory/Panel/scroll/cells/cell_0\nframes 5\n"
                       "tap //inventory/Panel/btnClose\nframes 40\n"
                       "tap //4_5\nframes 20\n"
                       "tap //btnSell\nframes 5\n"
                       "expect //btnUndo active\n"
                       "tap //btnUndo\nframes 20\n",
                       "played");
    ASSERT_TRUE(played.is_object());
    EXPECT_EQ(played["inventory"]["items"], nlohmann::json::array({"1_2"}));
    EXPECT_EQ(played["board"]["cells"]["4_5"]["item"], "2_1") << "the sale was undone";
    int ones = 0;
    for (const auto& [name, cell] : played["board"]["cells"].items()) {
        ones += cell["item"] == "1_1" && !cell.value("box", false) ? 1 : 0;
    }
    EXPECT_GE(ones, 1) << "the chosen item is back on the board";

    auto again = Play("", "again");
    EXPECT_EQ(again["inventory"], played["inventory"]);
    EXPECT_EQ(again["board"], played["board"]);
}

} // namespace
