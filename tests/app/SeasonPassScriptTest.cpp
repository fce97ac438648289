// The season pass played through the real binary's line scripts during the winter season: the
// start popup on the street leads through the order bar's cell to the pass, the first level's
// free reward is claimed once, the plus tier bought in the sandbox store adds its points and
// opens the premium rewards, and all of it is there again after a restart.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/DateTime.h"
#include "engine/time/DeviceClock.h"
#include "tests/app/RunQuillory.h"
#include "tests/app/ScriptedGame.h"

namespace {

class SeasonPassScript : public app_test::ScriptedGame {
protected:
    // A player of level 12 whose features are all open and announced, with a store that
    // completes every purchase.
    void Prepare() {
        EditRecord([](nlohmann::json& record) {
            record["Level"]["Level"] = 12;
            for (auto& [flag, open] : record["Contents"]["UnLockContents"].items()) {
                open = true;
            }
            for (const char* key : {"inven", "collection", "pass", "power_mode", "outgame",
                                    "throttle", "daily_bonus_track", "daily_gift", "daily_gift2"}) {
                record["Log"]["log"][std::string("finish_tutorial/") + key] = 1;
            }
            // The portal's start popup and its cutscene, due on the board from level 10, were
            // seen in an earlier session.
            record["Log"]["log"]["start_popup/portal"] = 1;
        });
        CompletePurchases();
    }

    const engine::DateTime winter{2026, 12, 20, 12, 0, 0};
};

TEST_F(SeasonPassScript, TheStartPopupLeadsToThePassWhoseRewardsAndTierAreKeptOverARestart) {
    ASSERT_TRUE(PlayAt(winter, "", "fresh").is_object());
    Prepare();
    const std::string pass = "//seasonPass_Christmas/Panel";
    auto played = PlayAt(winter,
                         // The day's gift greets the start; then, a Sunday, the energy pass
                         // offers itself on the board; the player leaves both for now.
                         "expect //dailyGift active\n"
                         "tap //dailyGift/Panel/btnClose\nwait 2\n"
                         "expect //eventPassStart_EnergyFever active\nkey back\nwait 2\n"
                         "tap //btnHome\nwait 4\n"
                         // The last-chance sale kept from the start comes first (the player
                         // holds no diamonds); the pass's popup follows.
                         "expect //onlyOneChance active\n"
                         "tap //onlyOneChance/Panel/btnClose\nwait 2\n"
                         "expect //seasonPassStart_Christmas active\n"
                         "tap //seasonPassStart_Christmas/Panel/btnStart\nwait 4\n"
                         "tap //focus/hitFocus\nwait 3\n"
                         "expect //seasonPass_Christmas active\n"
                         // The pass's help page, the first time it opens.
                         "expect //seasonPassTutorial active\n"
                         "tap //seasonPassTutorial/btnOk\nwait 1\n"
                         "tap " +
                             pass +
                             "/track/content/passCell_1/freeBtn\nwait 1\n"
                             "expect " +
                             pass +
                             "/track/content/passCell_1/freeBtn inactive\n"
                             "tap " +
                             pass +
                             "/purchaseBtn\nwait 1\n"
                             "tap //seasonPassUpgrade_Christmas/Panel/plusBtn\nwait 12\n"
                             "expect //seasonPassUpgrade_Christmas inactive\n"
                             "expect " +
                             pass +
                             "/purchaseBtn inactive\n"
                             "expect " +
                             pass + "/buffGo active\n",
                         "played");
    ASSERT_TRUE(played.is_object());
    auto season = played["seasonPass"];
    EXPECT_EQ(season["theme"], "Christmas");
    EXPECT_EQ(season["unlocked"], true);
    EXPECT_EQ(season["tier"], "plus");
    EXPECT_EQ(season["level"], 8) << "2000 points from level 1 of the winter track";
    EXPECT_EQ(season["claimed"], nlohmann::json::array({"free/1"}));
    EXPECT_EQ(season["quests"].size(), 9u);

    auto again = PlayAt(winter,
                        "expect //seasonPassCell active\n"
                        "expect //seasonPassCell/btnSeasonPass/bar/progressText text \"0 / 9\"\n"
                        // The board opens on its front order: the player swipes the row back
                        // to its start, where the pass's cell stands.
                        "drag //orderList/bar/scroll //btnSetting\nwait 1\n"
                        "tap //seasonPassCell/btnSeasonPass\nwait 3\n"
                        "expect //seasonPass_Christmas active\n"
                        "tap " +
                            pass + "/track/content/passCell_1/premiumBtn\nwait 1\n",
                        "again");
    ASSERT_TRUE(again.is_object());
    EXPECT_EQ(again["seasonPass"]["tier"], "plus");
    EXPECT_EQ(again["seasonPass"]["level"], 8);
    EXPECT_EQ(again["seasonPass"]["claimed"], nlohmann::json::array({"free/1", "premium/1"}));
}

// A start of the game that is killed (SIGKILL) `after` into it, unless it quit first.
void KillDuringStart(const std::filesystem::path& data, const std::filesystem::path& script,
                     std::chrono::microseconds after) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid =
        app_test::StartQuillory({"--headless", "--no-tutorial", "--seed", "7", "--data-dir",
                                 data.string(), "--script", script.string()},
                                data.parent_path() / "killed.out");
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start >= after) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoi(value) : fallback;
}

// The plus tier paid outside the game is delivered by the store at every start until the game
// confirms it. Killed at random moments of those starts, the game still ends with the tier, its
// 2000 points and its 120 energy exactly once. QUILLORY_KILL_ROUNDS sets the number of rounds
// (two killed starts each; default 5), QUILLORY_KILL_SEED repeats one.
TEST_F(SeasonPassScript, APlusTierDeliveredAtStartIsGrantedOnceWheneverTheStartIsKilled) {
    const std::filesystem::path root = dir;
    const std::filesystem::path prepared = root / "prepared";
    dir = prepared;
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "services.json")
        << R"({"notifications": {"permission": "grant"}})";
    ASSERT_TRUE(PlayAt(winter, "", "fresh").is_object());
    std::ofstream(dir / "data" / "services.json")
        << R"({"notifications": {"permission": "grant"}, "store": {"buy": "complete",)"
        << R"( "deliverAtStart": ["qz_season_pass_plus_christmas"]}})";

    // What the record holds of the grant.
    struct Granted {
        bool plus = false;
        nlohmann::json pass;
        int64_t energy = 0;
        bool operator==(const Granted&) const = default;
    };
    auto granted = [&] {
        engine::Engine store(engine::EngineOptions{.dataDir = dir / "data", .seed = 1});
        auto record = nlohmann::json::parse(engine::PlayerPrefs::GetString("USERDATA"));
        const auto& season = record["SeasonPass"];
        Granted g;
        g.plus = season["isPlusPurchased"].value("Christmas", false);
        g.pass = season["seasonPassData"]
                     .value("season_passes", nlohmann::json::object())
                     .value("Christmas", nlohmann::json());
        g.energy = record["Asset"]["Energy"].get<int64_t>();
        return g;
    };
    auto copyPrepared = [&](const std::string& name) {
        dir = root / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::copy(prepared / "data", dir / "data",
                              std::filesystem::copy_options::recursive);
    };
    const Granted before = granted();

    // Granted once, without a kill: what every killed round has to end with.
    copyPrepared("reference");
    ASSERT_TRUE(PlayAt(winter, "", "reference").is_object());
    const Granted once = granted();
    ASSERT_TRUE(once.plus);
    ASSERT_EQ(once.energy, before.energy + 120);
    ASSERT_FALSE(once.pass.is_null());

    // How long a start takes to reach the board and quit: the kills land inside it.
    copyPrepared("timing");
    std::ofstream(dir / "quit.txt") << "wait 14\nquit\n";
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(
        app_test::RunQuillory({"--headless", "--no-tutorial", "--seed", "7", "--data-dir",
                               (dir / "data").string(), "--script", (dir / "quit.txt").string()}),
        0);
    const auto startTime = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);

    const int rounds = EnvInt("QUILLORY_KILL_ROUNDS", 5);
    const auto seed = static_cast<uint32_t>(EnvInt("QUILLORY_KILL_SEED", std::random_device{}()));
    SCOPED_TRACE("QUILLORY_KILL_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int64_t> when(0, startTime.count());
    int killedAfterTheGrant = 0;
    // On a loaded machine a start runs slower than the timed one, so every kill can land before
    // the grant; further rounds then run until one lands after it.
    const int mostRounds = std::max(rounds * 4, 20);
    for (int round = 0; round < rounds || (killedAfterTheGrant == 0 && round < mostRounds);
         ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        copyPrepared("round");
        std::ofstream(dir / "quit.txt") << "wait 14\nquit\n";
        for (int kill = 0; kill < 2; ++kill) {
            KillDuringStart(dir / "data", dir / "quit.txt",
                            std::chrono::microseconds(when(random)));
            if (granted().plus) {
                ++killedAfterTheGrant;
            }
        }
        ASSERT_TRUE(PlayAt(winter, "", "after").is_object());
        const Granted after = granted();
        EXPECT_TRUE(after == once) << "points " << after.pass.dump() << " vs " << once.pass.dump()
                                   << ", energy " << after.energy << " vs " << once.energy;
    }
    EXPECT_GT(killedAfterTheGrant, 0) << "no kill came after the grant";
}

} // namespace
