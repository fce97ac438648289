/*
 * Exercises the SDL audio back end on a driver name that does not exist and on SDL's dummy driver,
 * so no sound hardware is needed. Clips come from a small WAV file written on the spot. Loading
 * gives a clip id, playing that clip gives a voice id, and 0 stands for failure in both. The back
 * end lives in an inner block so that it is destroyed before SDL_Quit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/testing/TempDir.h"

#include <SDL.h>

using namespace engine;

namespace {

// A mono 16-bit WAV of silence, `seconds` long at 22050 Hz.
void WriteWav(const std::filesystem::path& file, float seconds) {
    // Half a second makes 11025 samples, or 22050 bytes of data.
    const uint32_t rate = 22050;
    const auto samples = static_cast<uint32_t>(rate * seconds);
    std::ofstream out(file, std::ios::binary);
    // Numbers go out in the machine's own byte order, while WAV expects little-endian, so this
    // relies on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus two bytes a sample.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        u16(0);
    }
}

} // namespace

// Every call must be harmless without a device, ids of 0 included. The log is counted after the
// block ends, so neither the later calls nor the destructor may add a second line.
TEST(SdlAudioBackend, WithoutADeviceTheGameGoesOnSilentWithOneLogLine) {
    ASSERT_EQ(SDL_Init(0), 0);
    LogCapture log;
    {
        SdlAudioBackend audio("no-such-driver");
        EXPECT_FALSE(audio.available());
        engine::testing::TempDir temp;
        WriteWav(temp.path / "silent.wav", 0.5f);
        AudioClipData clip = audio.LoadClip(temp.path / "silent.wav");
        EXPECT_EQ(clip.id, 0u);
        EXPECT_EQ(audio.Play(clip.id, 1, false), 0u);
        audio.SetVolume(0, 1);
        audio.Stop(0);
        EXPECT_FALSE(audio.IsPlaying(0));
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("[SdlAudioBackend] no audio device"));
    SDL_Quit();
}

// Two voices of one clip get different ids, so stopping one leaves the other playing.
TEST(SdlAudioBackend, PlaysStopsAndTellsVoicesApart) {
    ASSERT_EQ(SDL_Init(0), 0);
    {
        SdlAudioBackend audio("dummy");
        ASSERT_TRUE(audio.available());
        engine::testing::TempDir temp;
        WriteWav(temp.path / "tone.wav", 0.5f);
        AudioClipData clip = audio.LoadClip(temp.path / "tone.wav");
        ASSERT_NE(clip.id, 0u);
        EXPECT_NEAR(clip.lengthSeconds, 0.5f, 0.01f);
        EXPECT_EQ(audio.LoadClip("/no/such/file.wav").id, 0u);

        uint32_t a = audio.Play(clip.id, 0.5f, true);
        uint32_t b = audio.Play(clip.id, 0.5f, true);
        ASSERT_NE(a, 0u);
        ASSERT_NE(b, 0u);
        EXPECT_NE(a, b);
        EXPECT_TRUE(audio.IsPlaying(a));
        audio.Stop(a);
        EXPECT_FALSE(audio.IsPlaying(a));
        EXPECT_TRUE(audio.IsPlaying(b));
        // A new voice on the freed channel does not revive the stopped one.
        uint32_t c = audio.Play(clip.id, 0.5f, true);
        EXPECT_TRUE(audio.IsPlaying(c));
        EXPECT_FALSE(audio.IsPlaying(a));
        // Freeing a clip also ends the voices still playing it, and its id cannot be played
        // afterwards.
        audio.FreeClip(clip.id);
        EXPECT_FALSE(audio.IsPlaying(b));
        EXPECT_EQ(audio.Play(clip.id, 1, false), 0u);
    }
    SDL_Quit();
}
