// The magic pot as a player feeds it: what it takes and refuses, its gauge and the spawn when
// a feed fills it (points past the maximum carried over, the screens' input locked only while
// the last spawn runs), the pot's id and points kept in the save, the higher count of two
// merged pots, and the confirmation before a generator goes in.

#include "BoardFixture.h"

#include <map>
#include <set>

#include "engine/ui/EventSystem.h"
#include "game/board/BoardMagicPot.h"
#include "game/board/BoardMagicPotItemBehaviour.h"
#include "game/ui/UIViews.h"

namespace board_test {
namespace {

using game::BoardMagicPot;
using game::BoardMagicPotItemBehaviour;

constexpr int kPot = 6666;

struct MagicPotTest : OpenBoardTest {
    BoardMagicPotItemBehaviour* PotAt(int x, int y) const {
        return dynamic_cast<BoardMagicPotItemBehaviour*>(item(x, y));
    }
    BoardMagicPotItemBehaviour* PutPot(int x, int y, int level, int points) {
        auto* pot = dynamic_cast<BoardMagicPotItemBehaviour*>(Put(x, y, kPot, level));
        if (pot && pot->Pot() && points > 0) {
            pot->Pot()->AddPoint(points);
        }
        return pot;
    }
    // Items on the board that none of the given cells hold.
    std::vector<std::string> NewItems(std::initializer_list<std::pair<int, int>> known) const {
        std::vector<std::string> out;
        board().ForEachCell([&](BoardCellBehaviour& c) {
            for (auto [x, y] : known) {
                if (c.X() == x && c.Y() == y) {
                    return;
                }
            }
            if (auto* i = c.Item(); i && c.Y() >= 3 && c.Y() <= 6) {
                out.push_back(game::ItemIdentity::Text(i->Group(), i->Value()));
            }
        });
        return out;
    }
    static bool InputOn() { return engine::EventSystem::Get().inputEnabled(); }
};

TEST_F(MagicPotTest, AFeedBelowTheMaximumAddsItsPointsAndIsSavedUnderThePotsId) {
    auto* pot = PutPot(3, 5, 1, 0);
    ASSERT_NE(pot->Pot(), nullptr);
    EXPECT_EQ(pot->CountText(), "0/48");
    Put(2, 5, 1, 4);
    Put(2, 6, 200, 2); // a generator counts twice
    driver->Frames(2);
    Drag(2, 5, 3, 5);
    Drag(2, 6, 3, 5);
    EXPECT_EQ(pot->Pot()->CurrentPoint(), 4 + 4);
    EXPECT_EQ(pot->CountText(), "8/48");
    EXPECT_EQ(at(2, 5), "");
    EXPECT_EQ(at(2, 6), "");
    EXPECT_EQ(UserAPI::GetBoardData().hasMagicPotPoint.at(BoardMagicPot::PointKey(pot->OriginId)),
              8);

    // The pot moves with its id and points, and both are there after a restart.
    int64_t id = pot->OriginId;
    Drag(3, 5, 4, 4);
    Restart();
    ASSERT_NE(PotAt(4, 4), nullptr);
    EXPECT_EQ(PotAt(4, 4)->OriginId, id);
    EXPECT_EQ(PotAt(4, 4)->Pot()->CurrentPoint(), 8);
    EXPECT_EQ(PotAt(4, 4)->CountText(), "8/48");
}

TEST_F(MagicPotTest, AFeedThatFillsThePotSpawnsAnItemAndCarriesThePointsOver) {
    auto* pot = PutPot(3, 5, 2, 40);
    Put(2, 5, 1, 10);
    driver->Frames(2);
    EXPECT_TRUE(InputOn());
    Drag(2, 5, 3, 5);
    EXPECT_TRUE(pot->Pot()->IsSpawning());
    EXPECT_FALSE(InputOn()) << "the screens wait while the pot pours";
    EXPECT_EQ(pot->CurrentAnimation(), "reward");
    driver->Frames(120);
    EXPECT_FALSE(pot->Pot()->IsSpawning());
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(pot->CurrentAnimation(), "idle");
    EXPECT_EQ(pot->Pot()->CurrentPoint(), 2) << "40 + 10 - 48";
    auto spawned = NewItems({{3, 5}});
    ASSERT_EQ(spawned.size(), 1u);
    const auto& row = pot->Prop().spawnGroupIds;
    int group = std::stoi(spawned[0].substr(0, spawned[0].find('_')));
    EXPECT_NE(std::ranges::find(row, group), row.end()) << spawned[0];

    auto before = board().Report();
    Restart();
    EXPECT_EQ(board().Report(), before);
    EXPECT_EQ(PotAt(3, 5)->Pot()->CurrentPoint(), 2);
}

TEST_F(MagicPotTest, ASecondFillDuringASpawnReplacesItAndTheLockEndsWithTheLastOne) {
    auto* pot = PutPot(3, 5, 1, 40);
    Put(2, 5, 1, 10);
    Put(4, 5, 1, 9);
    driver->Frames(2);
    Drag(2, 5, 3, 5); // 30 frames of a 60-frame pour
    ASSERT_TRUE(pot->Pot()->IsSpawning());
    Drag(4, 5, 3, 5); // fills again: the first pour is cancelled
    EXPECT_FALSE(InputOn()) << "the cancelled pour leaves the lock to the new one";
    EXPECT_TRUE(pot->Pot()->IsSpawning());
    driver->Frames(120);
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(NewItems({{3, 5}}).size(), 1u) << "only the last pour places an item";
    EXPECT_EQ(pot->Pot()->CurrentPoint(), (40 + 10 - 48) + 9);
}

TEST_F(MagicPotTest, APourOntoAFullBoardNeverCoversAnItem) {
    auto* pot = PutPot(3, 5, 1, 44);
    Put(2, 5, 1, 4);
    board().ForEachCell([this](BoardCellBehaviour& c) {
        if (!c.IsLock && c.IsEmpty()) {
            Put(c.X(), c.Y(), 2, 1);
        }
    });
    driver->Frames(2);
    Drag(2, 5, 3, 5);
    // The fed item's cell is the one free cell now; the pour goes there.
    driver->Frames(120);
    EXPECT_NE(at(2, 5), "");
    EXPECT_NE(at(2, 5), "2_1");
    EXPECT_EQ(pot->Pot()->CurrentPoint(), 0);

    // With no cell at all, the item goes the reward routine's way and nothing on the board
    // changes.
    Put(1, 5, 1, 8);
    pot->Pot()->AddPoint(44);
    auto before = NewItems({{1, 5}});
    Drag(1, 5, 3, 5);
    Put(1, 5, 2, 1);
    driver->Frames(120);
    EXPECT_EQ(NewItems({{1, 5}}), before);
    EXPECT_EQ(pot->Pot()->CurrentPoint(), 44 + 8 - 48);
    EXPECT_TRUE(InputOn());
}

TEST_F(MagicPotTest, ThePotRefusesWhatItMustNotTake) {
    struct Case {
        const char* name;
        int group, value;
        // A tool dropped on a pot is a cast the tool refuses: the pot says nothing.
        bool told = true;
    };
    const Case cases[] = {
        {"a currency", 201, 2},
        {"a magic tool", 1001, 1, false},
        {"another pot", kPot, 2},
        {"an event item", 9001, 1},
        {"a season item", 20203, 1},
        {"a self-destroying generator", 20200, 1},
        {"the only top generator", 200, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartBoard();
        auto* pot = PutPot(3, 5, 1, 5);
        ASSERT_NE(Put(2, 5, c.group, c.value), nullptr);
        driver->Frames(2);
        Drag(2, 5, 3, 5);
        EXPECT_EQ(at(2, 5), game::ItemIdentity::Text(c.group, c.value));
        EXPECT_EQ(item(2, 5)->WrappedCell.get(), &cell(2, 5));
        EXPECT_EQ(pot->Pot()->CurrentPoint(), 5);
        EXPECT_EQ(std::ranges::find(messages, "unavailable_pot_item") != messages.end(), c.told);
    }
}

TEST_F(MagicPotTest, AGeneratorGoesInOnlyWhenAnotherOfItsTopLevelIsKeptAndThePlayerConfirms) {
    auto* pot = PutPot(3, 5, 1, 0);
    Put(2, 5, 200, 3);
    Put(6, 6, 200, 3);
    driver->Frames(2);
    auto& popup = *game::UIViews::Instance()->messagePopup;

    Drag(2, 5, 3, 5);
    ASSERT_TRUE(popup.isOpen());
    EXPECT_NE(popup.txtMsg->text(), "alert_magic_pot") << "the question is in the player's words";
    EXPECT_EQ(at(2, 5), "200_3") << "it waits at home while the player decides";
    popup.OnClickBtn(1);
    driver->Frames(30);
    EXPECT_EQ(at(2, 5), "200_3");
    EXPECT_EQ(pot->Pot()->CurrentPoint(), 0);

    const auto batteryKey = std::to_string(item(2, 5)->OriginId) + "/count";
    ASSERT_TRUE(UserAPI::GetChargeData().Charged.contains(batteryKey));
    Drag(2, 5, 3, 5);
    ASSERT_TRUE(popup.isOpen());
    popup.OnClickBtn(0);
    driver->Frames(30);
    EXPECT_EQ(at(2, 5), "");
    EXPECT_EQ(pot->Pot()->CurrentPoint(), 6);
    EXPECT_FALSE(UserAPI::GetChargeData().Charged.contains(batteryKey))
        << "the generator's battery leaves the save with it";

    // The one left is now the last at its chain's top.
    Watch();
    Drag(6, 6, 3, 5);
    EXPECT_FALSE(popup.isOpen());
    EXPECT_EQ(at(6, 6), "200_3");
    EXPECT_NE(std::ranges::find(messages, "unavailable_pot_item"), messages.end());

    // One kept in the inventory counts as well.
    UserAPI::GetInventoryData().InItems.push_back({.Group = 200, .Value = 3});
    Drag(6, 6, 3, 5);
    EXPECT_TRUE(popup.isOpen());
    popup.OnClickBtn(1);
}

TEST_F(MagicPotTest, TwoMergedPotsKeepTheFullerGaugeAndNewPotsTakeFreshIds) {
    auto* low = PutPot(2, 5, 1, 7);
    auto* high = PutPot(3, 5, 1, 30);
    ASSERT_NE(low->OriginId, high->OriginId);
    int64_t highId = high->OriginId;
    driver->Frames(2);
    Drag(2, 5, 3, 5);
    auto* merged = PotAt(3, 5);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->Value(), 2);
    EXPECT_EQ(merged->Pot()->CurrentPoint(), 30);
    EXPECT_FALSE(UserAPI::GetBoardData().hasMagicPotPoint.contains(BoardMagicPot::PointKey(highId)))
        << "the consumed pot's points leave the save";
    EXPECT_EQ(UserAPI::GetBoardData().lastOrigin.at(BoardMagicPotItemBehaviour::kPotCounter),
              std::max(low->OriginId, highId));
}

TEST_F(MagicPotTest, WhatAPotPoursFollowsItsLevel) {
    // By pot level: the values each group of the pot's row may come out at.
    const std::map<int, std::map<int, std::set<int>>> allowed = {
        {1, {{1001, {1, 2}}, {1004, {1}}, {1006, {3}}, {20201, {1}}}},
        {3, {{1001, {2, 3}}, {1004, {2}}, {1006, {3}}, {20201, {2, 3}}}},
    };
    for (const auto& [level, groups] : allowed) {
        auto* pot = PutPot(3, 5, level, 0);
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            auto [group, value] = pot->Pot()->PickSpawn();
            seen.insert(group);
            if (auto it = groups.find(group); it != groups.end()) {
                EXPECT_TRUE(it->second.contains(value)) << level << ": " << group << "_" << value;
            }
            const auto* row = board().Mgr().GetItemProp(group, value);
            EXPECT_TRUE(row != nullptr && row->group == group) << group << "_" << value;
        }
        EXPECT_EQ(seen.size(), pot->Prop().spawnGroupIds.size())
            << "every group of the row comes out";
    }
}

TEST_F(MagicPotTest, PointsLeftByAnOlderVersionAreTakenOnceAtSetUp) {
    engine::PlayerPrefs::SetInt(BoardMagicPot::PreviousPointKey(1), 21);
    auto* pot = PutPot(3, 5, 1, 0);
    ASSERT_EQ(pot->OriginId, 1);
    EXPECT_EQ(pot->Pot()->CurrentPoint(), 21);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(BoardMagicPot::PreviousPointKey(1), -1), 0);
    EXPECT_EQ(UserAPI::GetBoardData().hasMagicPotPoint.at(BoardMagicPot::PointKey(1)), 21);
}

} // namespace
} // namespace board_test
