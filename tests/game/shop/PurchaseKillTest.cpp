// Kills the game (SIGKILL) at random moments while it buys, restarts it, and checks that every
// purchase the store took payment for is granted exactly once. The game runs in a child
// process: this test binary started again on the child test below. QUILLORY_KILL_ROUNDS
// chooses a longer run (default 30 rounds), QUILLORY_KILL_SEED repeats one.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/platform/AtomicFile.h"
#include "engine/testing/TempDir.h"
#include "game/data/UserAPI.h"
#include "game/root/GameEntry.h"
#include "game/shop/IAPController.h"
#include "tests/fixtures/KilledChild.h"
#include "tests/game/shop/ShopFixture.h"

namespace {

constexpr const char* kChildDirVar = "QUILLORY_KILL_CHILD_DIR";
constexpr const char* kProduct = "qz_dia_01_300";
constexpr int kDiaPerPurchase = 300;
constexpr int kPurchasesPerRun = 8;

// One run of the game on the child's data directory: start the shop, buy a few times, quit.
struct KilledGame : game_test::ShopFixture {
    void SetUp() override {
        const char* childDir = std::getenv(kChildDirVar);
        if (childDir == nullptr) {
            GTEST_SKIP() << "runs only as the child of the kill test";
        }
        engine.reset();
        std::filesystem::remove_all(dir.path);
        dir.path = childDir;
        engine = MakeEngine();
    }
    void TearDown() override {
        if (std::getenv(kChildDirVar) != nullptr) {
            engine.reset();
            dir.path.clear();
        }
    }
};

TEST_F(KilledGame, BuysUntilStopped) {
    StartShop();
    Step(3);
    for (int i = 0; i < kPurchasesPerRun; ++i) {
        const size_t before = finished.size();
        Buy(kProduct);
        for (int frame = 0; frame < 30 && finished.size() == before; ++frame) {
            Step();
        }
    }
}

const killed_child::Child kChild{"KilledGame.BuysUntilStopped", kChildDirVar, ""};

} // namespace

TEST(PurchaseKillTest, EveryPaidPurchaseIsGrantedExactlyOnceWheneverTheGameIsKilled) {
    if (std::getenv(kChildDirVar) != nullptr) {
        GTEST_SKIP();
    }
    engine::testing::TempDir dir;
    const int rounds = killed_child::EnvInt("QUILLORY_KILL_ROUNDS", 30);
    const auto seed =
        static_cast<uint32_t>(killed_child::EnvInt("QUILLORY_KILL_SEED", std::random_device{}()));
    std::mt19937 random(seed);
    SCOPED_TRACE("QUILLORY_KILL_SEED=" + std::to_string(seed));

    // One whole run first: how long a run takes, so the kills land inside one.
    std::chrono::microseconds runTime{};
    ASSERT_TRUE(killed_child::Run(kChild, dir.path, std::nullopt, &runTime));
    std::uniform_int_distribution<int64_t> when(0, runTime.count());
    for (int round = 0; round < rounds; ++round) {
        ASSERT_TRUE(killed_child::Run(kChild, dir.path, std::chrono::microseconds(when(random))));
    }
    // A last run that is not killed delivers whatever the store still holds.
    ASSERT_TRUE(killed_child::Run(kChild, dir.path, std::nullopt));

    // Paid: every transaction the store handed out (its counter is kept with each payment).
    auto ledger = nlohmann::json::parse(*engine::AtomicFile::Read(dir.path / "store.json"));
    const int paid = ledger.at("nextTransaction").get<int>() - 1;
    EXPECT_TRUE(ledger.at("unconfirmed").empty()) << ledger.dump();

    engine::Engine check(engine::EngineOptions{
        .dataDir = dir.path, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 1});
    game::GameEntry::MakeRun(check);
    game::UserAPI::LoadAllData();
    const auto& purchase = game::UserAPI::GetPurchase();
    const std::set<std::string> unique(purchase.GrantedTransactions.begin(),
                                       purchase.GrantedTransactions.end());
    EXPECT_GT(paid, kPurchasesPerRun) << "the kills let purchases through";
    EXPECT_EQ(unique.size(), purchase.GrantedTransactions.size()) << "a transaction granted twice";
    EXPECT_EQ(static_cast<int>(unique.size()), paid);
    EXPECT_EQ(game::UserAPI::GetAssetData().Dia, int64_t{paid} * kDiaPerPurchase);
    EXPECT_EQ(purchase.PurchaseCount.at(kProduct), paid);
}
