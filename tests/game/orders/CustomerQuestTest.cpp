// Customer quests: when the story's first quest opens, how one character follows another, the
// steps and the clear that pay once, the hand-ins that only a running quest counts, and the
// generators' chance to spawn a quest item.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TempDir.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/orders/CustomerQuestManager.h"
#include "game/root/GameEntry.h"
#include "tests/game/TestWallet.h"

namespace orders_test {
namespace {

using game::CustomerQuestManager;
using game::ItemType;
using game::UserAPI;

// Runs a CustomerQuestManager on a hand-made table of three quests, without the game's screens.
// Delivered raises the order event, the manager answers by opening a quest, and the fixture
// records the ids of opened, added and removed quests. Items handed in through the manager fill
// the steps, the steps are claimed on the quest, and ClearQuest ends it so that the next delivery
// can open the next character's quest. That order matters: a clear is refused while items or
// claims are outstanding.
game::CustomerQuestProperty Quest(int32_t id, int32_t character, int32_t loop, int32_t chain,
                                  std::vector<int32_t> counts) {
    game::CustomerQuestProperty row;
    row.id = id;
    row.characterId = character;
    row.triggerOrderLoop = loop;
    row.mergeItemGroup = chain;
    // The counts are running totals, not amounts per step: with {5, 10, 20} the second step is
    // reached by the tenth item, not the fifteenth.
    row.completeCounts = std::move(counts);
    // The three reward lists below share the step's index, so they need the same length as the
    // counts. Index 1, for example, pays 5 Dia.
    row.completeRewardTypes = {ItemType::Gold, ItemType::Dia, ItemType::Gold};
    row.completeRewardValues = {"", "", ""};
    row.completeRewardQtys = {100, 5, 300};
    row.clearRewardTypes = {ItemType::Dia};
    row.clearRewardValues = {""};
    row.clearRewardQtys = {30};
    return row;
}

// The group ties an item to a quest: it has to equal the quest's mergeItemGroup to be counted.
game::BoardItemProperty Item(int32_t group) {
    game::BoardItemProperty row;
    row.group = group;
    row.value = 4;
    row.mergeItemType = game::MergeItemType::CustomerQuest;
    return row;
}

struct CustomerQuestTest : ::testing::Test {
    // Members are destroyed in reverse order: the subscriptions go before the lists they write to,
    // the manager before its table and the engine, and the folder last.
    engine::testing::TempDir data;
    engine::Engine engine{engine::EngineOptions{
        .dataDir = data.path, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 9}};
    game::GameRun& run = game::GameEntry::MakeRun(engine);
    game::CustomQuestData table;
    std::unique_ptr<CustomerQuestManager> mgr;
    std::vector<int32_t> added, removed, opened;
    engine::SubscriptionSet subs;

    CustomerQuestTest() {
        UserAPI::LoadAllData();
        game_test::MakeWallet({{1, 1000}, {2, 2000}});
        subs += game::GameEvents::OnAddedCustomerQuest().Subscribe(
            [this](int32_t id) { added.push_back(id); });
        subs += game::GameEvents::OnRemovedCustomerQuest().Subscribe(
            [this](int32_t id) { removed.push_back(id); });
    }
    // Only the first row's loop varies. OnQuestOpened belongs to the manager and is subscribed
    // again for each one made, while the game-wide events are subscribed once in the constructor.
    void Make(int32_t firstLoop) {
        table.properties = {Quest(1, 101, firstLoop, 300, {5, 10, 20}),
                            Quest(2, 1001, 0, 301, {2, 4, 6}), Quest(3, 1002, 0, 302, {1, 2, 3})};
        mgr = std::make_unique<CustomerQuestManager>(table);
        subs += mgr->OnQuestOpened.Subscribe([this](int32_t id) { opened.push_back(id); });
    }
    // Raises only the event, with nothing but the character filled in; no order has to exist on a
    // board.
    void Delivered(int32_t character) {
        game::Order order;
        order.Prop.characterId = character;
        game::GameEvents::OnOrderComplete().Raise(order);
    }
    // Hands in every item and claims every step, then clears.
    bool Finish(int32_t character) {
        auto* quest = mgr->GetQuestAtCharacter(character);
        while (!quest->IsAllComplete()) {
            // A refused item would leave the count where it is and the loop without an end, so it
            // gives up here.
            if (!mgr->AddQuestMergeItem(Item(quest->Prop.mergeItemGroup))) {
                return false;
            }
        }
        for (int i = 0; i < quest->StepCount(); ++i) {
            // The result is ignored, so a step claimed earlier does not stop the run.
            quest->ClaimStep(i);
        }
        return mgr->ClearQuest(character);
    }
};

TEST_F(CustomerQuestTest, TheFirstQuestOpensByTheFirstCharactersOrdersAsItsRowSays) {
    struct Case {
        int32_t loop;
        // The number of the first character's order that should open the quest.
        int opensAt; // 0: never within ten orders
    };
    for (Case c : {Case{3, 3}, Case{-1, 1}, Case{0, 0}}) {
        // The records are shared by all passes. A quest left over from the pass before, or its
        // order count, would change when the next one opens.
        UserAPI::GetQuestData().customerQuests.clear();
        UserAPI::GetOrderData().orderCount.clear();
        opened.clear();
        Make(c.loop);
        // If these two orders counted for the first character, loop 3 would open at n = 1 and not
        // at n = 3.
        Delivered(102);
        Delivered(0);
        for (int n = 1; n <= 10 && opened.empty(); ++n) {
            Delivered(101);
            if (!opened.empty()) {
                EXPECT_EQ(n, c.opensAt) << "loop " << c.loop;
            }
        }
        if (c.opensAt == 0) {
            EXPECT_TRUE(opened.empty()) << "loop 0 never opens the story";
            EXPECT_EQ(UserAPI::GetOrderData().orderCount[101], 10);
        } else {
            EXPECT_EQ(opened, std::vector<int32_t>{101}) << "loop " << c.loop;
            EXPECT_EQ(UserAPI::GetOrderData().orderCount[102], 1)
                << "other customers count only their own orders";
        }
        // Make builds the new manager before it lets go of the old one, so without this two
        // managers would briefly live together and share the same events.
        mgr.reset();
    }
}

TEST_F(CustomerQuestTest, CharactersFollowOneAnotherUntilTheStoryEnds) {
    Make(-1);
    Delivered(101);
    ASSERT_EQ(opened, std::vector<int32_t>{101});
    // The delivery comes from another customer, and the running quest still blocks the next
    // character.
    Delivered(102);
    EXPECT_EQ(opened.size(), 1u) << "nothing new opens while a quest runs";
    ASSERT_TRUE(Finish(101));
    EXPECT_EQ(removed, std::vector<int32_t>{101});

    Delivered(0); // a fixed order counts as a delivery too
    // The followers' rows have loop 0, which keeps the first quest shut for good, yet here a
    // single delivery of any kind opens the next one.
    ASSERT_EQ(opened, (std::vector<int32_t>{101, 1001}));
    ASSERT_TRUE(Finish(1001));
    Delivered(103);
    ASSERT_TRUE(Finish(1002));
    // With all three quests cleared, further deliveries must leave the lists as they are.
    Delivered(101);
    Delivered(102);
    EXPECT_EQ(opened, (std::vector<int32_t>{101, 1001, 1002})) << "the last character ends it";
    EXPECT_EQ(added, (std::vector<int32_t>{101, 1001, 1002}));

    // Only the story's characters get a quest.
    mgr->Ctr().AddQuest(104);
    EXPECT_FALSE(UserAPI::GetQuestData().customerQuests.contains(104));
}

TEST_F(CustomerQuestTest, StepsAndTheClearPayOnceAndOnlyWhenReached) {
    Make(-1);
    Delivered(101);
    auto* quest = mgr->GetQuestAtCharacter(101);
    // Twelve items against goals of 5, 10 and 20 reach the first two steps and leave the third
    // open.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(mgr->AddQuestMergeItem(Item(300)));
    }
    // IsCompleteStep counts steps from 1 while ClaimStep below counts from 0, so ClaimStep(2) asks
    // for the step that IsCompleteStep(3) reports on.
    EXPECT_TRUE(quest->IsCompleteStep(1));
    EXPECT_TRUE(quest->IsCompleteStep(2));
    EXPECT_FALSE(quest->IsCompleteStep(3)) << "12 of 20";
    EXPECT_TRUE(quest->IsReceivePossible());

    int64_t gold = UserAPI::GetAssetData().Gold;
    int64_t dia = UserAPI::GetAssetData().Dia;
    EXPECT_FALSE(quest->ClaimStep(2)) << "step 3 is not reached";
    EXPECT_TRUE(quest->ClaimStep(0));
    EXPECT_FALSE(quest->ClaimStep(0)) << "a second tap pays nothing";
    EXPECT_TRUE(quest->ClaimStep(1));
    // One payment each for steps 0 and 1; the refused claims in between have added nothing.
    EXPECT_EQ(UserAPI::GetAssetData().Gold, gold + 100);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, dia + 5);
    EXPECT_FALSE(quest->IsReceivePossible());
    EXPECT_FALSE(mgr->ClearQuest(101)) << "not every item is in";

    // Eight more items bring the count from 12 to 20, the last goal.
    while (!quest->IsAllComplete()) {
        ASSERT_TRUE(mgr->AddQuestMergeItem(Item(300)));
    }
    EXPECT_FALSE(mgr->AddQuestMergeItem(Item(300))) << "a finished quest takes no more items";
    EXPECT_EQ(quest->ItemCount(), 20);
    EXPECT_FALSE(mgr->ClearQuest(101)) << "step 3 is not claimed";
    EXPECT_TRUE(quest->ClaimStep(2));
    EXPECT_TRUE(mgr->ClearQuest(101));
    EXPECT_FALSE(mgr->ClearQuest(101)) << "cleared once";
    // 5 from the second step and 30 from the clear. The third step pays gold, and the refused
    // clears paid nothing.
    EXPECT_EQ(UserAPI::GetAssetData().Dia, dia + 5 + 30);
    // Clearing marks the record as ended and keeps it.
    EXPECT_TRUE(UserAPI::GetQuestData().customerQuests.at(101).customerEnd);
}

TEST_F(CustomerQuestTest, OnlyTheRunningQuestOfTheChainCountsAHandIn) {
    Make(-1);
    EXPECT_FALSE(mgr->AddQuestMergeItem(Item(300))) << "no quest runs yet";
    EXPECT_TRUE(UserAPI::GetQuestData().customerQuests.size() == 0)
        << "a refused hand-in makes no record";
    Delivered(101);
    // Chain 301 belongs to the next character, whose items must not be counted ahead of time.
    EXPECT_FALSE(mgr->AddQuestMergeItem(Item(301))) << "the recipe quest has not started";
    EXPECT_TRUE(mgr->AddQuestMergeItem(Item(300)));
    EXPECT_EQ(mgr->GetQuestAtCharacter(101)->ItemCount(), 1);
    // A quest can be looked up before it has started; its count is then 0.
    EXPECT_EQ(mgr->GetQuestAtCharacter(1001)->ItemCount(), 0);
}

TEST_F(CustomerQuestTest, GeneratorsSpawnTheRunningQuestsItemSixTimesInAHundred) {
    Make(-1);
    // The fixed seed gives the same draws on every run, so the share measured below does not
    // waver.
    std::mt19937_64 random(1);
    EXPECT_EQ(mgr->GetCurrentCustomQuest(true, random), nullptr) << "no record, no quest item";
    Delivered(101);
    // With true the running quest is expected straight away; with false, as in the loop below, it
    // comes back only in some of the draws.
    EXPECT_EQ(mgr->GetCurrentCustomQuest(true, random), mgr->GetQuestAtCharacter(101));
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        hits += mgr->GetCurrentCustomQuest(false, random) != nullptr ? 1 : 0;
    }
    // About 1200 hits are expected and 1000 to 1400 pass. The spread of such a count is about 34,
    // so the margin is nearly six times that.
    EXPECT_NEAR(hits / 20000.0, 0.06, 0.01);
    auto* quest = mgr->GetQuestAtCharacter(101);
    while (!quest->IsAllComplete()) {
        ASSERT_TRUE(mgr->AddQuestMergeItem(Item(300)));
    }
    EXPECT_EQ(mgr->GetCurrentCustomQuest(true, random), nullptr)
        << "every item is in: no more are made before the clear";
    // The quest is already full, so Finish skips its item loop and only claims and clears.
    ASSERT_TRUE(Finish(101));
    EXPECT_EQ(mgr->GetCurrentCustomQuest(true, random), nullptr) << "a cleared quest spawns none";
}

} // namespace
} // namespace orders_test
