// The item book on the running game: opened from an order's item slot, its levels known,
// hidden or for sale, the one-diamond discovery rewards, and the bottom bar that tells where a
// chain comes from; the claimed rewards stay claimed after a restart.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/data/GameEvents.h"
#include "game/data/UserAPI.h"
#include "game/hud/ILimitedGoods.h"
#include "game/hud/UIItemCollection.h"
#include "game/orders/UIOrderList.h"
#include "game/orders/UIOrderListCell.h"
#include "game/root/GameMain.h"
#include "game/ui/UIOpenInfoView.h"
#include "game/ui/UIViews.h"
#include "tests/game/root/StartupFixture.h"

namespace hud_test {
namespace {

using game::UIItemCollection;
using game::UIItemCollectionCell;
using game::UserAPI;

// Runs the book in the booted game. The view belongs to the running game, so a pointer or
// reference to it must be fetched again after a Stop and Boot.
class ItemBookTest : public shell_test::StartupTest {
protected:
    void SetUp() override {
        Boot();
        ASSERT_TRUE(ReachBoard());
        // The helpers and tests below dereference the book without asking, so a run without it has
        // to end here.
        ASSERT_NE(Book(), nullptr);
    }
    static UIItemCollection* Book() {
        auto* views = game::UIViews::Instance();
        return views ? views->Get<UIItemCollection>(game::UIOpenInfoView::kBookName) : nullptr;
    }
    // Opens the book at once and lets it settle.
    UIItemCollection& Open(int32_t group, int32_t value) {
        // Opens the view through the same entry as the game and returns the one shared book. A
        // second call turns that book to another item, which is why references to its bottom bar
        // stay usable across calls.
        EXPECT_TRUE(game::UIOpenInfoView::OpenItemBook(group, value));
        driver->Frames(30);
        return *Book();
    }
    // A missing object counts as not shown, so a false answer does not prove that the object
    // exists.
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    static bool SaleShown(const UIItemCollectionCell& cell) {
        // The icon's parent is the whole sale box, price included, so the parent's state is what
        // tells whether the level is offered.
        return cell.shopIcon && cell.shopIcon->transform().parent()->gameObject().activeSelf();
    }
};

TEST_F(ItemBookTest, AnOrderSlotOpensTheChainWithKnownHiddenAndOpenedLevels) {
    // The second order's asked-for item.
    auto* slot = driver->Find("//order_200_2/root/panel/rootItem/cell_0");
    ASSERT_NE(slot, nullptr);
    auto* item = slot->GetComponent<game::UIOrderListCellItem>()->Item();
    ASSERT_NE(item, nullptr);
    // A level made once but above the highest the chain has reached stays hidden.
    UserAPI::GetCollectionData().boardCollection.insert_or_assign("1_8", true);

    // The collection was changed before this tap, so the book builds its cells with level 8
    // already in it.
    ASSERT_TRUE(driver->Tap("//order_200_2/root/panel/rootItem/cell_0"));
    driver->Frames(30);
    auto& book = *Book();
    ASSERT_TRUE(book.isOpen());
    EXPECT_EQ(book.group(), item->Group);
    EXPECT_EQ(book.value(), item->Value);
    EXPECT_EQ(driver->TextOf("//itemCollection/Panel/txtLv"),
              "Level " + std::to_string(item->Value));

    auto cells = book.Cells();
    ASSERT_EQ(cells.size(), 10u) << "every level of the coffee chain";
    for (size_t i = 0; i < cells.size(); ++i) {
        int32_t level = static_cast<int32_t>(i) + 1;
        // A level is known up to the one the order asks for, here the highest the chain has
        // reached. Level 8 was recorded as made but lies above it, so it must show the question
        // mark and offer no reward.
        bool known = level <= item->Value;
        EXPECT_EQ(cells[i]->ShowsQuestion(), !known) << level;
        EXPECT_EQ(Shown(cells[i]->goSelectSlot[0]), level == item->Value) << level;
        EXPECT_EQ(Shown(cells[i]->goSlots[0]), level != 10) << "the last level has no arrow";
        EXPECT_EQ(Shown(cells[i]->goRewardBtn), known) << "each level made pays once";
    }

    // A level never made, opened directly: highlighted and faded, with nothing to claim.
    Open(1, 6);
    // Cells count from 0 and levels from 1, so index 5 is level 6.
    auto& six = *Book()->Cells()[5];
    EXPECT_FALSE(six.ShowsQuestion());
    EXPECT_TRUE(Shown(six.goSelectSlot[0]));
    EXPECT_FLOAT_EQ(six.imgItem->color().a, 0.6f);
    EXPECT_FALSE(Shown(six.goRewardBtn));
}

TEST_F(ItemBookTest, TheDiscoveryRewardPaysOneDiamondOnceAndStaysClaimedAfterARestart) {
    auto& book = Open(1, 2);
    auto* first = book.Cells()[0];
    ASSERT_TRUE(Shown(first->goRewardBtn));
    int changed = 0;
    auto sub = game::GameEvents::OnChangedCollectionSet().Subscribe([&changed] { ++changed; });
    // The balance is noted so that the checks look at the change and do not depend on what a new
    // player starts with.
    int64_t dia = UserAPI::GetAssetData().Dia;

    // Both calls go straight to the handler, so the second one reaches it even if the button has
    // already gone. It has to be refused by the stored claim and not by the hidden button.
    first->OnClickReward();
    first->OnClickReward();
    EXPECT_EQ(UserAPI::GetAssetData().Dia, dia + 1);
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(Shown(first->goRewardBtn));
    EXPECT_TRUE(UserAPI::GetCollectionData().collectionRewards.at("1_1"));
    book.Close();
    driver->Frames(30);

    Stop();
    Boot();
    ASSERT_TRUE(ReachBoard());
    // The book and cell from before the restart belong to the stopped run, so the view is opened
    // anew. Level 1 stays claimed while level 2, never claimed, still offers its diamond, so the
    // restart has kept claims per level.
    auto& again = Open(1, 2);
    EXPECT_FALSE(Shown(again.Cells()[0]->goRewardBtn));
    EXPECT_TRUE(Shown(again.Cells()[1]->goRewardBtn));
    EXPECT_EQ(UserAPI::GetAssetData().Dia, dia + 1);
}

TEST_F(ItemBookTest, TheBottomBarTellsWhereAChainComesFromOrWhatAGeneratorMakes) {
    auto& book = Open(1, 3);
    auto& bottom = *book.bottom;
    ASSERT_TRUE(bottom.gameObject().activeSelf());
    ASSERT_NE(bottom.OriginBox(), nullptr);
    EXPECT_TRUE(bottom.OriginBox()->activeSelf());
    // Chain 1 is made by generator 200, so the bar shows that machine and not the item the book
    // was opened on.
    EXPECT_EQ(bottom.originBottomCell->group(), 200);
    EXPECT_EQ(bottom.originBottomCell->value(), 3) << "the board's level 2 is below the row's 3";
    EXPECT_FALSE(Shown(bottom.inventoryIcon));

    // A bigger machine waiting in the inventory, then one in the event box behind 100 others.
    UserAPI::GetInventoryData().InItems.push_back({.Group = 200, .Value = 5});
    // The inventory was changed behind the book's back, so it is opened again to look afresh. The
    // level 5 machine beats the 3 shown before, and the icon tells where it is kept.
    Open(1, 3);
    EXPECT_TRUE(Shown(bottom.inventoryIcon));
    EXPECT_EQ(bottom.originBottomCell->value(), 5);
    UserAPI::GetInventoryData().InItems.clear();
    auto& box = UserAPI::GetContentsData().EventItems;
    // A hundred other entries put the machine at place 101, past what the label writes out, so it
    // reads "99+". The inventory was emptied first, which leaves the box as the sole place with a
    // bigger machine.
    box.assign(100, {9001, 1});
    box.push_back({200, 6});
    Open(1, 3);
    EXPECT_FALSE(Shown(bottom.inventoryIcon));
    EXPECT_TRUE(Shown(bottom.eventItemCell));
    EXPECT_EQ(bottom.eventItemIndex->text(), "99+");
    EXPECT_EQ(bottom.originBottomCell->value(), 6);
    box.clear();

    // The machine lists the first two levels of what it brews, and a tap turns the book.
    Open(200, 3);
    EXPECT_TRUE(bottom.SpawnBox()->activeSelf());
    std::vector<std::string> listed;
    for (auto* cell : bottom.SpawnCells()) {
        listed.push_back(std::to_string(cell->group()) + "_" + std::to_string(cell->value()));
    }
    // Two chains with two levels each, in order of chain and then level. Index 2 is therefore
    // "2_1", and the tap below must turn the book to group 2, value 1.
    EXPECT_EQ(listed, (std::vector<std::string>{"1_1", "1_2", "2_1", "2_2"}));
    bottom.SpawnCells()[2]->OnClickItem();
    EXPECT_EQ(book.group(), 2);
    EXPECT_EQ(book.value(), 1);
    EXPECT_TRUE(book.isOpen());

    // Tools tell what they do at their level; the pot has its hint.
    Open(1005, 2);
    EXPECT_TRUE(Shown(bottom.magicItemObject));
    // Looks just for the number within the guide text, so the wording around it may change. On
    // failure the whole text is printed.
    EXPECT_NE(bottom.itemGuide->text().find("15"), std::string::npos) << bottom.itemGuide->text();
    Open(1001, 3);
    EXPECT_NE(bottom.itemGuide->text().find("10"), std::string::npos) << bottom.itemGuide->text();
    Open(6666, 1);
    EXPECT_TRUE(Shown(bottom.portalGuide));
    EXPECT_FALSE(Shown(bottom.magicItemObject));
}

// The shop's limited goods, one diamond offer.
struct Shop : game::ILimitedGoods {
    // One offer for level 5 of chain 1, not yet bought and priced in diamonds. A test passes this
    // object to ILimitedGoods::Set by address, so it has to outlive the returned link.
    std::vector<game::SavedItemInfo> offers{
        {"offer-1", 1, 5, false, game::SavedItemInfo::Cost::Dia}};
    std::vector<std::string> bought;
    int lacks = 0;
    std::vector<game::SavedItemInfo> ShopProducts() const override { return offers; }
    void OnPurchase(const game::SavedItemInfo& offer) override {
        bought.push_back(offer.id);
        // The offer stays in the list and is merely marked as bought, and the event carries the
        // marked copy, so listeners learn of the sale without asking the shop again.
        offers[0].purchased = true;
        game::GameEvents::OnPurchase().Raise(offers[0]);
    }
    void OnLackOfDia() override { ++lacks; }
};

TEST_F(ItemBookTest, ALevelForSaleShowsItsPriceAndHidesTheBoxOnceBought) {
    Shop shop;
    // Declared after the shop, so the link is released first when the test ends.
    auto link = game::ILimitedGoods::Set(&shop);
    auto& book = Open(1, 2);
    auto& five = *book.Cells()[4];
    EXPECT_FALSE(five.ShowsQuestion()) << "an offered level shows its picture";
    EXPECT_FLOAT_EQ(five.imgItem->color().a, 0.6f);
    ASSERT_TRUE(SaleShown(five));
    ASSERT_GT(five.Cost(), 0);
    EXPECT_EQ(five.costText->text(), std::to_string(five.Cost()));

    // Writing the balance raises no event, so OnChangedDia is sent by hand. The price turns red on
    // it without the book being opened again.
    UserAPI::GetAssetData().Dia = 0;
    game::GameEvents::OnChangedDia().Raise(0);
    EXPECT_EQ(five.costText->color(), (engine::Color{1, 0, 0, 1}));
    five.OnPurchase();
    EXPECT_EQ(shop.lacks, 1) << "the shop answers a price the player cannot pay";
    EXPECT_TRUE(shop.bought.empty());

    // Exactly the price and no more, which shows that an equal balance is enough both for the
    // white price and for the purchase.
    UserAPI::GetAssetData().Dia = five.Cost();
    game::GameEvents::OnChangedDia().Raise(five.Cost());
    EXPECT_EQ(five.costText->color(), engine::Color::White());
    five.OnPurchase();
    EXPECT_EQ(shop.bought, std::vector<std::string>{"offer-1"});
    five.OnPurchase();
    EXPECT_EQ(shop.bought.size(), 1u) << "the cell forgets the offer it bought";

    // The shop still returns the offer, now marked as bought, so a freshly opened book hides the
    // box because of that mark and not because the offer is gone.
    Open(1, 2);
    EXPECT_FALSE(SaleShown(*Book()->Cells()[4])) << "a bought offer shows no box";
}

} // namespace
} // namespace hud_test
