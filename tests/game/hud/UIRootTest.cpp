// The game screen's UI root in a run of the game: nothing on the top of the board screen
// overlaps, the top bar stays over the street, the floating messages in their styles and
// places, and the power-mode banner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "game/board/BoardController.h"
#include "game/board/InGameMain.h"
#include "game/board/InGameMessage.h"
#include "game/board/InGamePowerMode.h"
#include "game/data/ColorUtil.h"
#include "game/data/UserAPI.h"
#include "game/data/WalletLinks.h"
#include "game/hud/InGameUI.h"
#include "game/orders/UIOrderList.h"
#include "game/orders/UIOrderListCell.h"
#include "game/outgame/OutGameMessage.h"
#include "game/root/GameController.h"
#include "game/ui/StringTables.h"
#include "tests/game/root/StartupFixture.h"

namespace hud_test {
namespace {

using game::UserAPI;

// Boots the whole game, brings it to the board screen and checks the UI that every test reaches
// through the one InGameUI instance. Layout checks read screen rectangles by object path from the
// driver. Message and banner checks call the component itself, let frames or seconds pass, and
// then read its state. The board has to be reached before ui is fetched, so a failed start stops a
// test before it uses a null pointer. All messages go through one InGameMessage, so a new one
// takes the place of the one before.
struct UIRootTest : shell_test::StartupTest {
    void SetUp() override {
        WriteServices({{"notifications", {{"permission", "grant"}}}});
        Boot();
        ASSERT_TRUE(ReachBoard());
        ui = game::InGameUI::Instance();
        ASSERT_NE(ui, nullptr);
    }
    // A missing object fails the test with its path but still yields a default rectangle, so the
    // checks after it run on and report too.
    engine::Rect Rect(const std::string& path) {
        auto rect = driver->ScreenRect(path);
        EXPECT_TRUE(rect.has_value()) << path;
        return rect.value_or(engine::Rect{});
    }
    // The comparisons are strict, so rectangles that only touch do not overlap: one ending at x
    // 100 and one starting at x 100 stand side by side.
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    }
    game::InGameMessage& Msg() { return *ui->GameMsg(); }
    static std::string Localized(const char* id) { return game::StringTables::Instance()->Get(id); }
    game::InGameUI* ui = nullptr;
};

TEST_F(UIRootTest, TheTopBarTheEventCellAndTheOrdersSitSideBySide) {
    driver->Wait(1);
    auto bar = Rect("//UIGameHud/topBar");
    auto cell = Rect("//eventCell/EventCell");
    auto orders = Rect("//orderList/bar");
    EXPECT_FALSE(Overlap(bar, cell));
    EXPECT_FALSE(Overlap(bar, orders));
    EXPECT_FALSE(Overlap(cell, orders));
    // Asserted, not just expected, because front() on an empty list below would be undefined.
    ASSERT_FALSE(ui->OrderList()->Cells().empty());
    auto first = ui->OrderList()->Cells().front()->transform().rectTransform()->worldRect();
    EXPECT_FALSE(Overlap(cell, first)) << "the first order cell starts beside the event box";
    // Stricter than the overlap check: the order cell has to lie to the right, where a cell below
    // the box would also pass the check before.
    EXPECT_GE(first.x, cell.xMax());

    // The counters stay apart and on the screen.
    const char* counters[] = {"Level", "Energy", "Gold", "Dia", "Star"};
    // Each pair is compared once, since j starts after i: five counters give ten pairs.
    for (size_t i = 0; i < std::size(counters); ++i) {
        auto a = Rect(std::string("//UIGameHud/topBar/") + counters[i]);
        EXPECT_GE(a.x, 0);
        EXPECT_LE(a.xMax(), 720);
        for (size_t j = i + 1; j < std::size(counters); ++j) {
            EXPECT_FALSE(Overlap(a, Rect(std::string("//UIGameHud/topBar/") + counters[j])))
                << counters[i] << " and " << counters[j];
        }
    }
}

TEST_F(UIRootTest, TheTopBarStaysOverTheStreetAndTheEventCellStaysWithTheBoard) {
    UserAPI::GetAssetData().Gold = 250;
    // insert_or_assign also overwrites an entry that is already there; a plain insert would leave
    // an existing false as it is and the street locked.
    UserAPI::GetContentsData().UnLockContents.insert_or_assign(game::UnLockContent::OutGame, true);
    game::GameController::Instance()->GoToOutGame();
    driver->Wait(2);
    ASSERT_TRUE(game::GameController::Instance()->IsOutGameMode());
    EXPECT_TRUE(driver->IsActive("//UIGameHud/topBar/Gold/txtGold"));
    EXPECT_EQ(driver->TextOf("//UIGameHud/topBar/Gold/txtGold"), "250");
    EXPECT_FALSE(driver->IsActive("//eventCell/EventCell"));
    EXPECT_FALSE(driver->IsActive("//orderList/bar"));

    // The street's message shows the merge-guide switch there.
    ASSERT_NE(ui->OutGameMsg(), nullptr);
    ui->OutGameMsg()->ShowMergeGuideMessage(true);
    driver->Frames(2);
    EXPECT_EQ(ui->OutGameMsg()->text(), Localized("btn_merge_guide_on"));
    EXPECT_EQ(ui->OutGameMsg()->canvas()->sortingLayerName(), "Popup-1");

    game::GameController::Instance()->GoToInGame({});
    driver->Wait(2);
    EXPECT_FALSE(driver->IsActive("//eventCell/EventCell")) << "an empty box shows no cell";
    // Coming back to the board is not enough to show the cell. The box needs an item, and the cell
    // has to follow within two frames.
    game::WalletLinks::Get().eventBox()->AddEventItem(1, 1);
    driver->Frames(2);
    EXPECT_TRUE(driver->IsActive("//eventCell/EventCell"));
}

TEST_F(UIRootTest, MessagesShowTheirTextStyleAndLayerAndTheNextOneStartsOver) {
    struct Case {
        const char* name;
        std::function<void(game::InGameMessage&)> show;
        const char* id;
        // Index into tops below, so style 2 expects the third colour.
        int style;
        const char* layer;
        int order;
        bool icon;
    };
    const engine::Vec3 at{1, 0, 0};
    const Case cases[] = {
        {"full board", [](auto& m) { m.ShowNotEmptyCell(7, "Popup-1"); }, "game_msg_full", 0,
         "Popup-1", 7, false},
        {"battery", [&](auto& m) { m.ShowChargeBattery(at); }, "game_msg_charge_battery", 2,
         "Default", 100, false},
        {"energy", [&](auto& m) { m.ShowChargeEnergy(at); }, "game_msg_charge_energy", 1, "Default",
         100, true},
        {"lucky", [&](auto& m) { m.Lucky(at); }, "game_msg_lucky", 1, "Default", 100, false},
        {"power on", [](auto& m) { m.OnOffPowerMode(false); }, "power_mode_on", 0, "Default", 100,
         false},
        {"power off", [](auto& m) { m.OnOffPowerMode(true); }, "power_mode_off", 0, "Default", 100,
         false},
        {"home", [](auto& m) { m.HomeGuideText(); }, "setting_guide_home", 0, "Popup-1", 11, false},
        {"custom", [&](auto& m) { m.CustomInGameMessage(2, "board_block_msg", at, 101, true, {}); },
         "board_block_msg", 2, "Default", 101, true},
    };
    const char* tops[] = {"#FFD799FF", "#9DFF99FF", "#FFD499FF"};
    // The cases run back to back on the same message, without waiting for the last one to hide, so
    // each has to reset what the last one set. "lucky" follows "energy", for example, and must
    // switch the icon off again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show(Msg());
        driver->Frames(1);
        EXPECT_EQ(Msg().text(), Localized(c.id));
        // Equality with the table alone could also hold for a placeholder text, so the first
        // character is checked as well.
        EXPECT_NE(Msg().text().front(), '@') << "the text is authored";
        EXPECT_TRUE(Msg().txtMsg->hasGradient());
        EXPECT_EQ(Msg().txtMsg->gradientTop(), game::ColorUtil::HexToColor(tops[c.style]));
        EXPECT_EQ(Msg().canvas()->sortingLayerName(), c.layer);
        EXPECT_EQ(Msg().canvas()->sortingOrder(), c.order);
        EXPECT_EQ(Msg().imgItem->gameObject().activeSelf(), c.icon);
    }

    // An unknown style keeps the colours; the show ends hidden on its own.
    Msg().SetColor(3);
    // The last case of the loop used style 2, so its colour is the one that has to remain.
    EXPECT_EQ(Msg().txtMsg->gradientTop(), game::ColorUtil::HexToColor(tops[2]));
    driver->Wait(1.0);
    // This comes a second into the last case's show. A show lasts more than one second and less
    // than two, so without a restart the first check below would find the message hidden already.
    Msg().Lucky(at);
    driver->Wait(1.0);
    EXPECT_TRUE(Msg().IsShowing()) << "a second message restarts the show";
    driver->Wait(1.0);
    EXPECT_FALSE(Msg().IsShowing());
}

TEST_F(UIRootTest, TheBoardsOwnMessagesTakeTheirOperationsLook) {
    // asked is the name given to the board and shown is the id of the text it leads to;
    // "no_empty_cell", for one, ends up as "game_msg_full".
    struct Case {
        const char* asked;
        const char* shown;
        const char* top;
    };
    const Case cases[] = {
        {"no_empty_cell", "game_msg_full", "#FFD799FF"},
        {"Lucky", "game_msg_lucky", "#9DFF99FF"},
        {"ShowBubbleItem", "game_bubble_item", "#FFD799FF"},
        {"game_msg_charge_battery", "game_msg_charge_battery", "#FFD499FF"},
        {"unavailable_pot_item", "unavailable_pot_item", "#9DFF99FF"},
        {"board_block_msg", "board_block_msg", "#FFD799FF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        // This goes through the board's controller, which picks the style itself.
        // "board_block_msg" gets the first colour here, while the same text was shown in style 2
        // through CustomInGameMessage above.
        ui->board->Ctr().ShowMessage(c.asked, {0, 0, 0});
        driver->Frames(1);
        EXPECT_EQ(Msg().text(), Localized(c.shown));
        EXPECT_EQ(Msg().txtMsg->gradientTop(), game::ColorUtil::HexToColor(c.top));
    }
}

TEST_F(UIRootTest, ABoardMessageAppearsOverItsPlaceAndStaysOnTheScreen) {
    Msg().ShowChargeBattery({0, 1, 0});
    driver->Frames(1);
    auto middle = Rect("//InGameMessage/msgPanel");
    // The screen is 720 wide and a place at x 0 is in its middle, so the panel's centre belongs at
    // 360, give or take 2.
    EXPECT_NEAR(middle.x + middle.width / 2, 360, 2);
    EXPECT_GT(middle.y + middle.height / 2, 640 + 128) << "above the position";

    Msg().ShowChargeBattery({-2.7f, 1, 0}); // over the left column
    driver->Frames(1);
    auto left = Rect("//InGameMessage/msgPanel");
    // The check above puts a place one unit up at 640 + 128. At that scale x -2.7 lies at 360 -
    // 345.6 = 14.4, so a panel wider than about 29 centred there would cross the left edge unless
    // it is moved inwards.
    EXPECT_GE(left.x, 0);
    EXPECT_LE(left.xMax(), 720);
}

TEST_F(UIRootTest, PowerModeShowsItsBannerAndIsKept) {
    auto* power = ui->PowerMode();
    ASSERT_NE(power, nullptr);
    EXPECT_FALSE(power->root->activeSelf()) << "hidden until a switch";

    // Each pass waits until the banner is hidden again, so the second switch also starts from a
    // hidden banner.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        power->SetPowerMode(on);
        // Read before any time passes: the mode is stored by the call itself, not at the end of
        // the banner's show.
        EXPECT_EQ(UserAPI::GetModeData().PowerMode, on);
        driver->Wait(0.7);
        EXPECT_TRUE(power->root->activeSelf());
        EXPECT_EQ(power->txtTitle->text(), Localized("power_mode") + (on ? " ON" : " OFF"));
        // Index 1 is the mark for on and index 0 the one for off; exactly one of them shows.
        EXPECT_EQ(power->checkMarks[1]->activeSelf(), on);
        EXPECT_EQ(power->checkMarks[0]->activeSelf(), !on);
        EXPECT_NEAR(power->root->transform().localScale().x, 1, 0.01);
        driver->Wait(1.5);
        EXPECT_FALSE(power->root->activeSelf()) << "it shrinks away after a second";
    }
}

} // namespace
} // namespace hud_test
