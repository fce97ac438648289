/*
 * Drives an AudioSource against a fake back end and checks the voices it asks for: their volume,
 * looping, length and end. The fixture installs the fake in the AudioModule singleton, makes a
 * source and loads a clip; a test then acts on the source or the mixer and reads the newest voice
 * back. Play, Stop and disabling are checked at once, while mixer changes and fades are checked
 * after engine steps of 0.1 s.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

// Remembers what every voice was asked to do.
class RecordingBackend : public IAudioBackend {
public:
    struct Voice {
        uint32_t clip = 0;
        float volume = 0;
        bool loop = false;
        bool stopped = false;
    };
    bool available() const override { return true; }
    // Loading succeeds whatever the path. The 2 is the clip's length in seconds, which the
    // playing-time test counts on.
    AudioClipData LoadClip(const std::filesystem::path& file) override { return {nextClip++, 2}; }
    void FreeClip(uint32_t clip) override { freed.push_back(clip); }
    // Entries are never removed, so a stopped voice can still be looked at and the size of the map
    // counts the plays so far.
    uint32_t Play(uint32_t clip, float volume, bool loop) override {
        voices[nextVoice] = {clip, volume, loop, false};
        return nextVoice++;
    }
    // `at` throws for an unknown id, so a call on a voice that was never started fails the test.
    void SetVolume(uint32_t voice, float volume) override { voices.at(voice).volume = volume; }
    void Stop(uint32_t voice) override { voices.at(voice).stopped = true; }
    // A voice here does not end by itself. When a source is done after its clip's length, that
    // comes from the engine's own timing.
    bool IsPlaying(uint32_t voice) const override { return !voices.at(voice).stopped; }

    std::map<uint32_t, Voice> voices;
    std::vector<uint32_t> freed;
    uint32_t nextClip = 1;
    uint32_t nextVoice = 1;
};

class AudioSourceTest : public ::testing::Test {
protected:
    // The back end goes in before the clip is loaded, so that the clip gets its id from it.
    AudioSourceTest() {
        AudioModule::Get().SetBackend(&backend);
        source = GameObject::Create("Sound")->AddComponent<AudioSource>();
        clip = AudioClip::Load("music.ogg");
    }
    // This body runs before the members are destroyed, so the module lets go of the back end while
    // it still exists.
    ~AudioSourceTest() override { AudioModule::Get().SetBackend(nullptr); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Step(0.1);
        }
    }
    // Ids rise and the map is sorted by them, so the last entry is the newest voice. At least one
    // voice must have been started.
    const RecordingBackend::Voice& Last() { return backend.voices.rbegin()->second; }

    // Declared before the engine and so destroyed after it: what the engine stops on its way out
    // still finds its voices.
    RecordingBackend backend;
    Engine engine{EngineOptions{.seed = 1}};
    AudioSource* source = nullptr;
    AudioClipPtr clip;
};

} // namespace

TEST_F(AudioSourceTest, VolumeIsSourceTimesGroupTimesMaster) {
    AudioMixer& mixer = AudioModule::Get().mixer();
    ASSERT_EQ(mixer.FindMatchingGroups("SFX").size(), 1u);
    source->SetOutputAudioMixerGroup(mixer.FindMatchingGroups("SFX").front());
    source->SetVolume(0.5f);
    source->SetClip(clip);
    source->Play();
    EXPECT_FLOAT_EQ(Last().volume, 0.5f);

    mixer.effects()->SetVolume(0.5f);
    mixer.master()->SetVolume(0.8f);
    // Source 0.5 times group 0.5 times master 0.8 gives 0.2, once a frame has passed the change
    // on.
    Frames(1);
    EXPECT_FLOAT_EQ(Last().volume, 0.2f) << "group changes reach playing voices";
    mixer.master()->SetMute(true);
    Frames(1);
    EXPECT_FLOAT_EQ(Last().volume, 0);
    mixer.master()->SetMute(false);
    mixer.music()->SetVolume(0);
    Frames(1);
    EXPECT_FLOAT_EQ(Last().volume, 0.2f) << "another group changes nothing";

    // A one-shot has a scale of its own on top: 0.2 times 0.5 is 0.1.
    source->PlayOneShot(clip, 0.5f);
    EXPECT_FLOAT_EQ(Last().volume, 0.1f);
    EXPECT_FALSE(Last().loop);
}

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOrLoops) {
    source->SetClip(clip);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // 21 steps make 2.1 s, one step more than the length, so rounding in the sum of 0.1 s steps
    // cannot leave the clip unfinished.
    Frames(21); // the clip is 2 s long
    EXPECT_FALSE(source->isPlaying());

    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(Last().loop);
    Frames(50);
    EXPECT_TRUE(source->isPlaying());
    // The id is taken before the stop, so the check below is about this very voice.
    uint32_t voice = backend.voices.rbegin()->first;
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend.voices.at(voice).stopped);
}

TEST_F(AudioSourceTest, ADisabledSourcePlaysNothingAndStopsWhatItPlayed) {
    source->SetClip(clip);
    source->Play();
    source->PlayOneShot(clip);
    // Play and PlayOneShot open a voice each, and disabling has to stop both.
    ASSERT_EQ(backend.voices.size(), 2u);
    source->SetEnabled(false);
    for (const auto& [id, v] : backend.voices) {
        EXPECT_TRUE(v.stopped) << "voice " << id;
    }
    source->Play();
    source->PlayOneShot(clip);
    EXPECT_EQ(backend.voices.size(), 2u);
    EXPECT_FALSE(source->isPlaying());

    source->SetEnabled(true);
    source->Play();
    EXPECT_EQ(backend.voices.size(), 3u);
    // The destroy takes effect in the next frame. `source` must not be used after that, so the
    // check asks the back end.
    GameObject::Destroy(&source->gameObject());
    Frames(1);
    EXPECT_TRUE(Last().stopped) << "a destroyed source stops its voices";
}

TEST_F(AudioSourceTest, FadesRampTheVolumeAndAFadeOutStops) {
    source->SetClip(clip);
    source->SetLoop(true);
    source->FadeIn(1.0f, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(Last().volume, 0);
    // The ramp goes from 0 to 0.5 in 1 s, which is 0.05 for a step of 0.1 s; ten steps reach the
    // target.
    Frames(1);
    EXPECT_NEAR(source->volume(), 0.05f, 1e-4f);
    Frames(9);
    EXPECT_NEAR(source->volume(), 0.5f, 1e-4f);
    EXPECT_FALSE(source->fading());
    EXPECT_NEAR(Last().volume, 0.5f, 1e-4f);

    source->FadeOut(0.5f);
    // From 0.5 to 0 in 0.5 s is 0.1 a step, so three steps leave 0.2 and two more end the fade and
    // the voice.
    Frames(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->volume(), 0.2f, 1e-4f);
    Frames(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Last().stopped);

    // A fade in while playing keeps the voice and ramps from where the volume is.
    source->SetVolume(0.2f);
    source->Play();
    size_t voices = backend.voices.size();
    source->FadeIn(1.0f, 1.0f);
    EXPECT_EQ(backend.voices.size(), voices);
    // From 0.2 to 1.0 in 1 s is 0.08 a step: 0.2 plus five times 0.08 is 0.6.
    Frames(5);
    EXPECT_NEAR(source->volume(), 0.6f, 1e-4f);
    source->SetVolume(0.3f);
    Frames(5);
    EXPECT_FLOAT_EQ(source->volume(), 0.3f) << "setting the volume ends the fade";
}

TEST_F(AudioSourceTest, ClipsAreFreedOnlyIntoTheBackEndThatMadeThem) {
    uint32_t id = clip->id();
    // The source was never given this clip, so the fixture holds the last reference and dropping
    // it frees the clip.
    clip.reset();
    EXPECT_EQ(backend.freed, std::vector<uint32_t>{id});

    AudioClipPtr other = AudioClip::Load("other.ogg");
    AudioModule::Get().SetBackend(nullptr);
    other.reset();
    EXPECT_EQ(backend.freed.size(), 1u) << "a clip of a replaced back end is not freed into it";

    AudioClipPtr silence = AudioClip::Silence("quiet");
    EXPECT_TRUE(silence->silent());
    source->SetClip(silence);
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "silence of no length is over at once";
}
