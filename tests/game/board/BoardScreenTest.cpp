// The board screen around the grid: the bottom bar describing the selected item, and the back
// key and the switch between the board and the out-game street.

#include "BoardFixture.h"

#include "game/board/UIGameBottom.h"
#include "game/data/GameString.h"
#include "game/ui/UIMessagePopup.h"

namespace board_test {
namespace {

TEST_F(BoardTest, BottomBarDescribesTheSelectedItemUntilItLeavesTheBoard) {
    Start();
    Tap(4, 6);
    auto desc = driver->TextOf("//txtItemDesc");
    ASSERT_TRUE(desc);
    EXPECT_EQ(*desc, "LV.2 : <color=#A93800>" + game::GameString::BoardItemName(1, 2) + "</color>");
    cell(4, 6).RemoveItem();
    driver->Frames(2);
    EXPECT_EQ(*driver->TextOf("//txtItemDesc"), "");
}

TEST_F(BoardTest, BackKeyLeadsToTheStreetOnceItIsOpenAndThereAsksBeforeQuitting) {
    Start();
    auto* controller = game::GameController::Instance();
    ASSERT_NE(controller, nullptr);
    driver->Back();
    driver->Wait(2);
    EXPECT_TRUE(controller->IsInGameMode()) << "the street is not open yet";

    UserAPI::GetContentsData().UnLockContents.insert_or_assign(game::UnLockContent::OutGame, true);
    Drag(3, 5, 5, 5);
    driver->Back();
    driver->Wait(2);
    EXPECT_TRUE(controller->IsOutGameMode());
    EXPECT_FALSE(controller->IsInGameMode());
    // Hiding the board is a save point: the store holds the merge just made.
    auto stored = nlohmann::json::parse(engine::PlayerPrefs::GetString("USERDATA"));
    EXPECT_EQ(stored["Board"]["onBoardItem"]["5,5"]["value"], 2);

    driver->Back();
    driver->Frames(30);
    auto* popup = game::UIViews::Instance()->messagePopup.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isOpen());
    // A second back closes the question and the game goes on.
    driver->Back();
    driver->Frames(30);
    EXPECT_FALSE(popup->isOpen());
    EXPECT_FALSE(engine->quitRequested());

    ASSERT_TRUE(driver->Tap("//btnPlay"));
    driver->Wait(2);
    EXPECT_TRUE(controller->IsInGameMode());
    EXPECT_EQ(at(3, 6), "1_3");
}

} // namespace
} // namespace board_test
