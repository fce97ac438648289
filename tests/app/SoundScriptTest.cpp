// The game's sound through the real binary: the street's music fades in on arrival and out on
// the way back to the board, merges and taps are heard, and each stored switch silences its
// part (headless runs play into a silent device, so the dump tells what was played).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/app/ScriptedGame.h"

namespace {

class SoundScript : public app_test::ScriptedGame {
protected:
    nlohmann::json Sound(const std::string& lines, const std::string& name) {
        auto state = PlayState(lines, name);
        return state.is_null() ? state : state["sound"];
    }

    // The stored switches as the settings screen keeps them, before the first start.
    void Switches(int bgm, int sfx, int vibe) {
        engine::Engine store(engine::EngineOptions{.dataDir = dir / "data", .seed = 1});
        engine::PlayerPrefs::SetInt("BGM", bgm);
        engine::PlayerPrefs::SetInt("SFX", sfx);
        engine::PlayerPrefs::SetInt("VIBE", vibe);
        ASSERT_TRUE(engine::PlayerPrefs::Save());
    }
    // Gold enough for the street's button, as a few rounds of orders would have paid.
    void Earn() {
        EditRecord([](nlohmann::json& record) {
            record["Asset"]["Gold"] = 5000;
            // The one-time page about holding a generator was seen in an earlier session.
            record["Log"]["log"]["finish_tutorial/throttle"] = 1;
        });
    }

    // A merge and a tap on an item of the fresh board.
    static constexpr const char* kBoard = "drag //3_5 //5_5\nframes 40\ntap //4_5\nframes 20\n";
    static constexpr const char* kStreet = "tap //btnHome\nwait 2\n";
};

TEST_F(SoundScript, MusicPlaysOnTheStreetAndFadesOnTheBoardAndEffectsAreHeard) {
    auto board = Sound(kBoard, "board");
    ASSERT_FALSE(board.is_null());
    // Counted by clip, so a chime played twice or not at all shows.
    EXPECT_EQ(board["effectsByClip"], nlohmann::json({{"merge_1", 1}}))
        << "one merge, one chime; a tap on an item is silent";
    EXPECT_EQ(board["lastEffect"], "merge_1");
    EXPECT_GE(board["vibrations"].get<int>(), 2);
    EXPECT_EQ(board["music"]["playing"], false) << "the board is silent apart from effects";

    Earn();
    auto street = Sound(kStreet, "street");
    EXPECT_EQ(street["music"]["clip"], "Street");
    EXPECT_EQ(street["music"]["playing"], true);
    EXPECT_FLOAT_EQ(street["music"]["volume"].get<float>(), 0.5f);

    auto leaving = Sound(std::string(kStreet) + "tap //btnPlay\nframes 45\n", "leaving");
    EXPECT_EQ(leaving["music"]["fading"], true) << "the music fades out over the board";
    EXPECT_LT(leaving["music"]["volume"].get<float>(), 0.5f);
    auto back = Sound(std::string(kStreet) + "tap //btnPlay\nwait 2\n", "back");
    EXPECT_EQ(back["music"]["playing"], false);
    EXPECT_FLOAT_EQ(back["music"]["volume"].get<float>(), 0.f);
}

TEST_F(SoundScript, EachStoredSwitchSilencesItsPart) {
    const struct {
        const char* name;
        int bgm, sfx, vibe;
    } cases[] = {{"music-off", 0, 1, 1}, {"effects-off", 1, 0, 1}, {"vibration-off", 1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir / "data" / "prefs.db");
        Switches(c.bgm, c.sfx, c.vibe);
        auto board = Sound(kBoard, std::string(c.name) + "-board");
        ASSERT_FALSE(board.is_null());
        EXPECT_EQ(board["settings"]["SFX"], c.sfx == 1);
        EXPECT_EQ(board["effectsPlayed"].get<int>() > 0, c.sfx == 1);
        EXPECT_EQ(board["vibrations"].get<int>() > 0, c.vibe == 1);
        Earn();
        auto street = Sound(kStreet, std::string(c.name) + "-street");
        EXPECT_EQ(street["music"]["playing"], c.bgm == 1);
    }
}

} // namespace
