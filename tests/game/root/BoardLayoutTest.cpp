// The board view in a whole run, with every side button showing: the columns of side buttons
// stand beside the board, so no button covers a cell or takes a tap meant for it, and above the
// bottom bar.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/board/BoardController.h"
#include "game/hud/InGameUI.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

TEST_F(StartupTest, EveryCellOfTheBoardStandsClearOfTheSideButtons) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    auto* ui = game::InGameUI::Instance();
    ASSERT_NE(ui, nullptr);
    for (auto* column : {ui->leftButtons.get(), ui->rightButtons.get()}) {
        ASSERT_NE(column, nullptr);
        for (int i = 0; i < column->transform().childCount(); ++i) {
            column->transform().GetChild(i)->gameObject().SetActive(true);
        }
    }
    driver->Frames(2);
    const auto left = driver->ScreenRect("//leftButtons");
    const auto right = driver->ScreenRect("//rightButtons");
    ASSERT_TRUE(left && right);
    // However many show, each column stays above the bottom bar.
    for (const char* column : {"//leftButtons", "//rightButtons"}) {
        auto* t = &driver->Find(column)->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            const auto button =
                driver->ScreenRect(std::string(column) + "/" + t->GetChild(i)->gameObject().name());
            ASSERT_TRUE(button);
            EXPECT_GE(button->y, game::InGameUI::kColumnsBottom - 0.5f)
                << t->GetChild(i)->gameObject().name() << " reaches the bottom bar";
        }
    }
    using Board = game::BoardController;
    for (int y = 0; y < Board::BOARD_Y_LEN; ++y) {
        for (int x : {0, Board::BOARD_X_LEN - 1}) {
            const std::string cell = "//" + std::to_string(x) + "_" + std::to_string(y);
            const auto rect = driver->ScreenRect(cell);
            ASSERT_TRUE(rect) << cell;
            EXPECT_GE(rect->x, left->xMax()) << cell << " lies under the left column";
            EXPECT_LE(rect->xMax(), right->x) << cell << " lies under the right column";
        }
    }
}

} // namespace
} // namespace shell_test
