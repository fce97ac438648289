// The inventory: slot prices and capacity, putting items away by dropping them on the bag,
// choosing them on the screen and getting them back when it closes, buying slots, sorting, and
// what survives a restart (a generator's battery cycle, a choice the game never finished).

#include "BoardFixture.h"

#include <set>

#include "game/board/BoardOriginItemBattery.h"
#include "game/board/BoardOriginItemBehaviour.h"
#include "game/board/IBoardServices.h"
#include "game/board/InventoryManager.h"
#include "game/board/UIGameInventory.h"
#include "game/board/UIInventory.h"
#include "game/data/TimeProvider.h"
#include "game/data/tables/InventoryCostData.h"

namespace board_test {
namespace {

using game::InventoryItem;
using game::InventoryManager;
using game::UIInventory;

// Plays the inventory through the player's gestures and then compares the board, the screen and
// the saved InItems list, which have to agree after each step. An item is dragged to the bag,
// chosen with a tap on its cell, and leaves the list for a board cell when the screen closes.
// Screen() and Shown() therefore need Open() first. The manager and the save are reached through
// static accessors, so tests also write to them directly to set up a case. After Restart() the
// tests look items up again and carry only plain values, such as ids and counts, across it.
struct InventoryTest : BoardTest {
    static InventoryManager& Inventory() { return InventoryManager::Instance(); }
    static std::vector<InventoryItem>& Stored() { return UserAPI::GetInventoryData().InItems; }
    UIInventory& Screen() const { return *UIInventory::Current(); }
    // A reference into the save, so a test can set the balance by assignment as well as read it.
    int64_t& Dia() const { return UserAPI::GetAssetData().Dia; }

    // The player's gestures.
    void Store(int x, int y) {
        // A failed ASSERT inside a helper returns from the helper only; the test goes on, but
        // without the frames below.
        ASSERT_TRUE(driver->Drag(Name(x, y), "//btnInventory"));
        driver->Frames(30);
    }
    void Open() {
        ASSERT_TRUE(driver->Tap("//btnInventory"));
        driver->Frames(40);
    }
    void TapCell(int index) {
        // Indexes count from zero and follow what the grid shows now. A chosen item leaves the
        // grid and the rest move up, so choosing two items means tapping cell 0 twice.
        ASSERT_TRUE(driver->Tap("//inventory/Panel/scroll/cells/cell_" + std::to_string(index)));
        driver->Frames(5);
    }
    void Close() {
        ASSERT_TRUE(driver->Tap("//inventory/Panel/btnClose"));
        driver->Frames(40);
    }
    // "group_value" of every item the screen shows, in its order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const auto& item : Screen().ShownItems()) {
            shown.push_back(game::ItemIdentity::Text(item.Group, item.Value));
        }
        return shown;
    }
    // Every cell holding this item.
    std::vector<std::pair<int, int>> CellsWith(int group, int value) const {
        std::vector<std::pair<int, int>> found;
        board().ForEachCell([&](BoardCellBehaviour& c) {
            // Empty cells have no item, so the null test has to come first.
            if (c.Item() && c.Item()->Group() == group && c.Item()->Value() == value) {
                found.emplace_back(c.X(), c.Y());
            }
        });
        return found;
    }
    std::map<std::string, int64_t> ChargeKeys(int64_t id) const {
        std::map<std::string, int64_t> keys;
        auto prefix = std::to_string(id);
        for (const auto& [key, value] : UserAPI::GetChargeData().Charged) {
            // The separator is part of the match, so id 1 finds "1/count" but not "12/count".
            // Searching backwards from position 0 can match only at the start of the key.
            if (key.rfind(prefix + "/", 0) == 0 || key.rfind(prefix + "_", 0) == 0) {
                keys[key] = value;
            }
        }
        return keys;
    }
};

// Uses plain TEST because no board is needed, so it creates the engine and loads the data itself
// before touching the manager.
TEST(InventoryPrices, SlotPricesCapacityAndAdPricesFollowTheTable) {
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    game::GameEntry::MakeRun(engine);
    UserAPI::LoadAllData();
    game::InventoryCostData table;
    // Six prices cover the third to the eighth slot: 45 is for slot three and 100 for slot eight.
    // They are not in rising order, so a lookup by the wrong index shows up as a wrong price.
    for (int32_t cost : {45, 20, 90, 60, 75, 100}) {
        table.AddItem({0, cost});
    }
    auto& inventory = InventoryManager::Instance();
    inventory.Init(table);
    EXPECT_EQ(inventory.Capacity(), 2) << "the free slots";

    struct Case {
        int32_t slots;
        int32_t nextPrice;
        int32_t adPrice;
    };
    // The price list starts with the third slot; past its end every slot costs its last price.
    for (const Case& c : {Case{2, 45, 1}, Case{3, 20, 1}, Case{4, 90, 3}, Case{7, 100, 3},
                          Case{8, 100, 3}, Case{30, 100, 3}}) {
        // The price index is the slots owned less two: with 4 slots it is 2, which gives 90, and
        // with 7 it is 5, which gives 100. With 8 it would be 6, past the end, so the last price
        // applies again.
        inventory.SetCapacity(c.slots);
        EXPECT_EQ(inventory.GetUnlockCost(), c.nextPrice) << c.slots;
        EXPECT_EQ(inventory.GetUnlockAdCost(), c.adPrice) << c.slots;
    }
    // Out-of-range capacities are clamped rather than rejected: 99 becomes SLOT_FULL and 0 becomes
    // the two free slots.
    inventory.SetCapacity(99);
    EXPECT_EQ(inventory.Capacity(), InventoryManager::SLOT_FULL);
    EXPECT_FALSE(inventory.CanBuySlot());
    inventory.SetCapacity(0);
    EXPECT_EQ(inventory.Capacity(), 2);
}

TEST_F(InventoryTest, AnItemDroppedOnTheBagIsStoredAndComesBackToAFreeCellWhenTheScreenCloses) {
    Start();
    Store(3, 5);
    EXPECT_EQ(at(3, 5), "");
    EXPECT_EQ(Record(3, 5).id, "") << "the cell's record is emptied at once";
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(game::ItemIdentity::Text(Stored()[0].Group, Stored()[0].Value), "1_1");
    // The label reads stored items over capacity.
    EXPECT_EQ(*driver->TextOf("//btnInventory/txtInven"), "1/2");

    Open();
    // With two slots and one item, cell 0 is filled and cell 1 is free. Then come one offer for
    // diamonds and one for ads, and everything after those is hidden.
    EXPECT_EQ(Screen().Cell(0)->look(), game::UIInventoryCell::Look::Item);
    EXPECT_EQ(Screen().Cell(1)->look(), game::UIInventoryCell::Look::Empty);
    EXPECT_EQ(Screen().Cell(2)->look(), game::UIInventoryCell::Look::Paid);
    EXPECT_EQ(Screen().Cell(3)->look(), game::UIInventoryCell::Look::Ad);
    EXPECT_EQ(Screen().Cell(4)->look(), game::UIInventoryCell::Look::Hidden);
    TapCell(0);
    EXPECT_TRUE(Shown().empty()) << "a chosen item leaves the grid";
    EXPECT_EQ(Stored().size(), 1u) << "it stays stored until the screen closes";
    Close();
    EXPECT_TRUE(Stored().empty());
    auto back = CellsWith(1, 1);
    // The starting board holds other 1_1 items, so the returned one can't be told apart by
    // identity. The total is kept instead and compared after the restart.
    auto onBoard = back.size();
    EXPECT_GE(onBoard, 1u);

    Restart();
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(CellsWith(1, 1).size(), onBoard) << "the returned item was saved on its cell";
}

TEST_F(InventoryTest, AFullInventoryRefusesTheItemAndLeavesItOnItsCell) {
    Start();
    Store(3, 5);
    Store(4, 6);
    // Two slots are already taken, so this third drag is the one refused.
    Store(5, 5);
    EXPECT_EQ(Stored().size(), 2u);
    EXPECT_EQ(at(5, 5), "1_1") << "the third item goes back home";
}

TEST_F(InventoryTest, AStoredGeneratorComesBackWithItsBatteryAsItWasAndTouchesNoOtherKeys) {
    Start();
    auto* gen = dynamic_cast<game::BoardOriginItemBehaviour*>(Put(3, 5, 200, 3));
    ASSERT_NE(gen, nullptr);
    // Consuming all but five leaves exactly 5 charges, whatever the full count is.
    gen->Battery()->Consume(gen->Battery()->Count() - 5);
    driver->Wait(10);
    int64_t id = gen->OriginId;
    // Copied as a number now, because the generator object is gone once it is stored and the game
    // restarts.
    int64_t elapsed = gen->Battery()->Updater()->GetElapsedTimeFromStart().Ticks();
    // An ordinary item stored with the same number as a generator still on the board, as a pot
    // would be: returning it must not restart that generator's battery.
    auto* other = dynamic_cast<game::BoardOriginItemBehaviour*>(Put(6, 5, 200, 3));
    ASSERT_NE(other, nullptr);
    auto otherKeys = ChargeKeys(other->OriginId);
    Store(3, 5);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].OriginId, id);
    EXPECT_FALSE(ChargeKeys(id).empty()) << "a stored generator keeps its battery";
    // Written straight into the save to get a plain item whose OriginId equals that of the
    // generator still on 6,5.
    Stored().push_back(InventoryItem{.Group = 1, .Value = 2, .OriginId = other->OriginId});

    Restart();
    // Moves the clock two hours on while the generator is in storage, time in which a battery on
    // the board could recharge.
    driver->Clock(2 * 3600);
    Open();
    // The first tap chooses the generator, the second the plain item that has moved up into cell
    // 0.
    TapCell(0);
    TapCell(0);
    Close();
    auto gens = CellsWith(200, 3);
    ASSERT_EQ(gens.size(), 2u);
    game::BoardOriginItemBehaviour* back = nullptr;
    // Both generators are 200_3, so only OriginId says which one came out of the inventory.
    for (auto [x, y] : gens) {
        auto* g = dynamic_cast<game::BoardOriginItemBehaviour*>(item(x, y));
        if (g->OriginId == id) {
            back = g;
        } else {
            // The generator that never left the board must keep its start time, which a battery
            // restart caused by the plain item's equal id would overwrite.
            EXPECT_EQ(ChargeKeys(g->OriginId).at(std::to_string(g->OriginId) + "_start"),
                      otherKeys.at(std::to_string(g->OriginId) + "_start"));
        }
    }
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Battery()->Count(), 5) << "two hours in storage brought no charges";
    // Elapsed time is compared within two seconds, since the frames run for the gestures also move
    // it a little.
    EXPECT_NEAR(static_cast<double>(back->Battery()->Updater()->GetElapsedTimeFromStart().Ticks()),
                static_cast<double>(elapsed), 2.0 * engine::TimeSpan::TicksPerSecond);
    EXPECT_FALSE(ChargeKeys(0).count("0/charge_date")) << "no battery keys for plain items";
}

TEST_F(InventoryTest, AChoiceTheGameNeverFinishedNeverHidesAnItem) {
    Start();
    Store(3, 5);
    // Sets by hand the state of a game that ended after the tap on an item but before the screen
    // closed.
    Stored()[0].ReadyToReturn = true;
    Restart();
    ASSERT_EQ(Stored().size(), 1u);
    // The mark has to be cleared on start-up; otherwise the item would be stored, yet missing from
    // the grid.
    EXPECT_FALSE(Stored()[0].ReadyToReturn);
    Open();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1_1"}));
}

TEST_F(InventoryTest, PausingWithItemsChosenKeepsThemStoredAndFreesTheirCells) {
    Start();
    Store(3, 5);
    Store(4, 6);
    Open();
    TapCell(0);
    TapCell(0);
    // Each chosen item books a board cell to return to, so two choices give two bookings.
    int booked = 0;
    board().ForEachCell([&](BoardCellBehaviour& c) { booked += c.Booking ? 1 : 0; });
    EXPECT_EQ(booked, 2);
    driver->Pause();
    driver->Resume();
    // The lambda adds to the captured counter, so it must start from zero again.
    booked = 0;
    board().ForEachCell([&](BoardCellBehaviour& c) { booked += c.Booking ? 1 : 0; });
    EXPECT_EQ(booked, 0);
    EXPECT_EQ(Shown().size(), 2u);
    // The pause has undone both choices, so this close finds nothing to return.
    Close();
    EXPECT_EQ(Stored().size(), 2u) << "closing after the pause returns nothing";
}

TEST_F(InventoryTest, ASlotIsBoughtOnceForItsPriceEvenWhenTappedTwice) {
    Start();
    Dia() = 100;
    Open();
    // Read before buying, because the price depends on the capacity and changes with the purchase.
    int32_t price = Inventory().GetUnlockCost();
    // TapCell would run five frames after its tap. Tapping through the driver lets the second tap
    // follow at once, before those frames can redraw the cell.
    ASSERT_TRUE(driver->Tap("//inventory/Panel/scroll/cells/cell_2"));
    ASSERT_TRUE(driver->Tap("//inventory/Panel/scroll/cells/cell_2"));
    driver->Frames(5);
    EXPECT_EQ(Dia(), 100 - price);
    EXPECT_EQ(Inventory().Capacity(), 3);
    EXPECT_EQ(Screen().Cell(2)->look(), game::UIInventoryCell::Look::Empty);
    EXPECT_EQ(Screen().Cell(3)->look(), game::UIInventoryCell::Look::Paid);
    // Cell 2 is now an owned slot, so asking to buy it again must fail even though the next slot
    // is for sale.
    EXPECT_FALSE(Inventory().BuySlotWithDia(2)) << "a cell that no longer offers the slot";

    Dia() = 0;
    TapCell(3);
    EXPECT_EQ(Inventory().Capacity(), 3) << "too few diamonds buy nothing";
    Close();
    Restart();
    EXPECT_EQ(Inventory().Capacity(), 3);
}

TEST_F(InventoryTest, SortingByLevelShowsTopItemsFirstThenHigherLevelsAndTheLaterOfTwins) {
    Start();
    for (auto [group, value] : std::vector<std::pair<int, int>>{{1, 2}, {2, 1}, {1, 2}, {1, 1}}) {
        Stored().push_back(InventoryItem{.Group = group, .Value = value, .OriginId = 0});
    }
    // The uId of the second 1_2, kept because group and value can't tell the twins apart.
    int32_t laterTwin = Stored()[2].uId;
    // Four items were pushed past the starting capacity of two, so it is raised to give each a
    // cell.
    Inventory().SetCapacity(8);
    Open();
    // Before sorting, the grid follows the order of storage.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1_2", "2_1", "1_2", "1_1"}));
    Screen().OnToggleValueChanged(static_cast<int>(UIInventory::SortingType::Level), true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1_2", "1_2", "2_1", "1_1"}));
    EXPECT_EQ(Screen().ShownItems()[0].uId, laterTwin);
    Close();
    Restart();
    Open();
    EXPECT_EQ(Screen().currentType(), UIInventory::SortingType::Level) << "the choice is kept";
}

TEST_F(InventoryTest, AColumnChangeGlidesTheCellsToTheirNewPlacesAndIsKept) {
    Start();
    Open();
    auto& cells = Screen().cellParent->transform();
    // Child 4 is the fifth cell, the one that has to change place when the rows become five wide.
    auto* fifth = cells.GetChild(4);
    // A copy, so it keeps the old place while the cell moves.
    const auto before = fifth->localPosition();
    Screen().OnLayoutToggleChanged(1, true);
    // Three frames catch the cell on its way; the sixty that follow let it arrive.
    driver->Frames(3);
    const auto during = fifth->localPosition();
    driver->Frames(60);
    const auto after = fifth->localPosition();
    EXPECT_NE(after, before) << "with five columns the fifth cell stays on the first row";
    EXPECT_NE(during, after) << "the cell glides rather than jumps";
    EXPECT_EQ(Screen().grid->constraintCount(), 5);
    Close();
    Restart();
    Open();
    EXPECT_EQ(Screen().grid->constraintCount(), 5) << "the choice is kept";
}

TEST_F(InventoryTest, AnOlderSaveWithItemsBySlotShowsThemAfterStartUp) {
    Start();
    // The callback puts items into the save by slot number, with a gap between slots 0 and 3.
    // Start-up must move them to InItems and close the gap.
    Restart([] {
        auto& inven = UserAPI::GetInventoryData();
        inven.InSlotItems.insert_or_assign(0, InventoryItem{.Group = 1, .Value = 2, .OriginId = 0});
        inven.InSlotItems.insert_or_assign(3, InventoryItem{.Group = 2, .Value = 1, .OriginId = 0});
    });
    EXPECT_TRUE(UserAPI::GetInventoryData().InSlotItems.empty());
    ASSERT_EQ(Stored().size(), 2u);
    // These queries go through the manager, which shows that it counts the moved items too.
    EXPECT_EQ(Inventory().GetHighestValueOnInven(1), 2);
    EXPECT_EQ(Inventory().CountItems(2, 1), 1);
}

// Rewarded ads that always pay.
struct PayingAds : game::IBoardServices {
    int ads = 0;
    std::vector<std::string> events;
    void CustomEvent(const std::string& name) override { events.push_back(name); }
    void ShowRewardedAd(const std::string&, Action onReward, Action) override {
        ++ads;
        // Pays before returning, so the reward is handled inside the tap; the last callback is not
        // used.
        onReward();
    }
};

TEST_F(InventoryTest, AdsBuyTheNextSlotOnceTheyReachItsAdPriceAndABubbleIsNotStored) {
    Start();
    PayingAds ads;
    // Created after ads, so it is destroyed first and never outlives the object it was given.
    auto link = game::IBoardServices::Set(&ads);
    Inventory().SetCapacity(4); // the next slot costs 20 diamonds, so one ad
    Inventory().SetADCount(0);
    Open();
    // Four slots fill cells 0 to 3, so cell 4 is sold for diamonds and cell 5 for ads.
    ASSERT_EQ(Screen().Cell(5)->look(), game::UIInventoryCell::Look::Ad);
    TapCell(5);
    EXPECT_EQ(ads.ads, 1);
    EXPECT_EQ(Inventory().Capacity(), 5);
    // Buying the slot resets the count, so the next slot starts again from no ads.
    EXPECT_EQ(Inventory().ADCount(), 0);
    EXPECT_EQ(Screen().Cell(5)->look(), game::UIInventoryCell::Look::Paid);
    EXPECT_EQ(Screen().Cell(6)->look(), game::UIInventoryCell::Look::Ad);
    EXPECT_EQ(ads.events, (std::vector<std::string>{"Quilly_bag_ads", "Quilly_bag_n05"}));

    Inventory().SetCapacity(15); // the sixteenth slot costs 75 diamonds: two ads
    // The capacity was set on the manager behind the screen's back, so the cells are refreshed by
    // hand.
    Screen().UpdateCells();
    driver->Frames(2);
    // With 15 slots, cell 15 is the diamond offer and cell 16 the ad offer. One ad of two is
    // counted but buys nothing yet.
    TapCell(16);
    EXPECT_EQ(Inventory().Capacity(), 15);
    EXPECT_EQ(Inventory().ADCount(), 1);
    Inventory().SetCapacity(16);
    Screen().UpdateCells();
    EXPECT_EQ(Screen().Cell(17)->look(), game::UIInventoryCell::Look::Hidden)
        << "no ad slot past the sixteenth";
    Close();

    auto* bubble = Put(3, 5, 1, 2);
    // Ends sixty seconds from now, so it is still a bubble when the drag is over.
    bubble->SetBubble(game::TimeProvider::Now().Ticks() + 60 * engine::TimeSpan::TicksPerSecond, 0);
    Store(3, 5);
    EXPECT_TRUE(Stored().empty());
    EXPECT_TRUE(item(3, 5)->IsBubble());
}

} // namespace
} // namespace board_test
