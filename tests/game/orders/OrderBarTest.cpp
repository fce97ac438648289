// The order bar and its cells over a stand-in board: what the cells mark, where new orders
// stand, and what a delivery takes, pays and records.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/json/StateReport.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestDriver.h"
#include "game/data/DateLifeCycle.h"
#include "game/data/GameEvents.h"
#include "game/data/GameLog.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/WalletLinks.h"
#include "game/data/tables/GameTables.h"
#include "game/orders/OrderManager.h"
#include "game/orders/ReorderMessage.h"
#include "game/orders/UIOrderList.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/root/GameEntry.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIMessagePopup.h"
#include "game/ui/UIViews.h"
#include "tests/game/RecordingEventBox.h"
#include "tests/game/TestWallet.h"
#include "tests/game/orders/OrderFixture.h"

namespace orders_test {
namespace {

using game::ItemType;
using game::UIOrderList;
using game::UIOrderListCell;

using EventBox = game_test::RecordingEventBox;

struct OrderBarTest : ::testing::Test {
    engine::testing::TempDir data;
    engine::Engine engine{engine::EngineOptions{
        .dataDir = data.path, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 5}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine);
    engine::testing::TestDriver driver{engine};
    FakeItems items;
    game::OrderOriginData origins;
    game::OrderEventData events;
    std::unique_ptr<game::OrderManager> mgr;
    std::shared_ptr<FakeBoard> board = std::make_shared<FakeBoard>();
    EventBox box;
    engine::Subscription boxLink;
    UIOrderList* bar = nullptr;
    // Announcements by order id; the delivery test expects exactly one for each order that came
    // in.
    std::map<std::string, int> starts;
    // Declared last, so it is destroyed first: its handler writes to starts, which has to be there
    // as long as the handler can be called.
    engine::Subscription startSub;

    OrderBarTest() {
        game::UserAPI::LoadAllData();
        boxLink = game::WalletLinks::Get().SetEventBox(&box);
        game_test::MakeWallet({{1, 1000}, {2, 2000}});
        origins.AddItem(OriginRow(200));
        origins.AddItem(OriginRow(700));
        mgr = std::make_unique<game::OrderManager>(origins, events, items);
        mgr->AddOrderOrigin(200, false);
        mgr->AddOrderOrigin(700, false);
        startSub = game::GameEvents::OnOrderStart().Subscribe(
            [this](const Order& o) { ++starts[Id(o.Prop)]; });
    }
    // Skips a bar that is null, so a test that destroys the bar itself has to clear the pointer,
    // as the quitting test does.
    ~OrderBarTest() override {
        if (bar) {
            engine::GameObject::Destroy(&bar->gameObject());
        }
        driver.Frames(1);
    }

    // Called once the managers exist, with the user data filled before Init reads it. The 60
    // frames let the cells come in, so that tests start from a row at rest.
    void Start(std::vector<Order> saved) {
        game::UserAPI::GetOrderData().activeOrders = std::move(saved);
        auto* screen = game::UIFactory::Fill("screen", nullptr);
        bar = UIOrderList::Build(&screen->transform());
        bar->Init(*mgr, board);
        driver.Frames(60);
    }
    // Needs both origin and number, as each origin numbers its own orders. Null when no cell shows
    // that order. Cells are reused, so a pointer kept over a delivery may later show another
    // order.
    UIOrderListCell* CellOf(int32_t origin, int32_t num) {
        for (const auto& cell : bar->Cells()) {
            if (cell && cell->order() && cell->order()->Prop.originGroup == origin &&
                cell->order()->Prop.orderNum == num) {
                return cell.get();
            }
        }
        return nullptr;
    }
    // One flag for each asked item, in the order they are asked, so that two alike can be told
    // apart. The cell has to hold an order.
    std::vector<bool> Marks(UIOrderListCell* cell) {
        std::vector<bool> marks;
        for (const auto& item : cell->order()->Items) {
            marks.push_back(item.Success);
        }
        return marks;
    }
    // The live list and not a copy, so clearing it changes what the game takes as active.
    std::vector<Order>& Active() { return game::UserAPI::GetOrderData().activeOrders; }
    // The cells keep their old marks until this event is raised. A test that edits the board
    // without it leaves them out of date on purpose.
    void BoardChanged() {
        game::GameEvents::OnRemovedBoardItem().Raise();
        driver.Frames(30);
    }
    Order Paying(int32_t num, std::vector<MergeItemProperty> asked) {
        Order order = MakeOrder(200, num, std::move(asked));
        // The quantity of 3 is there to tell one event box entry from three: a delivery is
        // expected to add {400, 2} once.
        order.Prop.RewardItems = {{0, 0, ItemType::Gold, 25}, {400, 2, ItemType::BoardItem, 3}};
        return order;
    }
};

TEST_F(OrderBarTest, CellsMarkWhatTheBoardAndTheInventoryHoldAndTheDumpShowsIt) {
    board->onBoard[{1, 3}] = 1;
    Start({MakeOrder(200, 7, {{ShopType::A, 1, 3}, {ShopType::A, 1, 3}}),
           MakeOrder(700, 4, {{ShopType::C, 3, 2}})});
    ASSERT_EQ(bar->Cells().size(), 2u);
    auto* twin = CellOf(200, 7);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->gameObject().name(), "order_200_7");
    // Two alike asked for, one there: the first slot is found, the second missing.
    EXPECT_EQ(Marks(twin), (std::vector<bool>{true, false}));
    EXPECT_FALSE(twin->btnComplete->activeSelf());
    EXPECT_EQ(bar->FirstOrder()->Prop.orderNum, 7);

    // One on the board and one in the inventory together cover the two asked for, so both slots
    // are marked and the button shows.
    board->inInventory[{1, 3}] = 1;
    BoardChanged();
    EXPECT_EQ(Marks(twin), (std::vector<bool>{true, true}));
    EXPECT_TRUE(twin->btnComplete->activeSelf());
    EXPECT_EQ(bar->FirstOrder()->Prop.orderNum, 4) << "the first order that cannot be delivered";
    // Group and level both have to match: order 4 asks for level 2 of group 3, so level 3 of the
    // same group is not asked.
    EXPECT_TRUE(bar->IsAsked(3, 2));
    EXPECT_FALSE(bar->IsAsked(3, 3));

    auto dump = engine::StateReport::Collect()["orders"];
    ASSERT_EQ(dump["orders"].size(), 2u);
    const auto& front = dump["orders"][0];
    EXPECT_EQ(front["number"], 7) << "a deliverable order moves to the front";
    EXPECT_EQ(front["items"][1]["marked"], true);
    EXPECT_EQ(front["items"][1]["group"], 1);
    EXPECT_EQ(front["deliverable"], true);
    EXPECT_EQ(dump["orders"][1]["items"][0]["marked"], false);
}

TEST_F(OrderBarTest, ADeliveryTakesTheItemsPaysOnceAndTheBarRefills) {
    // The pair is split between board and inventory, so the delivery has to draw on both to make
    // up its two.
    board->onBoard[{1, 3}] = 1;
    board->inInventory[{1, 3}] = 1;
    Start({Paying(7, {{ShopType::A, 1, 3}, {ShopType::A, 1, 3}}),
           MakeOrder(700, 4, {{ShopType::C, 3, 2}})});
    auto* cell = CellOf(200, 7);
    ASSERT_TRUE(cell && cell->btnComplete->activeSelf());
    int64_t gold = game::UserAPI::GetAssetData().Gold;
    int orderCompletes = 0;
    auto sub =
        game::GameEvents::OnOrderComplete().Subscribe([&](const Order&) { ++orderCompletes; });

    cell->OnClickComplete();
    // Everything is settled at the tap, before any item has arrived.
    EXPECT_EQ(board->taken.size(), 2u);
    EXPECT_EQ(board->CountOnBoard(1, 3) + board->CountInInventory(1, 3), 0);
    EXPECT_EQ(game::UserAPI::GetAssetData().Gold, gold + 25);
    EXPECT_EQ(box.added, (std::vector<std::pair<int32_t, int32_t>>{{400, 2}}))
        << "a board-item reward is one entry of the event box";
    EXPECT_EQ(orderCompletes, 1);
    EXPECT_EQ(game::UserAPI::GetPassData().salesCount, 1);
    EXPECT_TRUE(cell->isOrderComplete());
    // The balance, the box and the order are settled by the first tap, so this one has to find the
    // cell complete and leave them alone.
    cell->OnClickComplete();
    EXPECT_EQ(orderCompletes, 1) << "a second tap does nothing";

    // Long enough for the items to land and the replacement to come in. The same checks on items
    // and gold follow again, because an arrival must not take or pay a second time.
    driver.Frames(180);
    EXPECT_EQ(board->taken.size(), 2u);
    EXPECT_EQ(game::UserAPI::GetAssetData().Gold, gold + 25);
    ASSERT_EQ(bar->Cells().size(), 2u) << "the replacement took the delivered cell's place";
    EXPECT_EQ(Active().size(), 2u);
    for (const auto& c : bar->Cells()) {
        EXPECT_NE(c->order()->Prop.orderNum, 7);
    }
    // The delivered cell may be back in the row with a new order, so being active is fine; what it
    // must not do is still show order 7.
    EXPECT_FALSE(cell->gameObject().activeSelf() && cell->order() &&
                 cell->order()->Prop.orderNum == 7);
    for (const auto& [id, count] : starts) {
        EXPECT_EQ(count, 1) << id;
    }
    EXPECT_GE(board->checks, 2);
}

TEST_F(OrderBarTest, ADeliveryWhoseItemsHaveGoneTakesAndPaysNothing) {
    board->onBoard[{1, 3}] = 1;
    board->onBoard[{2, 2}] = 1;
    Start({Paying(7, {{ShopType::A, 1, 3}, {ShopType::B, 2, 2}})});
    auto* cell = CellOf(200, 7);
    ASSERT_TRUE(cell && cell->btnComplete->activeSelf());
    int64_t gold = game::UserAPI::GetAssetData().Gold;
    // The second item went without the cell hearing of it.
    board->onBoard[{2, 2}] = 0;
    // The button still stands on old marks, so the tap itself has to look at the board again
    // before it takes anything.
    cell->OnClickComplete();
    driver.Frames(60);
    // The first item was there to be taken and still stays put: all items are checked before any
    // is removed, so a failed delivery leaves no half-taken order.
    EXPECT_TRUE(board->taken.empty());
    EXPECT_EQ(board->CountOnBoard(1, 3), 1);
    EXPECT_EQ(game::UserAPI::GetAssetData().Gold, gold);
    EXPECT_TRUE(box.added.empty());
    ASSERT_EQ(Active().size(), 1u);
    EXPECT_EQ(Active().front().Prop.orderNum, 7);
    EXPECT_FALSE(cell->isOrderComplete());
    // The failed tap also brings the cell up to date: the second mark goes, and the button with
    // it, though no event was raised.
    EXPECT_FALSE(cell->btnComplete->activeSelf());
    EXPECT_EQ(Marks(cell), (std::vector<bool>{true, false}));
}

TEST_F(OrderBarTest, QuittingDuringTheFlightKeepsTheDeliveryWhole) {
    board->onBoard[{1, 3}] = 1;
    Start({Paying(7, {{ShopType::A, 1, 3}}), MakeOrder(700, 4, {{ShopType::C, 3, 2}})});
    int64_t gold = game::UserAPI::GetAssetData().Gold;
    CellOf(200, 7)->OnClickComplete();
    // Two frames leave the items in the air, which is the moment the save has to be whole already.
    driver.Frames(2);
    game::UserAPI::SaveAllData(false);
    engine::GameObject::Destroy(&bar->gameObject());
    // Cleared so that the fixture's destructor does not destroy the bar again.
    bar = nullptr;
    driver.Frames(120);

    // Replaces the state in memory with what was saved during the flight, so the checks below read
    // the file's account of the delivery.
    game::UserAPI::LoadAllData();
    const auto& saved = game::UserAPI::GetOrderData();
    EXPECT_EQ(game::UserAPI::GetAssetData().Gold, gold + 25);
    EXPECT_EQ(board->taken.size(), 1u);
    // Both lists are searched, since an order kept in either one could be offered and paid again.
    for (const auto* list : {&saved.activeOrders, &saved.pendingOrders}) {
        for (const auto& o : *list) {
            EXPECT_NE(o.Prop.orderNum, 7) << "the delivered order is gone for good";
        }
    }
    EXPECT_EQ(game::UserAPI::GetPassData().salesCount, 1);
}

TEST_F(OrderBarTest, NewOrdersComeInAtTheFrontAndReuseDeliveredCells) {
    board->onBoard[{1, 3}] = 5;
    Start({Paying(7, {{ShopType::A, 1, 3}}), MakeOrder(700, 4, {{ShopType::C, 3, 2}})});
    auto* delivered = CellOf(200, 7);
    delivered->OnClickComplete();
    // The row holds still while the items fly: the replacement waits for the cell to go.
    driver.Frames(2);
    EXPECT_EQ(bar->Cells().size(), 2u);
    EXPECT_EQ(game::UserAPI::GetOrderData().activeOrders.size(), 2u) << "but is recorded";
    driver.Frames(180);
    // Then it is shown in the delivered cell, taken back from the pool, at the front.
    ASSERT_EQ(bar->Cells().size(), 2u);
    EXPECT_TRUE(delivered->gameObject().activeSelf());
    ASSERT_TRUE(delivered->order());
    EXPECT_NE(delivered->order()->Prop.orderNum, 7);
    EXPECT_EQ(delivered->transform().GetSiblingIndex(), bar->OrderCellFrontSiblingIdx());

    // An origin registered while the bar is empty shows its order at once, topped up to the
    // two orders a game starts with.
    game::UserAPI::GetOrderData().activeOrders.clear();
    // Walks a copy, because OnDestroyCell takes cells out of the bar's own list and would upset a
    // loop over it. The copied pointers also keep each cell alive for its call.
    for (const auto& c : std::vector(bar->Cells())) {
        bar->OnDestroyCell(c.get());
    }
    ASSERT_TRUE(bar->Cells().empty());
    origins.AddItem(OriginRow(900));
    mgr->AddOrderOrigin(900, true);
    driver.Frames(60);
    // One order is origin 900's own first, and the other is the top-up to two. None is left
    // pending, as the empty bar takes them at once.
    ASSERT_EQ(bar->Cells().size(), 2u);
    EXPECT_TRUE(CellOf(900, 1));
    EXPECT_TRUE(game::UserAPI::GetOrderData().pendingOrders.empty());
}

TEST_F(OrderBarTest, GeneratorsRegisteringAgainOnALaterRunQueueNothingMore) {
    Start({MakeOrder(200, 7, {{ShopType::A, 1, 3}}), MakeOrder(700, 4, {{ShopType::C, 3, 2}})});
    origins.AddItem(OriginRow(900));
    origins.AddItem(OriginRow(990));
    // A last number on record marks origin 900 as known from an earlier run, so registering it
    // queues nothing. Origin 990 has no such record and gets one order.
    game::UserAPI::GetOrderData().lastOrderNum.insert_or_assign("order/origin_900/latest_idx", 6);
    mgr->AddOrderOrigin(900, true);
    EXPECT_TRUE(game::UserAPI::GetOrderData().pendingOrders.empty());
    mgr->AddOrderOrigin(990, true);
    ASSERT_EQ(game::UserAPI::GetOrderData().pendingOrders.size(), 1u) << "a new origin does";
    EXPECT_EQ(game::UserAPI::GetOrderData().pendingOrders[0].Prop.originGroup, 990);
    EXPECT_EQ(bar->Cells().size(), 2u) << "and waits for the next delivery";
}

TEST_F(OrderBarTest, ATopItemsRewardStandsBeforeTheOrdersPaysOnceAndIsKeptUntilClaimed) {
    // The key is group and level joined by an underscore. It is put in before Start, so the bar
    // has to build this cell from the save.
    game::UserAPI::GetContentsData().highLevelRewards.insert_or_assign(
        "7_5", game::ContentsData::HighLevelReward{7, 5});
    Start({MakeOrder(200, 1, {{ShopType::A, 1, 3}}), MakeOrder(700, 2, {{ShopType::C, 3, 2}})});
    ASSERT_EQ(bar->HighLevelRewardCells().size(), 1u) << "a saved reward shows again";

    bar->InsertHighLevelReward(1, 9, true);
    // The repeat has to add nothing: three cells are expected below, for 7_5, 1_9 and 3_8, where a
    // second 1_9 would make four.
    bar->InsertHighLevelReward(1, 9, true);
    EXPECT_TRUE(game::UserAPI::GetContentsData().highLevelRewards.contains("1_9"))
        << "saved at once, before its cell shows";
    bar->InsertHighLevelReward(3, 8, true);
    driver.Frames(60);
    ASSERT_EQ(bar->HighLevelRewardCells().size(), 3u)
        << "one cell for each chain's top item, also when their scrolls overlap";
    // Rewards stand in the order they came: the saved 7_5 at 0, then 1_9 at 1 and 3_8 at 2.
    EXPECT_EQ(bar->HighLevelRewardCells()[1]->group(), 1);
    auto* reward = bar->HighLevelRewardCells()[1].get();
    EXPECT_EQ(reward->group(), 1);
    for (const auto& cell : bar->Cells()) {
        EXPECT_LT(reward->transform().GetSiblingIndex(), cell->transform().GetSiblingIndex());
    }
    // A new order still comes in at the front of the orders, after the rewards.
    Active().clear();
    bar->InsertOrder(MakeOrder(200, 3, {{ShopType::A, 1, 2}}));
    driver.Frames(60);
    auto* fresh = CellOf(200, 3);
    ASSERT_NE(fresh, nullptr);
    // Three reward cells fill the first three places from the start index, so the first place for
    // an order is the start plus 3.
    EXPECT_EQ(fresh->transform().GetSiblingIndex(), bar->StartSiblingIdx() + 3);

    const int64_t dia = game::UserAPI::GetAssetData().Dia;
    reward->OnClick();
    reward->OnClick();
    driver.Frames(30);
    EXPECT_EQ(game::UserAPI::GetAssetData().Dia, dia + 9) << "paid once";
    EXPECT_TRUE(game::GameLog::IsReceivedHighLevelReward(1, 9));
    EXPECT_FALSE(game::UserAPI::GetContentsData().highLevelRewards.contains("1_9"));
    EXPECT_EQ(bar->HighLevelRewardCells().size(), 2u);
    auto dump = engine::StateReport::Collect()["orders"]["highLevelRewards"];
    // Claiming 1_9 leaves 7_5 and 3_8, with the older one still first.
    ASSERT_EQ(dump.size(), 2u);
    EXPECT_EQ(dump[0]["group"], 7);
}

TEST_F(OrderBarTest, TheGoToBuildingCellShowsWhileADecorationCanBeBoughtAndATapHidesIt) {
    // The decorations and their prices have to be loaded before the bar is built, as the cell's
    // showing depends on them.
    game::OutGameBuilds::Get().Load(game::GameTables::Get());
    game::UserAPI::GetAssetData().Gold = 0;
    Start({MakeOrder(200, 1, {{ShopType::A, 1, 3}})});
    ASSERT_TRUE(bar->outGameCell);
    EXPECT_FALSE(bar->outGameCell->activeSelf()) << "nothing affordable";
    // It keeps the first place in the row even while hidden.
    EXPECT_EQ(bar->outGameCell->transform().GetSiblingIndex(), 0);

    game::UserController::Instance()->AddGold(5, false);
    driver.Frames(10);
    EXPECT_FALSE(bar->outGameCell->activeSelf()) << "the first decoration costs more";
    // The balance goes from 5 to 1005, which is enough for the first decoration, so its price lies
    // between the two.
    game::UserController::Instance()->AddGold(1000, false);
    driver.Frames(10);
    EXPECT_TRUE(bar->outGameCell->activeSelf());
    EXPECT_EQ(engine::StateReport::Collect()["orders"]["outGameCell"], true);

    // The cell is hidden by the tap itself, with no frame run before the check.
    bar->OnClickOutGame();
    EXPECT_FALSE(bar->outGameCell->activeSelf());
}

// What the shop would show a player short of diamonds.
struct ShortageOffers : game::IWalletOffers {
    // Keeps each request in turn, so a test can see both what ran short and that it was reported
    // once.
    std::vector<ItemType> lowResource;
    void OpenFreeDiaGift() override {}
    // Turns down the single-chance offer, so that a shortage is expected to reach OpenLowResource.
    bool OfferOnlyOneChance() override { return false; }
    void OpenLowResource(ItemType type) override { lowResource.push_back(type); }
};

TEST_F(OrderBarTest, ReOrdersReplaceEveryOrderFiveTimesADayForARisingPrice) {
    auto* views = game::UIViews::Build();
    auto* popup = game::ReorderMessage::Build(*views);
    ShortageOffers offers;
    auto offersLink = game::WalletLinks::Get().SetOffers(&offers);
    Start({MakeOrder(200, 1, {{ShopType::A, 1, 3}}), MakeOrder(700, 2, {{ShopType::C, 3, 2}})});
    auto* cell = bar->ReOrder();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->transform().GetSiblingIndex(), bar->rootListCell->transform().childCount() - 1)
        << "the re-order cell ends the row";
    EXPECT_EQ(cell->CurrentCount(), 5);
    EXPECT_EQ(cell->needProfit->text(), "Free");
    // A reference to the live balance: assigning to it gives the player diamonds, and reading it
    // shows what a re-order took.
    auto& dia = game::UserAPI::GetAssetData().Dia;
    dia = 30;
    // The player taps the cell and presses a button of the confirmation (0 confirm, 1 cancel);
    // a re-order makes the bar a fresh cell, which `cell` then points to. False when no
    // confirmation opened.
    auto press = [&](int button) {
        driver.Tap("//reOrderCell/btnReOrder");
        driver.Frames(30);
        if (!popup->isOpen()) {
            return false;
        }
        popup->OnConfirm(button);
        driver.Frames(60);
        // The bar makes a new cell after a confirmed re-order, so the old pointer is given up
        // before anyone reads a count from it.
        cell = bar->ReOrder();
        return true;
    };

    int started = 0;
    // Subscribed after Start, so the orders the bar opened with are not counted.
    auto counting = game::GameEvents::OnOrderStart().Subscribe([&](const Order&) { ++started; });
    // Cancelled: nothing moves.
    ASSERT_TRUE(press(1));
    EXPECT_EQ(popup->txtPrice->text(), "Free");
    EXPECT_EQ(started, 0);
    EXPECT_EQ(cell->CurrentCount(), 5);
    ASSERT_TRUE(press(0));
    EXPECT_EQ(dia, 30) << "the first of the day is free";
    EXPECT_GE(started, 2) << "new orders came in";
    EXPECT_EQ(bar->Cells().size(), Active().size()) << "one cell per order, the old ones gone";
    EXPECT_EQ(cell->transform().GetSiblingIndex(), bar->rootListCell->transform().childCount() - 1);
    EXPECT_EQ(cell->CurrentCount(), 4) << "the fresh cell reads the count back";
    EXPECT_EQ(cell->NeedProfit(), 20);

    // A paid one, confirmed twice in a row as a quick finger does: paid once.
    dia = 1000;
    driver.Tap("//reOrderCell/btnReOrder");
    driver.Frames(30);
    ASSERT_TRUE(popup->isOpen());
    EXPECT_EQ(popup->txtPrice->text(), "20");
    popup->OnConfirm(0);
    popup->OnConfirm(0);
    driver.Frames(60);
    cell = bar->ReOrder();
    // Were each confirmation to pay, this would be 980 less the next price of 40. The count
    // likewise falls by one only, from 4 to 3.
    EXPECT_EQ(dia, 1000 - 20);
    EXPECT_EQ(cell->CurrentCount(), 3);
    // The back key closes it without paying.
    ASSERT_FALSE(popup->isOpen());
    dia = 40;
    driver.Tap("//reOrderCell/btnReOrder");
    driver.Frames(30);
    ASSERT_TRUE(popup->isOpen());
    popup->Close();
    driver.Frames(30);
    EXPECT_EQ(dia, 40);
    EXPECT_EQ(bar->ReOrder()->CurrentCount(), 3);

    // Two re-orders are used, so the third costs 40. The shortage is found at the tap, before the
    // confirmation opens, and uses up none of the three left.
    dia = 10;
    EXPECT_FALSE(press(0)) << "40 diamonds asked, 10 held: no confirmation";
    EXPECT_EQ(offers.lowResource, std::vector<ItemType>{ItemType::Dia}) << "the shortage instead";
    EXPECT_EQ(cell->CurrentCount(), 3);

    dia = 1000;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(press(0));
    }
    // The day's prices run free, 20, 40, 60 and 80. The last three come to 180, which leaves 820
    // and no re-orders.
    EXPECT_EQ(dia, 1000 - 40 - 60 - 80);
    EXPECT_EQ(cell->CurrentCount(), 0);
    EXPECT_FALSE(bar->IsReorderCellActive()) << "greyed for the rest of the day";
    EXPECT_FALSE(press(0));

    // A new day: within the minute the cell counts five again.
    driver.Clock(24 * 3600);
    // The standing cell looks at the day on its own as time passes, not only when it is built, so
    // just over a minute is enough and no new cell is needed.
    driver.Wait(61);
    EXPECT_EQ(cell->CurrentCount(), 5);
    EXPECT_TRUE(bar->IsReorderCellActive());
}

TEST_F(OrderBarTest, ASavedReOrderCountOutsideTheDaysRangeIsKeptToIt) {
    // The day is begun under the cell's own id before the count is saved, so the bar finds it
    // under way and keeps the saved count instead of starting again at five.
    game::DateLifeCycle day(game::DateLifeCycle::Type::Day, game::ReOrderCell::kDayCycleId);
    // The saved number is how many are left, so -3 is raised to 0 and the cell is greyed.
    game::UserAPI::UpdateLogData(game::ReOrderCell::kCountKey, -3);
    Start({MakeOrder(200, 1, {{ShopType::A, 1, 3}})});
    EXPECT_EQ(bar->ReOrder()->CurrentCount(), 0);
    EXPECT_FALSE(bar->IsReorderCellActive());
}

} // namespace
} // namespace orders_test
