// Kills the game (SIGKILL) at random moments while the player watches the energy shop's ads,
// some closed early and some to their end, restarts it, and checks after every round that each
// counted ad paid its energy once and that a closed or killed ad never left the button dead:
// the next start shows an ad again. The game runs in a child process: this test binary started
// again on the child test below. QUILLORY_KILL_ROUNDS chooses a longer run (default 10),
// QUILLORY_KILL_SEED repeats one.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/storage/PlayerPrefs.h"
#include "game/data/UnLockContent.h"
#include "game/data/UserAPI.h"
#include "game/shop/EnergyShop.h"
#include "tests/fixtures/KilledChild.h"
#include "tests/game/root/StartupFixture.h"

namespace {

namespace fs = std::filesystem;
using game::EnergyShop;

constexpr const char* kChildDirVar = "QUILLORY_AD_KILL_CHILD_DIR";
constexpr const char* kAdClose = "//PlatformSheet/Panel/btnClose";

// One run on the child's data directory: open the energy shop and press its ad button until
// the day's ads are taken, closing every other ad early. It leaves "pressing" once it starts and
// "stuck" when the button showed no ad while ads were left.
struct KilledAds : shell_test::StartupTest {
    void SetUp() override {
        const char* childDir = std::getenv(kChildDirVar);
        if (childDir == nullptr) {
            GTEST_SKIP() << "runs only as the child of the kill test";
        }
        dataDir = childDir;
    }
};

TEST_F(KilledAds, WatchesUntilStopped) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    game::UserAPI::GetContentsData().UnLockContents[game::UnLockContent::Shop] = true;
    ASSERT_TRUE(driver->Tap("//Energy"));
    driver->Frames(60);
    ASSERT_TRUE(driver->IsActive("//energyShop"));
    std::ofstream(dataDir / "pressing.txt") << "pressing";
    for (int press = 0; EnergyShop::AdViewsToday() < EnergyShop::AD_Free_Count; ++press) {
        const bool free = !EnergyShop::FreeTaken();
        ASSERT_TRUE(driver->Tap("//energyShop/Panel/btnFree"));
        if (free) {
            driver->Frames(2);
            continue;
        }
        if (!driver->RunUntil([this] { return driver->IsActive(kAdClose); }, 120)) {
            std::ofstream(dataDir / "stuck.txt") << "no ad after " << press << " presses";
            FAIL() << "the button showed no ad";
        }
        driver->Wait(press % 2 == 0 ? 1 : 6);
        ASSERT_TRUE(driver->Tap(kAdClose));
        driver->Wait(1);
    }
    driver->Wait(1);
}

const killed_child::Child kChild{"KilledAds.WatchesUntilStopped", kChildDirVar, "pressing.txt"};

// The stored record as the next start reads it, and back.
nlohmann::json Record(const fs::path& dataDir) {
    engine::Engine store(engine::EngineOptions{.dataDir = dataDir, .seed = 1});
    return nlohmann::json::parse(engine::PlayerPrefs::GetString("USERDATA"));
}
void Store(const fs::path& dataDir, const nlohmann::json& record) {
    engine::Engine store(engine::EngineOptions{.dataDir = dataDir, .seed = 1});
    engine::PlayerPrefs::SetString("USERDATA", record.dump());
    ASSERT_TRUE(engine::PlayerPrefs::Save());
}

// The energy the ads of a day up to `views` pay.
int64_t AdEnergy(int64_t views) {
    return std::accumulate(EnergyShop::AD_ENERGY_QTYS.begin(),
                           EnergyShop::AD_ENERGY_QTYS.begin() + views, int64_t{0});
}

} // namespace

TEST(AdKillTest, EveryCountedAdPaysOnceAndTheButtonLivesOnWheneverTheGameIsKilled) {
    if (std::getenv(kChildDirVar) != nullptr) {
        GTEST_SKIP();
    }
    engine::testing::TempDir dir;
    std::ofstream(dir.path / "services.json") << R"({"notifications": {"permission": "grant"}})";
    const int rounds = killed_child::EnvInt("QUILLORY_KILL_ROUNDS", 10);
    const auto seed =
        static_cast<uint32_t>(killed_child::EnvInt("QUILLORY_KILL_SEED", std::random_device{}()));
    std::mt19937 random(seed);
    SCOPED_TRACE("QUILLORY_KILL_SEED=" + std::to_string(seed));

    // A whole day of ads first: the free charge, then five ads, every other one closed early.
    std::chrono::microseconds pressTime{};
    ASSERT_TRUE(killed_child::Run(kChild, dir.path, std::nullopt, &pressTime));
    auto record = Record(dir.path);
    const auto& log = record["Log"]["log"];
    ASSERT_EQ(log.value(EnergyShop::FreeStrValue, 0), 5);
    std::uniform_int_distribution<int64_t> when(0, pressTime.count());
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A new day's ads for this round.
        record["Log"]["log"][EnergyShop::FreeStrValue] = 0;
        Store(dir.path, record);
        const int64_t energy = record["Asset"]["Energy"].get<int64_t>();
        ASSERT_TRUE(killed_child::Run(kChild, dir.path, std::chrono::microseconds(when(random))));
        record = Record(dir.path);
        const int64_t views = record["Log"]["log"].value(EnergyShop::FreeStrValue, 0);
        EXPECT_EQ(record["Asset"]["Energy"].get<int64_t>() - energy, AdEnergy(views))
            << views << " ads counted";
        // The next start, unkilled, watches the day's remaining ads through the same button.
        ASSERT_TRUE(killed_child::Run(kChild, dir.path, std::nullopt))
            << "the button stayed dead after the kill";
        ASSERT_FALSE(fs::exists(dir.path / "stuck.txt"));
        record = Record(dir.path);
        EXPECT_EQ(record["Log"]["log"].value(EnergyShop::FreeStrValue, 0), 5);
        EXPECT_EQ(record["Asset"]["Energy"].get<int64_t>() - energy, AdEnergy(5));
    }
}
