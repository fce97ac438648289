// The real binary from a cold start to the board, without a window, and what it leaves in the
// data directory.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/TempDir.h"
#include "game/data/InGameData.h"
#include "tests/app/RunQuillory.h"

namespace fs = std::filesystem;

namespace {

using app_test::RunQuillory;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StartupRun : public ::testing::Test {
protected:
    StartupRun() {
        fs::create_directories(dir / "data");
        // A first run is asked for the notification permission; the player allows it, then
        // waits for the bar and the cover and checks that the board shows.
        std::ofstream(dir / "play.txt") << "frames 10\n"
                                           "tap //btnAllow\n"
                                           "wait 14\n"
                                           "expect //InGameMain active\n"
                                           "expect //PendingCanvas inactive\n"
                                           "expect //GameLetterCover inactive\n"
                                           "quit\n";
    }

    int Play() {
        return RunQuillory({"--headless", "--seed", "7", "--data-dir", (dir / "data").string(),
                            "--script", (dir / "play.txt").string()},
                           dir / "output.txt");
    }
    // The stored record as the next run would read it.
    std::string StoredRecord() {
        engine::Engine reader(engine::EngineOptions{.dataDir = dir / "data", .seed = 1});
        return engine::PlayerPrefs::GetString("USERDATA");
    }

    // A folder of its own: runs of the suite in other build folders go on at the same time.
    engine::testing::TempDir temp;
    fs::path dir = temp.path;
};

} // namespace

TEST_F(StartupRun, AColdStartReachesTheBoardAndLeavesTheWholeRecordCompact) {
    ASSERT_EQ(Play(), 0) << ReadAll(dir / "output.txt");
    std::string text = StoredRecord();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find(": "), std::string::npos) << "compact JSON";
    auto stored = nlohmann::ordered_json::parse(text);
    auto defaults = nlohmann::ordered_json::parse(game::InGameData::ToText(game::UserData{}));
    std::vector<std::string> keys;
    std::vector<std::string> expected;
    for (const auto& [key, value] : stored.items()) {
        keys.push_back(key);
    }
    for (const auto& [key, value] : defaults.items()) {
        expected.push_back(key);
    }
    EXPECT_EQ(keys, expected);
    EXPECT_GT(stored["Contents"]["FirstSession"].get<int64_t>(), 0);
    stored["Contents"]["FirstSession"] = 0;
    // The new player's board is laid out and every cell recorded; the rest keeps its defaults.
    EXPECT_EQ(stored["Board"]["onBoardItem"].size(), 63u);
    defaults["Board"]["onBoardItem"] = stored["Board"]["onBoardItem"];
    defaults["Collection"]["boardCollection"] = stored["Collection"]["boardCollection"];
    // Start-up's own first-day counts: the login and check-in days and their periods (and the
    // re-order cell's and the season-pass banner's days), the energy counter idle at full, and the
    // play time until the close.
    EXPECT_EQ(stored["Contents"]["LoginDay"], 1);
    // A season open on the day starts its yearly run: its keys are written afresh.
    for (const auto& file :
         std::filesystem::directory_iterator(engine::Engine::SourceAssetsDir() / "tables/events")) {
        std::ifstream in(file.path());
        auto theme = nlohmann::json::parse(in, nullptr, false);
        if (theme.is_discarded() || !theme.contains("parade")) {
            continue;
        }
        std::string member = file.path().stem().string();
        std::string lower = member;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::string prefixes[] = {
            theme["dailyLogPrefix"].get<std::string>() + "/",
            theme["parade"]["SeasonEventParadeSaveKey"].get<std::string>() + "_",
            "finish_tutorial/" + lower + "/", "finish_tutorial/daily_" + member};
        auto& log = stored["Log"]["log"];
        for (auto it = log.begin(); it != log.end();) {
            bool season = false;
            for (const auto& prefix : prefixes) {
                season = season || it.key().rfind(prefix, 0) == 0;
            }
            it = season ? log.erase(it) : std::next(it);
        }
        stored["Contents"]["eventMissionProgress"].erase(theme["CompleteKey"].get<std::string>());
    }
    EXPECT_EQ(stored["Log"]["log"], nlohmann::ordered_json({{"daily_check_in", 1}}));
    for (const char* period :
         {"LoginDayLifeCycle", "daily_check_in", "daily_reorder", "season_pass_slider"}) {
        EXPECT_GT(stored["Cycle"]["dateCycle"][period].get<int64_t>(), 0) << period;
    }
    EXPECT_EQ(stored["Charge"]["Charged"], nlohmann::ordered_json({{"ingame_energy_charge", 0}}));
    stored["Contents"]["LoginDay"] = defaults["Contents"]["LoginDay"];
    stored["Log"] = defaults["Log"];
    stored["Cycle"]["dateCycle"] = defaults["Cycle"]["dateCycle"];
    stored["Charge"]["Charged"] = defaults["Charge"]["Charged"];
    // The first shop floor is open, none of its twelve decorations placed.
    const auto& floor = stored["Meta"]["BuildProcess"]["1"];
    EXPECT_EQ(floor["Level"], 1);
    ASSERT_EQ(floor["DecoItems"].size(), 12u);
    for (const auto& deco : floor["DecoItems"]) {
        EXPECT_EQ(deco["Equipped"], false);
    }
    stored["Meta"]["BuildProcess"] = defaults["Meta"]["BuildProcess"];
    EXPECT_GE(stored["Cycle"]["runtime"].get<int64_t>(), 0);
    stored["Cycle"]["runtime"] = defaults["Cycle"]["runtime"];
    // Its three generators have taken the first generator ids.
    EXPECT_EQ(stored["Board"]["lastOrigin"]["origin_latest_id"], 3);
    defaults["Board"]["lastOrigin"] = stored["Board"]["lastOrigin"];
    // The café's first two customers stand on the order bar.
    EXPECT_EQ(stored["Order"]["activeOrders"].size(), 2u);
    defaults["Order"] = stored["Order"];
    // Both are met: the collection book's page of people keeps them.
    EXPECT_EQ(stored["Collection"]["characterCollection"].size(), 2u);
    defaults["Collection"]["characterCollection"] = stored["Collection"]["characterCollection"];
    // The day's five daily quests are picked.
    EXPECT_EQ(stored["Quest"]["todayQuests"].size(), 5u);
    defaults["Quest"]["todayQuests"] = stored["Quest"]["todayQuests"];
    // The game service's sign-in gave the player's id.
    EXPECT_TRUE(stored["ID"].is_string() && !stored["ID"].get<std::string>().empty());
    defaults["ID"] = stored["ID"];
    // The weekday event passes are written idle.
    EXPECT_EQ(stored["EventPass"]["eventPassData"]["event_passes"].size(), 2u);
    defaults["EventPass"] = stored["EventPass"];
    EXPECT_EQ(stored, defaults) << "every other section with its defaults";
}

TEST_F(StartupRun, AFailingStoreAndASilentBackendStillReachTheBoard) {
    std::ofstream(dir / "data" / "services.json")
        << R"({"store": {"start": "fail"}, "backend": {"ready": "never"}})";
    EXPECT_EQ(Play(), 0) << ReadAll(dir / "output.txt");
    EXPECT_FALSE(StoredRecord().empty());
}
