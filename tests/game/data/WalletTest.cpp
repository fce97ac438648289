// The wallet: what it grants, what it refuses, what it tells the quests and the shop, and how
// experience becomes levels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/WalletLinks.h"
#include "game/data/tables/LevelUpExpData.h"
#include "game/root/GameEntry.h"

namespace {

using game::ItemType;
using game::UserAPI;

// Keeps the two kinds of progress call in separate lists, in the order the calls arrive. Tests
// compare whole lists, so an extra, missing or reordered report fails as surely as a wrong amount.
struct Quests : game::IQuestProgress {
    std::vector<std::pair<game::GameActionType, int32_t>> daily, season;
    void SetDailyQuestProgress(game::GameActionType type, int32_t amount) override {
        daily.emplace_back(type, amount);
    }
    void AddSeasonPassQuestProgress(game::GameActionType type, int32_t amount) override {
        season.emplace_back(type, amount);
    }
};

struct Offers : game::IWalletOffers {
    // The answer the sale gives the wallet. False makes the wallet go on to the low-resource
    // screen, and the attempt is still recorded, as "no sale", so a test can see that it was asked
    // first.
    bool saleOpens = true;
    std::vector<std::string> opened;
    void OpenFreeDiaGift() override { opened.push_back("free dia gift"); }
    bool OfferOnlyOneChance() override {
        opened.push_back(saleOpens ? "only one chance" : "no sale");
        return saleOpens;
    }
    void OpenLowResource(ItemType) override { opened.push_back("low resource"); }
};

// Turns a list of costs into rows numbered from 1: {10, 0} becomes level 1 with 10 and level 2
// with 0. An empty list gives a table with no rows.
game::LevelUpExpData Table(std::vector<int32_t> exps) {
    game::LevelUpExpData table;
    for (size_t i = 0; i < exps.size(); ++i) {
        table.properties.push_back({static_cast<int32_t>(i + 1), exps[i]});
    }
    return table;
}

class WalletTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine);
    // The recorders stand before the links that receive their addresses. Members are destroyed in
    // reverse order, so both links go first and never outlive what they point to.
    Quests quests;
    Offers offers;
    engine::Subscription questLink = game::WalletLinks::Get().SetQuests(&quests);
    engine::Subscription offerLink = game::WalletLinks::Get().SetOffers(&offers);
    game::UserController* wallet = nullptr;

    // Each call makes a further controller and points `wallet` at it. The balances, level and
    // experience live in UserAPI, so what a test writes there beforehand is what the new
    // controller starts from.
    void MakeWallet(const game::LevelUpExpData& table) {
        wallet = engine::GameObject::Create("UserController")->AddComponent<game::UserController>();
        wallet->InitUserController(table);
    }
    void SetUp() override { MakeWallet(Table(std::vector<int32_t>(20, 10))); }
    game::AssetData& Asset() { return UserAPI::GetAssetData(); }
};

TEST_F(WalletTest, ASpendBeyondTheBalanceIsRefusedAndTakesNothing) {
    struct Case {
        const char* what;
        std::function<bool(int64_t)> add;
        std::function<int64_t()> held;
    };
    // Each row pairs a way to change one balance with a way to read it back, so one loop can put
    // all four currencies through the same steps.
    const Case cases[] = {
        {"gold", [this](int64_t v) { return wallet->AddGold(v, false); },
         [this] { return Asset().Gold; }},
        {"energy", [this](int64_t v) { return wallet->AddEnergy(v); },
         [this] { return int64_t{Asset().Energy}; }},
        {"diamonds", [this](int64_t v) { return wallet->AddDia(v); },
         [this] { return Asset().Dia; }},
        {"star points", [this](int64_t v) { return wallet->AddStarPoint(v); },
         [this] { return Asset().Star; }},
    };
    Asset().Energy = 20;
    Asset().Gold = Asset().Dia = Asset().Star = 20;
    int changes = 0;
    engine::SubscriptionSet events;
    events += game::GameEvents::OnChangedGold().Subscribe([&](int64_t) { ++changes; });
    events += game::GameEvents::OnChangedEnergy().Subscribe([&](int64_t) { ++changes; });
    events += game::GameEvents::OnChangedDia().Subscribe([&](int64_t) { ++changes; });
    // Each balance starts at 20: taking 21 is refused and leaves 20, taking 20 leaves 0, and
    // adding 5 gives 5. The log capture is new in each round, so a refusal logged for one currency
    // cannot satisfy the check for the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        changes = 0;
        EXPECT_FALSE(c.add(-21));
        EXPECT_EQ(c.held(), 20);
        EXPECT_EQ(changes, 0);
        EXPECT_TRUE(log.Contains("is refused"));
        EXPECT_TRUE(c.add(-20)) << "the whole balance can be spent";
        EXPECT_EQ(c.held(), 0);
        EXPECT_TRUE(c.add(5));
        EXPECT_EQ(c.held(), 5);
    }
    // Four spends of 20 succeeded, yet one entry is expected: neither the refused 21 diamonds nor
    // the 5 gained may add another.
    EXPECT_TRUE(quests.season.size() == 1) << "only the diamond spend counts for the pass";
}

// With 20 diamonds and a price of 30, the wallet tries its offers one at a time. An untaken gift
// ends the search, and so does a sale that opens; the low-resource screen comes up when both fall
// through.
TEST_F(WalletTest, MissingDiamondsOfferDiamondsInsteadInTheirOrder) {
    struct Case {
        const char* what;
        bool giftTaken;
        bool saleOpens;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"the free gift first", false, true, {"free dia gift"}},
        {"then the sale", true, true, {"only one chance"}},
        {"then the low-resource screen", true, false, {"no sale", "low resource"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Asset().Dia = 20;
        UserAPI::UpdateLogData(game::UserController::kFreeDiaReceivedKey, c.giftTaken ? 1 : 0);
        offers.saleOpens = c.saleOpens;
        offers.opened.clear();
        bool paid = false;
        // The callback belongs to a payment that went through. If it ran on a refusal, the caller
        // would hand over goods for nothing.
        EXPECT_FALSE(wallet->AddDia(-30, [&] { paid = true; }));
        EXPECT_FALSE(paid);
        EXPECT_EQ(Asset().Dia, 20);
        EXPECT_EQ(offers.opened, c.opened);
    }
}

TEST_F(WalletTest, SpendsAndGainsReachTheQuestsAndALowDiamondBalanceOffersTheSale) {
    // 105 less 10 leaves 95, which is low enough for the sale to open although the spend itself
    // succeeded. The event carries the new balance, 95, not the change.
    Asset().Dia = 105;
    bool paid = false;
    int64_t told = -1;
    auto sub = game::GameEvents::OnChangedDia().Subscribe([&](int64_t dia) { told = dia; });
    EXPECT_TRUE(wallet->AddDia(-10, [&] { paid = true; }));
    EXPECT_TRUE(paid);
    EXPECT_EQ(told, 95);
    EXPECT_EQ(offers.opened, (std::vector<std::string>{"only one chance"}));
    // Gaining 40 gold is reported as 40, while spending 15 reports nothing. The diamond spend of
    // -10 is reported as a positive 10.
    wallet->AddGold(40, true);
    wallet->AddGold(-15, false);
    wallet->AddStarPoint(3);
    using game::GameActionType;
    EXPECT_EQ(quests.daily, (std::vector<std::pair<GameActionType, int32_t>>{
                                {GameActionType::USE_DIA, 10},
                                {GameActionType::GET_GOLD, 40},
                                {GameActionType::GET_STAR_POINT, 3}}));
    EXPECT_EQ(quests.season,
              (std::vector<std::pair<GameActionType, int32_t>>{{GameActionType::USE_DIA, 10}}));
}

TEST_F(WalletTest, ExperienceRaisesLevelsByTheTable) {
    std::vector<int32_t> levels;
    std::vector<bool> available;
    engine::SubscriptionSet events;
    events += game::GameEvents::OnUserLevelUp().Subscribe([&](int32_t l) { levels.push_back(l); });
    events +=
        game::GameEvents::OnLevelUpAvailable().Subscribe([&](bool a) { available.push_back(a); });
    // At 10 experience a level, 35 pays for three levels and leaves 5. Each level passed is
    // announced by itself, not just the last one.
    wallet->AddExp(35);
    EXPECT_EQ(levels, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(available, (std::vector<bool>{false, false}));
    EXPECT_EQ(UserAPI::GetLevelData().Level, 3);
    EXPECT_EQ(wallet->CurrentExp(), 5);
    EXPECT_EQ(wallet->MaxExp(), 10);

    // At the top level experience keeps growing and is never spent.
    wallet->AddExp(10'000);
    EXPECT_EQ(UserAPI::GetLevelData().Level, wallet->MaxLevel());
    EXPECT_TRUE(wallet->IsMaxLevel());
    // Twenty rows of 10 can use up 200 at most, so well over 9,000 of the 10,005 must still be
    // there.
    EXPECT_GT(wallet->CurrentExp(), 9'000);
}

TEST_F(WalletTest, StartUpRebuildsLevelAndExperienceAndSurvivesBrokenTables) {
    struct Case {
        const char* what;
        std::vector<int32_t> table;
        int32_t level, exp;
        int32_t expectLevel, expectExp;
        const char* logged;
    };
    // In the first row 30 experience buys three levels, from 4 to 7. In the third, level 9 drops
    // to 2 and the seven lost levels come back as 70, which with the 4 held makes 74. In the last,
    // 12 pays 10 and then 1 for the zero row, leaving 1.
    const Case cases[] = {
        {"the same table", {10, 10, 10, 10, 10, 10, 10, 10, 10}, 4, 30, 7, 0, nullptr},
        {"enough experience for the next levels", {10, 10, 10}, 0, 25, 2, 5, nullptr},
        {"a level past the table's end",
         {10, 10, 10},
         9,
         4,
         2,
         74,
         "past the end of the level table"},
        {"an empty table keeps what the player has", {}, 6, 3, 6, 3, "the level table is empty"},
        {"a row of 0 counts as 1", {10, 0, 10, 10}, 0, 12, 2, 1, "needs 0 experience; 1 is used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        // Level and experience must be in place before MakeWallet, because InitUserController
        // corrects them, and logs what it found, during that call.
        UserAPI::GetLevelData().Level = c.level;
        UserAPI::GetLevelData().Exp = c.exp;
        MakeWallet(Table(c.table));
        EXPECT_EQ(UserAPI::GetLevelData().Level, c.expectLevel);
        EXPECT_EQ(UserAPI::GetLevelData().Exp, c.expectExp);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        EXPECT_GT(wallet->MaxExp(), 0);
        // Nothing is checked after this call; it has to return. A level loop that took no
        // experience for a zero row or an empty table would hang here.
        wallet->AddExp(1);
    }
}

} // namespace
