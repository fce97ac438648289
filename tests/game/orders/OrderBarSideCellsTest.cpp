// The order bar's side cells over a stand-in board: the cells in the order they stand on
// screen, the fixed-order cell that delivers its line, the customer quests' cells that take
// hand-ins, and the daily quests' cell.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/json/StateReport.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestDriver.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/WalletLinks.h"
#include "game/data/tables/GameTables.h"
#include "game/hud/ILimitedGoods.h"
#include "game/orders/CustomerQuestManager.h"
#include "game/orders/FixedOrderManager.h"
#include "game/orders/OrderManager.h"
#include "game/orders/QuestManager.h"
#include "game/orders/UIOrderList.h"
#include "game/root/GameEntry.h"
#include "game/ui/UIFactory.h"
#include "tests/game/RecordingEventBox.h"
#include "tests/game/TestWallet.h"
#include "tests/game/orders/OrderFixture.h"

namespace orders_test {
namespace {

using game::UIOrderList;
using game::UserAPI;

struct OrderBarSideCellsTest : ::testing::Test {
    // Declared before the engine, which writes into it: members are destroyed in reverse order, so
    // the directory outlasts the engine.
    engine::testing::TempDir data;
    engine::Engine engine{engine::EngineOptions{
        .dataDir = data.path, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 5}};
    game::GameRun& run = game::GameEntry::MakeRun(engine);
    engine::testing::TestDriver driver{engine};
    FakeItems items;
    game::OrderOriginData origins;
    game::OrderEventData events;
    game::OrderFixedData fixedTable;
    game::CustomQuestData questTable;
    std::unique_ptr<game::OrderManager> mgr;
    std::unique_ptr<game::FixedOrderManager> fixed;
    std::unique_ptr<game::CustomerQuestManager> quests;
    std::unique_ptr<game::QuestManager> daily;
    std::shared_ptr<FakeBoard> board = std::make_shared<FakeBoard>();
    game_test::RecordingEventBox box;
    // Stands after box so that the link is destroyed before the object it points to.
    engine::Subscription boxLink;
    UIOrderList* bar = nullptr;

    OrderBarSideCellsTest() {
        UserAPI::LoadAllData();
        box.givesBack = false;
        boxLink = game::WalletLinks::Get().SetEventBox(&box);
        game_test::MakeWallet({{1, 1000}, {2, 2000}});
        origins.AddItem(OriginRow(200));
        mgr = std::make_unique<game::OrderManager>(origins, events, items);
        mgr->AddOrderOrigin(200, false);
        // One group, a count of 1 to 1 and levels of 2 to 2 leave the random draw no choice: each
        // fixed order asks for one level 2 item and pays 4 diamonds, which the delivery test
        // counts on.
        fixedTable.AddItem({.orderNumRange = 100,
                            .originGroups = {700},
                            .originGroupRate = {100},
                            .mergeScopeMin = 2,
                            .mergeScopeMax = 2,
                            .orderCountMin = 1,
                            .orderCountMax = 1,
                            .orderCountRates = {100},
                            .rewards = {{game::ItemType::Dia, 0, 0, 4}}});
        fixed = std::make_unique<game::FixedOrderManager>(fixedTable, items);
        game::CustomerQuestProperty quest;
        quest.id = 1;
        quest.characterId = 101;
        quest.triggerOrderLoop = -1;
        quest.mergeItemGroup = 300;
        // The complete lists run in parallel, one entry per step. This quest has a single step,
        // reached at two hand-ins and paying 50 gold.
        quest.completeCounts = {2};
        quest.completeRewardTypes = {game::ItemType::Gold};
        quest.completeRewardValues = {""};
        quest.completeRewardQtys = {50};
        questTable.AddItem(quest);
        quests = std::make_unique<game::CustomerQuestManager>(questTable);
        daily = std::make_unique<game::QuestManager>(game::GameTables::Get().dailyQuestData);
    }
    // The body runs before any member is destroyed, so the bar is taken down and a frame passes
    // while the managers, the board and the engine still exist. The bar is null when a test has
    // not called Start.
    ~OrderBarSideCellsTest() override {
        if (bar) {
            engine::GameObject::Destroy(&bar->gameObject());
        }
        driver.Frames(1);
    }
    void Start(std::vector<Order> saved) {
        // The orders have to be in the user data before Init, because the bar takes them up from
        // there as it would after a restart.
        UserAPI::GetOrderData().activeOrders = std::move(saved);
        auto* screen = game::UIFactory::Fill("screen", nullptr);
        bar = UIOrderList::Build(&screen->transform());
        bar->Init(*mgr, board);
        driver.Frames(60);
    }
    // The kinds of the cells shown, left to right, as the dump tells them.
    std::vector<std::string> Row() {
        std::vector<std::string> kinds;
        auto dump = engine::StateReport::Collect();
        for (const auto& cell : dump["orders"]["row"]) {
            kinds.push_back(cell["kind"]);
        }
        return kinds;
    }
    // Builds strings rather than keeping the literals, so that the comparison with Row() is by
    // content and of the same type.
    static std::vector<std::string> Kinds(std::initializer_list<const char*> kinds) {
        return {kinds.begin(), kinds.end()};
    }
};

TEST_F(OrderBarSideCellsTest, CellsComeInScreenOrderAndTheDumpShowsTheRow) {
    Start({MakeOrder(200, 1, {{ShopType::A, 1, 4}}), MakeOrder(200, 2, {{ShopType::A, 1, 5}}),
           MakeOrder(200, 3, {{ShopType::A, 1, 6}})});
    ASSERT_EQ(bar->Cells().size(), 3u);
    EXPECT_EQ(bar->Cells().front()->order()->Prop.orderNum, 1);
    // The last order becomes deliverable and moves to the front of the row.
    board->onBoard[{1, 6}] = 1;
    game::GameEvents::OnRemovedBoardItem().Raise();
    driver.Frames(30);
    EXPECT_EQ(bar->Cells().front()->order()->Prop.orderNum, 3) << "the first cell on screen";
    EXPECT_EQ(bar->FirstOrder()->Prop.orderNum, 1) << "the first that cannot be delivered";
    EXPECT_EQ(Row(), Kinds({"dailyQuest", "order", "order", "order", "reorder"}));
}

TEST_F(OrderBarSideCellsTest, TheFixedOrderCellDeliversItsLineAndTheNextOrderFollows) {
    // Unlocked before the bar is built, so the cell is there from the start. Without the unlock
    // the row has no fixedOrder cell, as the screen order test shows.
    UserAPI::GetContentsData().UnLockContents.insert_or_assign(game::UnLockContent::FixedOrder,
                                                               true);
    Start({MakeOrder(200, 1, {{ShopType::A, 1, 4}})});
    auto* cell = bar->FixedOrderCell();
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->order());
    EXPECT_EQ(cell->order()->Prop.orderNum, 1);
    EXPECT_EQ(Row(), Kinds({"dailyQuest", "fixedOrder", "order", "reorder"}));
    // Refers into the order on offer, so it is used only before the delivery replaces that order.
    // Further down the cell is asked afresh.
    const auto& asked = cell->order()->Items.front();
    EXPECT_EQ(asked.Group, 3) << "the kettle's chain at level 2";

    board->onBoard[{asked.Group, asked.Value}] = 1;
    game::GameEvents::OnRemovedBoardItem().Raise();
    driver.Frames(30);
    int64_t dia = UserAPI::GetAssetData().Dia;
    // Two taps with no frame between them: the second finds the delivery already made, so the
    // balance rises by 4 and not by 8, and one item is taken.
    cell->OnClickComplete();
    cell->OnClickComplete();
    driver.Frames(120);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, dia + 4) << "paid once";
    EXPECT_EQ(board->taken.size(), 1u);
    EXPECT_EQ(fixed->Ctr().DailyCount(), 1);
    ASSERT_TRUE(cell->order());
    EXPECT_EQ(cell->order()->Prop.orderNum, 2) << "the next fixed order comes in";
    auto dump = engine::StateReport::Collect()["fixedOrders"];
    // The number is that of the order now on offer, while today counts what has been delivered,
    // hence 2 and 1 after one delivery.
    EXPECT_EQ(dump["number"], 2);
    EXPECT_EQ(dump["today"], 1);

    // Today's tenth delivered: the cell goes and the orders close up.
    fixed->Ctr().SetDailyCount(9);
    board->onBoard[{cell->order()->Items.front().Group, cell->order()->Items.front().Value}] = 1;
    game::GameEvents::OnRemovedBoardItem().Raise();
    driver.Frames(30);
    cell->OnClickComplete();
    driver.Frames(120);
    EXPECT_FALSE(cell->order());
    EXPECT_EQ(Row(), Kinds({"dailyQuest", "order", "reorder"}));
}

TEST_F(OrderBarSideCellsTest, ACustomerQuestsCellTakesHandInsUntilTheQuestIsDone) {
    Start({MakeOrder(200, 1, {{ShopType::A, 1, 4}})});
    // The quest starts while the bar is already up, so its cell has to join a standing row rather
    // than be built with it.
    quests->Ctr().AddQuest(101);
    driver.Frames(60);
    ASSERT_EQ(bar->CustomerQuestCells().size(), 1u);
    EXPECT_EQ(Row(), Kinds({"dailyQuest", "customerQuest", "order", "reorder"}));
    EXPECT_EQ(UIOrderList::CustomerQuestCount(), 1);

    game::BoardItemProperty stamp;
    stamp.group = 300;
    stamp.value = 4;
    // A copy that differs in its group alone, so a refusal can only come from the group: the quest
    // takes 300, not 301.
    game::BoardItemProperty recipe = stamp;
    recipe.group = 301;
    EXPECT_FALSE(bar->HandInQuestItem(recipe, {})) << "no quest asks for recipes";
    // The result tells whether a quest took the item. With two needed, the first and second
    // hand-ins give true and the third false, so the caller knows that item was not used.
    EXPECT_TRUE(bar->HandInQuestItem(stamp, {}));
    EXPECT_TRUE(bar->HandInQuestItem(stamp, {}));
    EXPECT_FALSE(bar->HandInQuestItem(stamp, {})) << "the quest has all it needs";
    driver.Frames(60);
    auto* cell = bar->GetCustomerQuestCell(300);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->txtProgress->text(), "2 / 2");
    EXPECT_TRUE(cell->goIndicator->activeSelf()) << "a step can be claimed";
    auto dump = engine::StateReport::Collect()["customerQuests"]["current"];
    EXPECT_EQ(dump["character"], 101);
    EXPECT_EQ(dump["items"], 2);

    auto* quest = quests->GetQuestAtCharacter(101);
    // The step is claimed before the quest is cleared, and the quest pointer is not used once
    // ClearQuest has run.
    ASSERT_TRUE(quest->ClaimStep(0));
    ASSERT_TRUE(quests->ClearQuest(101));
    driver.Frames(30);
    EXPECT_TRUE(bar->CustomerQuestCells().empty());
    EXPECT_EQ(Row(), Kinds({"dailyQuest", "order", "reorder"}));
}

TEST_F(OrderBarSideCellsTest, TheDailyQuestsCellCountsClaimsAndShowsItsBadge) {
    Start({MakeOrder(200, 1, {{ShopType::A, 1, 4}})});
    auto* cell = bar->QuestCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->gameObject().activeSelf());
    EXPECT_EQ(cell->txtCount->text(), "0 / 5");
    EXPECT_FALSE(cell->goIndicator->activeSelf());
    auto* first = daily->DailyQuests().front();
    // Progress is set by action type and not by quest, so the first quest's own type and goal make
    // it claimable whatever the table holds.
    daily->SetDailyQuestProgress(first->Prop().actionType, first->Goal());
    driver.Frames(5);
    EXPECT_TRUE(cell->goIndicator->activeSelf()) << "a quest can be claimed";
}

struct Goods : game::ILimitedGoods {
    std::vector<game::SavedItemInfo> offers;
    std::vector<game::SavedItemInfo> ShopProducts() const override { return offers; }
    void OnPurchase(const game::SavedItemInfo&) override {}
    void OnLackOfDia() override {}
};

TEST_F(OrderBarSideCellsTest, AnAskedItemOnSaleInTheShopCarriesItsTagUntilBought) {
    Goods goods;
    // Matches the first asked item in both group and level. The second, group 1 at level 5, is of
    // the same chain and still gets no tag, so both have to agree.
    goods.offers = {{.id = "a", .group = 1, .value = 4}};
    auto shop = game::ILimitedGoods::Set(&goods);
    Start({MakeOrder(200, 1, {{ShopType::A, 1, 4}, {ShopType::A, 1, 5}})});
    const auto& slots = bar->Cells().front()->items();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_TRUE(slots[0]->shopIcon->activeSelf());
    EXPECT_FALSE(slots[1]->shopIcon->activeSelf()) << "not on sale";
    goods.offers[0].purchased = true;
    // The event for board changes also makes the cells look at the shop again. The offer stays in
    // the list, so it is its purchased flag that removes the tag.
    game::GameEvents::OnRemovedBoardItem().Raise();
    driver.Frames(30);
    EXPECT_FALSE(slots[0]->shopIcon->activeSelf()) << "bought: the tag goes";
}

} // namespace
} // namespace orders_test
