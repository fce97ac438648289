// A magic tool met for the first time on the board: the item book opens on it and, once the
// book is closed, the tool's own popup with its clip; once per kind of tool, for good.

#include <string>
#include <vector>

#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardManager.h"
#include "game/hud/UIInfoPopups.h"
#include "game/ui/UIViews.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

using game::MergeItemType;

struct NewMagicToolTest : StartupTest {
    void Start() {
        Boot();
        ASSERT_TRUE(ReachBoard());
        CloseAll();
    }
    void CloseAll() {
        for (int i = 0; i < 10 && !driver->OpenScreenNames().empty(); ++i) {
            driver->Back();
            driver->Wait(0.6);
        }
        ASSERT_EQ(driver->OpenScreenNames(), std::vector<std::string>{});
    }
    std::string Front() const {
        auto open = driver->OpenScreenNames();
        return open.empty() ? "" : open.back();
    }
    // A tool of the kind placed on a free cell of the board.
    void Place(MergeItemType type) {
        auto* board = game::BoardController::Current();
        ASSERT_NE(board, nullptr);
        const auto* row = board->Mgr().GetItemPropAtMergeItemType(type);
        ASSERT_NE(row, nullptr);
        // A free open cell, or one made free of a plain item.
        game::BoardCellBehaviour* cell = nullptr;
        for (int pass = 0; pass < 2 && !cell; ++pass) {
            for (int y = 0; y < 9 && !cell; ++y) {
                for (int x = 0; x < 7 && !cell; ++x) {
                    auto* c = board->GetCell(x, y);
                    if (!c || c->IsLock) {
                        continue;
                    }
                    if (c->IsEmpty()) {
                        cell = c;
                    } else if (pass == 1 && !c->Item()->IsOrigin() &&
                               !c->Item()->IsMagicToolItem()) {
                        c->RemoveItem();
                        cell = c;
                    }
                }
            }
        }
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(board->GenerateItemOnCell(cell->X(), cell->Y(), row->group, row->value, true),
                  nullptr);
        driver->Wait(1.5);
    }
    game::UINewMagicItem* Popup() const {
        return game::UIViews::Instance()->Get<game::UINewMagicItem>(game::UINewMagicItem::kName);
    }
};

TEST_F(NewMagicToolTest, TheToolsPopupFollowsTheBookOncePerKindAndNotAfterARestart) {
    Start();
    ASSERT_NE(Popup(), nullptr);

    Place(MergeItemType::MagicTool_Wand);
    EXPECT_EQ(driver->OpenScreenNames(), std::vector<std::string>{"itemCollection"})
        << "the book first; the tool's popup waits for it";
    driver->Back();
    driver->Wait(1.5);
    EXPECT_EQ(Front(), "newMagicItem");
    EXPECT_EQ(Popup()->player->clip(), "magic_wand");
    EXPECT_TRUE(Popup()->player->isPlaying());
    CloseAll();

    // A second wand: nothing; a first scissors: its own book and popup.
    Place(MergeItemType::MagicTool_Wand);
    EXPECT_EQ(driver->OpenScreenNames(), std::vector<std::string>{});
    Place(MergeItemType::MagicTool_Scissor);
    EXPECT_EQ(Front(), "itemCollection");
    driver->Back();
    driver->Wait(1.5);
    EXPECT_EQ(Front(), "newMagicItem");
    EXPECT_EQ(Popup()->player->clip(), "magic_scissor");
    CloseAll();

    // Two kinds met at once: one popup after the other, each with its own clip.
    Place(MergeItemType::MagicTool_Joker);
    Place(MergeItemType::MagicTool_Opener);
    std::vector<std::string> clips;
    for (int i = 0; i < 8 && !driver->OpenScreenNames().empty(); ++i) {
        if (Front() == "newMagicItem") {
            clips.push_back(Popup()->player->clip());
        }
        driver->Back();
        driver->Wait(1.5);
    }
    EXPECT_EQ(clips, (std::vector<std::string>{"magic_joker", "magic_opener"}));

    Start();
    for (auto type : {MergeItemType::MagicTool_Wand, MergeItemType::MagicTool_Scissor}) {
        Place(type);
        EXPECT_EQ(driver->OpenScreenNames(), std::vector<std::string>{}) << "seen before";
    }
}

} // namespace
} // namespace shell_test
