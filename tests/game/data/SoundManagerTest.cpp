// The sound service as the player hears it: music only on the street with its fades, effects
// and the merge chime by level, vibrations, and the three stored switches with their channel.

#include <gtest/gtest.h>

#include "engine/platform/PlatformModule.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/GameRun.h"
#include "game/data/SoundManager.h"
#include "game/data/ToggleEventSO.h"
#include "tests/game/PlatformRunTest.h"

using game::SoundManager;
using game::ToggleType;

namespace {

// The service asks for the view state through a callback that captures this fixture, so a test
// steers it by writing to state and needs no real board or street. The base fixture supplies the
// platform and StepSeconds.
struct SoundManagerTest : game_test::PlatformRunTest {
    SoundManagerTest() {
        // The lambda returns a copy of state at the time of the call, so a change such as
        // boardShown = false counts from the next time the service asks.
        views = sound().BindViews([this] { return state; });
    }
    SoundManager& sound() { return SoundManager::Instance(); }
    // A missing source also reads as 0, so a zero volume alone does not prove that a music source
    // exists.
    float volume() { return sound().bgmSource() ? sound().bgmSource()->volume() : 0.f; }
    bool musicPlaying() {
        // Three conditions have to hold, because a source can exist and still be disabled or
        // stopped.
        auto* music = sound().bgmSource();
        return music != nullptr && music->enabled() && music->isPlaying();
    }
    int effectsPlayed() { return sound().Report()["effectsPlayed"].get<int>(); }
    std::string lastEffect() { return sound().Report()["lastEffect"].get<std::string>(); }

    SoundManager::ViewState state{true, true};
    // Declared after state, so it is destroyed first and the binding is released while the state
    // its callback reads still exists.
    engine::Subscription views;
};

} // namespace

TEST_F(SoundManagerTest, MusicPlaysOnlyOnTheStreetAndFadesInAndOut) {
    sound().Initialize();
    EXPECT_TRUE(sound().isBgmEnabled());
    EXPECT_FALSE(musicPlaying()) << "the board is silent apart from effects";
    sound().Change(ToggleType::BGM, true);
    EXPECT_FALSE(musicPlaying()) << "switching music on over the board waits for the street";

    state.boardShown = false;
    sound().StartBgmWithFade();
    EXPECT_TRUE(musicPlaying());
    // Half a second lands inside the fade, so the volume must lie strictly between silence and
    // full; the further 0.6 makes 1.1 seconds, past its end.
    StepSeconds(0.5);
    EXPECT_GT(volume(), 0.05f);
    EXPECT_LT(volume(), 0.45f);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(volume(), SoundManager::kMusicVolume);
    EXPECT_EQ(sound().Report()["music"]["clip"], "Street");

    // Off fades to nothing in the fade time, then the source stops.
    sound().StopBgmWithFade();
    // The source must still be playing halfway through the fade out. Stopping it at once would cut
    // the music off instead of fading it.
    StepSeconds(0.5);
    EXPECT_TRUE(musicPlaying());
    EXPECT_LT(volume(), SoundManager::kMusicVolume);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(volume(), 0.f);
    EXPECT_FALSE(musicPlaying());

    // Halfway out and back in: the fade starts again from silence.
    sound().StartBgmWithFade();
    // 1.1 seconds completes the fade in, so the half second of fading out that follows starts from
    // full volume.
    StepSeconds(1.1);
    sound().StopBgmWithFade();
    StepSeconds(0.5);
    sound().StartBgmWithFade();
    // Read before any time passes: the restart itself sets the volume to 0 and does not go on from
    // the half-faded level.
    EXPECT_FLOAT_EQ(volume(), 0.f);
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(volume(), SoundManager::kMusicVolume);

    // Music switched off stays off on the street.
    sound().Change(ToggleType::BGM, false);
    StepSeconds(1.1);
    EXPECT_FALSE(musicPlaying());
    // A direct request to play must not override the player's switch, even with the board hidden.
    sound().BgmController(true);
    EXPECT_FALSE(musicPlaying());
}

TEST_F(SoundManagerTest, TheMergeChimeFollowsTheLevelAndHigherLevelsShareTheLast) {
    // Levels are held to the range 1 to 10 before the clip name is chosen: 25 becomes merge_10,
    // while 0 and -3 become merge_1.
    const struct {
        int level;
        const char* clip;
    } cases[] = {{1, "merge_1"},   {4, "merge_4"}, {10, "merge_10"},
                 {25, "merge_10"}, {0, "merge_1"}, {-3, "merge_1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        sound().Merge(c.level);
        EXPECT_EQ(lastEffect(), c.clip);
    }
    // Six cases, six effects: repeating a clip, as merge_10 and merge_1 do, still counts as a new
    // play.
    EXPECT_EQ(effectsPlayed(), 6);
}

TEST_F(SoundManagerTest, EveryClipOfTheSetShipsWithTheGame) {
    constexpr std::string_view kExtensions[] = {".ogg", ".wav"};
    std::vector<std::string> names{"Bgm/Street", "confetti_1", "confetti_2"};
    for (int i = 1; i <= game::GameSoundAudioClips::kMergeClips; ++i) {
        names.push_back("merge_" + std::to_string(i));
    }
    for (auto name : game::GameSoundAudioClips::EffectNames()) {
        names.emplace_back(name);
    }
    // A clip passes when a file with either extension is found, so changing a sound from one
    // format to the other needs no change here.
    for (const auto& name : names) {
        EXPECT_TRUE(engine::Resources::FindFile("Sound/" + name, kExtensions)) << name;
    }
    EXPECT_EQ(game::GameSoundAudioClips::EffectNames().size(), 24u)
        << "with the merges and the confetti, the set's 26 clips";
}

TEST_F(SoundManagerTest, EffectsOffAreSilentButDelayedActionsStillRun) {
    sound().Change(ToggleType::SFX, false);
    sound().PlaySe(SoundManager::Clips().spawn, 0.5f);
    sound().Merge(3);
    bool ran = false;
    // The 0.2 is the delay: the action has not run after 0.1 seconds and has run after 0.3, which
    // is still short of the other argument, 0.5.
    sound().AsyncPlaySe(SoundManager::Clips().pop, 0.2f, 0.5f, [&] { ran = true; });
    StepSeconds(0.1);
    EXPECT_FALSE(ran) << "the action waits for its delay";
    StepSeconds(0.2);
    EXPECT_TRUE(ran);
    // Covers the direct effect, the merge chime and the delayed pop together; none of them may be
    // counted while the switch is off.
    EXPECT_EQ(effectsPlayed(), 0);

    sound().Change(ToggleType::SFX, true);
    sound().AsyncPlaySe(SoundManager::Clips().pop, 0.2f, 0.5f);
    StepSeconds(0.3);
    EXPECT_EQ(lastEffect(), "pop");
}

TEST_F(SoundManagerTest, VibrationsFollowTheirSwitch) {
    auto& device = platform().device();
    // The device's count is read first and compared as a difference, so pulses from before the
    // test do not matter.
    int before = device.hapticCount();
    for (auto type : {SoundManager::VibeOptions::WeekVibe, SoundManager::VibeOptions::Pop,
                      SoundManager::VibeOptions::Peek, SoundManager::VibeOptions::Nope}) {
        sound().PlayVibe(type);
    }
    EXPECT_EQ(device.hapticCount(), before + 4);
    sound().Change(ToggleType::VIBE, false);
    sound().PlayVibe(SoundManager::VibeOptions::Pop);
    EXPECT_EQ(device.hapticCount(), before + 4);
}

TEST_F(SoundManagerTest, TheStoredSwitchesApplyAtStartAndTheChannelChangesThem) {
    // The values are stored before Initialize, which is the call that reads them.
    engine::PlayerPrefs::SetInt("BGM", 0);
    engine::PlayerPrefs::SetInt("SFX", 0);
    engine::PlayerPrefs::SetInt("VIBE", 2); // on only when exactly 1
    sound().Initialize();
    EXPECT_FALSE(sound().isBgmEnabled());
    EXPECT_FALSE(sound().isSfxEnabled());
    EXPECT_FALSE(sound().isVibe());
    auto report = sound().Report();
    EXPECT_EQ(report["settings"]["BGM"], false);
    EXPECT_EQ(report["settings"]["VIBE"], false);

    auto& channel = game::ToggleEventSO::Instance();
    // This listener does the storing. It captures store by reference, so store is declared before
    // the subscription that uses it.
    game::SettingConfig store;
    auto stored = channel.ListenToggle(
        [&store](ToggleType type, bool on) { store.HandleToggleChange(type, on); });
    channel.ChangeToggle(ToggleType::SFX, true);
    EXPECT_TRUE(sound().isSfxEnabled());
    EXPECT_EQ(effectsPlayed(), 0) << "its own sound came while effects were still off";
    channel.ChangeToggle(ToggleType::VIBE, true);
    EXPECT_TRUE(sound().isVibe());
    EXPECT_EQ(lastEffect(), "spawn") << "switching on is heard";
    state.boardShown = false;
    channel.ChangeToggle(ToggleType::BGM, true);
    EXPECT_TRUE(musicPlaying());
    // The fallback of -1 tells a stored 1 apart from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("BGM", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("VIBE", -1), 1);
}
