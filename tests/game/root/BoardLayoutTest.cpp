// The board and the street in a whole run, with every side button showing: the columns of side
// buttons stand beside the board and beside the shop fronts, so no button covers a cell, a part
// of a shop or its manager, or takes a tap meant for them, and above the bottom bar and the
// street's banner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "game/board/BoardController.h"
#include "game/hud/InGameUI.h"
#include "game/outgame/BonixController.h"
#include "game/ui/ViewSwitch.h"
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

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMax() > b.x && b.xMax() > a.x && a.yMax() > b.y && b.yMax() > a.y;
}

TEST_F(StartupTest, NoSideButtonCoversAShopFrontItsManagerOrTheStreetsBanner) {
    LoadSave("level8");
    Boot();
    ASSERT_TRUE(ReachBoard());
    game::ViewSwitch::ToOutGame();
    driver->Wait(3);
    auto* ui = game::InGameUI::Instance();
    ASSERT_NE(ui, nullptr);
    std::vector<std::string> buttons;
    for (auto* column : {ui->leftButtons.get(), ui->rightButtons.get()}) {
        for (int i = 0; i < column->transform().childCount(); ++i) {
            auto& button = column->transform().GetChild(i)->gameObject();
            button.SetActive(true);
            buttons.push_back("//" + column->name() + "/" + button.name());
        }
    }
    // Every piece of the floor on screen as some player sees it: decorating, hiring, at work
    // or finished.
    auto* frame = driver->Find("//Frame_1");
    ASSERT_NE(frame, nullptr);
    std::vector<std::string> pieces = {"//crossBanner"};
    for (const char* name : {"front", "awning", "progress", "btnHire", "txtManager", "goldWork",
                             "energyWork", "btnReward"}) {
        auto* piece = frame->transform().Find(name);
        ASSERT_NE(piece, nullptr) << name;
        piece->gameObject().SetActive(true);
        pieces.push_back(std::string("//Frame_1/") + name);
    }
    for (int i = 0; i < frame->transform().childCount(); ++i) {
        const auto& name = frame->transform().GetChild(i)->gameObject().name();
        if (name.starts_with("deco_")) {
            pieces.push_back("//Frame_1/" + name);
        }
    }
    driver->Frames(2);
    auto check = [&](const std::string& where) {
        for (const auto& piece : pieces) {
            const auto a = driver->ScreenRect(piece);
            ASSERT_TRUE(a && a->width > 0) << piece;
            for (const auto& button : buttons) {
                const auto b = driver->ScreenRect(button);
                ASSERT_TRUE(b) << button;
                EXPECT_FALSE(Overlap(*a, *b)) << button << " covers " << piece << where;
            }
        }
    };
    check("");

    // The manager and its speech bubble at every turn of its stroll.
    auto* manager = frame->transform().Find("manager");
    ASSERT_NE(manager, nullptr);
    manager->gameObject().SetActive(true);
    auto* bonix = manager->gameObject().GetComponent<game::BonixController>();
    ASSERT_NE(bonix, nullptr);
    // Held still where the test puts it, its bubble showing.
    bonix->SetEnabled(false);
    manager->Find("speechBubble")->gameObject().SetActive(true);
    pieces = {"//Frame_1/manager", "//Frame_1/manager/speechBubble"};
    int turns = 0;
    for (const auto& state : bonix->bonixStateList) {
        for (const auto& at : state.pathTrList) {
            manager->rectTransform()->SetAnchoredPosition(at);
            check(" with the manager at " + std::to_string(at.x));
            ++turns;
        }
    }
    EXPECT_GT(turns, 0);
}

} // namespace
} // namespace shell_test
