// Kills the game (SIGKILL) at random moments while it claims post-box gifts, restarts it, and
// checks that every gift the operator placed is granted exactly once: none lost, none twice,
// and no claim mark left behind. The operator places identical gifts round after round, so a
// gift index handed out again would find the mark of an earlier claim. The game runs in a
// child process: this test binary started again on the child test below. QUILLORY_KILL_ROUNDS
// chooses a longer run (default 20 killed claims), QUILLORY_KILL_SEED repeats one.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/platform/BackendOperator.h"
#include "engine/platform/PlatformModule.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/root/GameController.h"
#include "game/services/PostBoxProcessor.h"
#include "game/services/SDKInitializer.h"
#include "tests/fixtures/KilledChild.h"
#include "tests/game/root/StartupFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildDirVar = "QUILLORY_POST_KILL_CHILD_DIR";
constexpr int kGiftsPerRound = 3;
constexpr int kDiaPerGift = 1;

// One run of the game on the child's data directory: reach the street, claim every gift in the
// box one after another, quit. It writes its player id and, once the claims start, a marker.
struct KilledPostBox : shell_test::StartupTest {
    void SetUp() override {
        const char* childDir = std::getenv(kChildDirVar);
        if (childDir == nullptr) {
            GTEST_SKIP() << "runs only as the child of the kill test";
        }
        dataDir = childDir;
    }
};

TEST_F(KilledPostBox, ClaimsUntilStopped) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    std::ofstream(dataDir / "player.txt")
        << engine->Module<engine::PlatformModule>().gameService().LocalPlayerId();
    game::GameController::Instance()->GoToOutGame();
    driver->Wait(3);
    auto& box = *game::SDKInitializer::Instance().PostBoxProcessor();
    std::ofstream(dataDir / "claiming.txt") << "claiming";
    while (!box.inBoxData().empty()) {
        bool answered = false;
        if (!box.ReceivePostItem(box.inBoxData().front().Idx, {}, [&](bool) { answered = true; })) {
            break;
        }
        driver->RunUntil([&] { return answered; }, 120);
        driver->Frames(3);
    }
    driver->Wait(1);
}

const killed_child::Child kChild{"KilledPostBox.ClaimsUntilStopped", kChildDirVar, "claiming.txt"};

// The stored record as the next start reads it.
nlohmann::json Record(const fs::path& dataDir) {
    engine::Engine store(engine::EngineOptions{.dataDir = dataDir, .seed = 1});
    return nlohmann::json::parse(engine::PlayerPrefs::GetString("USERDATA"));
}

} // namespace

TEST(PostBoxKillTest, EveryGiftIsGrantedExactlyOnceWheneverAClaimIsKilled) {
    if (std::getenv(kChildDirVar) != nullptr) {
        GTEST_SKIP();
    }
    engine::testing::TempDir dir;
    std::ofstream(dir.path / "services.json") << R"({"notifications": {"permission": "grant"}})";
    const int rounds = killed_child::EnvInt("QUILLORY_KILL_ROUNDS", 20);
    const auto seed =
        static_cast<uint32_t>(killed_child::EnvInt("QUILLORY_KILL_SEED", std::random_device{}()));
    std::mt19937 random(seed);
    SCOPED_TRACE("QUILLORY_KILL_SEED=" + std::to_string(seed));

    // A first run makes the player; a second claims a round of gifts whole, to time the claims.
    ASSERT_TRUE(killed_child::Run(kChild, dir.path, std::nullopt));
    std::string player;
    std::ifstream(dir.path / "player.txt") >> player;
    ASSERT_FALSE(player.empty());
    const int64_t diaBefore = Record(dir.path)["Asset"]["Dia"].get<int64_t>();
    int placed = 0;
    auto place = [&] {
        engine::BackendOperator op(dir.path);
        for (int i = 0; i < kGiftsPerRound; ++i) {
            ASSERT_TRUE(op.PlaceGift(player, "Dia", "Dia", kDiaPerGift)) << op.error();
            ++placed;
        }
    };
    place();
    std::chrono::microseconds claimTime{};
    ASSERT_TRUE(killed_child::Run(kChild, dir.path, std::nullopt, &claimTime));
    ASSERT_EQ(Record(dir.path)["Asset"]["Dia"].get<int64_t>(), diaBefore + placed);

    std::uniform_int_distribution<int64_t> when(0, claimTime.count());
    for (int round = 0; round < rounds; ++round) {
        place();
        ASSERT_TRUE(killed_child::Run(kChild, dir.path, std::chrono::microseconds(when(random))));
    }
    // A last run that is not killed claims whatever is left.
    ASSERT_TRUE(killed_child::Run(kChild, dir.path, std::nullopt));

    engine::BackendOperator op(dir.path);
    EXPECT_EQ(op.Show("PostBox/" + player), "null") << "every gift was claimed";
    const auto record = Record(dir.path);
    EXPECT_EQ(record["Asset"]["Dia"].get<int64_t>(), diaBefore + int64_t{placed} * kDiaPerGift)
        << placed << " gifts placed";
    for (const auto& [key, value] : record["Log"]["log"].items()) {
        EXPECT_FALSE(key.starts_with(game::PostBoxProcessor::kClaimMarkPrefix) && value != 0)
            << "a claim mark outlived its gift: " << key;
    }
}
