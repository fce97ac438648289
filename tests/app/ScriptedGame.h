#pragma once
// A fixture for tests that play the real binary through a line script: a data folder of its
// own whose services grant the notification permission, and one run of the game per script
// (without the first-play tutorial) that waits for the board, plays the lines, dumps the state
// and quits.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/TempDir.h"
#include "engine/time/DateTime.h"
#include "engine/time/DeviceClock.h"
#include "tests/app/RunQuillory.h"
#include "tests/fixtures/SavedPlayers.h"

namespace app_test {

class ScriptedGame : public ::testing::Test {
protected:
    ScriptedGame() {
        std::filesystem::create_directories(dir / "data");
        std::ofstream(dir / "data" / "services.json")
            << R"({"notifications": {"permission": "grant"}})";
    }

    // Runs the lines once the board is reached; the dump's "state", or null when the game
    // wrote none.
    nlohmann::json PlayState(const std::string& lines, const std::string& name) {
        return Run("", lines, name);
    }
    // The same with the device clock moved to `at` (ahead or back) before the game starts.
    nlohmann::json PlayAt(engine::DateTime at, const std::string& lines, const std::string& name) {
        return Run(ClockTo(at), lines, name);
    }

    // A save from real play (tests/fixtures/saves/NAME.json) as the player's stored data; the
    // runs that follow start at the device time it was made at.
    saved_players::Save LoadSave(const std::string& name) {
        auto save = saved_players::LoadSave(name, dir / "data");
        savedClock_ = save.clock;
        return save;
    }

    // A save of a player at this level who has claimed its rewards and seen the spotlights
    // of what it opened, and nothing else, as if earlier sessions had played.
    void SeedLevel(int level) {
        nlohmann::json claimed = nlohmann::json::object();
        for (int reached = 1; reached <= level; ++reached) {
            claimed[std::to_string(reached)] = true;
        }
        WriteRecord({
            {"Level", {{"Level", level}, {"Exp", 0}, {"LevelReward", claimed}}},
            {"Log", {{"log", {{"finish_tutorial/inven", 1}}}}},
        });
    }
    // Stores the record as the player's save, as earlier sessions would have left it.
    void WriteRecord(const nlohmann::json& record) {
        engine::Engine store(engine::EngineOptions{.dataDir = dir / "data", .seed = 1});
        engine::PlayerPrefs::SetString("USERDATA", record.dump());
        ASSERT_TRUE(engine::PlayerPrefs::Save());
    }
    // Changes the save that the last run left.
    void EditRecord(const std::function<void(nlohmann::json&)>& edit) {
        engine::Engine store(engine::EngineOptions{.dataDir = dir / "data", .seed = 1});
        auto record = nlohmann::json::parse(engine::PlayerPrefs::GetString("USERDATA"));
        edit(record);
        engine::PlayerPrefs::SetString("USERDATA", record.dump());
        ASSERT_TRUE(engine::PlayerPrefs::Save());
    }
    // The services grant the notification permission and complete every purchase.
    void CompletePurchases() {
        std::ofstream(dir / "data" / "services.json")
            << R"({"notifications": {"permission": "grant"}, "store": {"buy": "complete"}})";
    }

    engine::testing::TempDir temp;
    std::filesystem::path dir = temp.path;

private:
    static std::string ClockTo(engine::DateTime at) {
        auto seconds = static_cast<long long>((at - engine::DeviceClock::Now()).TotalSeconds());
        return "clock " + std::string(seconds < 0 ? "-" : "+") +
               std::to_string(seconds < 0 ? -seconds : seconds) + "\n";
    }

    std::optional<engine::DateTime> savedClock_;

    nlohmann::json Run(const std::string& before, const std::string& lines,
                       const std::string& name) {
        std::ofstream(dir / (name + ".txt"))
            << (before.empty() && savedClock_ ? ClockTo(savedClock_->ToLocalTime()) : before)
            << "wait 14\n"
            << lines << "dump " << (dir / (name + ".json")).string() << "\nquit\n";
        int status =
            RunQuillory({"--headless", "--no-tutorial", "--seed", "7", "--data-dir",
                         (dir / "data").string(), "--script", (dir / (name + ".txt")).string()},
                        dir / (name + ".out"));
        if (status != 0) {
            // The run's last console lines say which line failed and why.
            std::ifstream out(dir / (name + ".out"));
            std::string text((std::istreambuf_iterator<char>(out)), {});
            ADD_FAILURE() << name << " ended with " << status << ":\n"
                          << text.substr(text.size() > 1500 ? text.size() - 1500 : 0);
        }
        std::ifstream in(dir / (name + ".json"));
        auto dump = nlohmann::json::parse(in, nullptr, false);
        return dump.is_discarded() ? nlohmann::json() : dump["state"];
    }
};

} // namespace app_test
