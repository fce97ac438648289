#pragma once
// A component that plays clips: one main clip (play, stop, loop) and any number of one-shots,
// routed to a mixer group. A disabled source plays nothing and stops what it played. The
// volume can ramp over time for music fades. Whether it is playing follows the engine's clock
// and the clip's length, so it reads the same with or without an audio device.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;

    // Settings
    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    // The group this source is heard through; the mixer's "SFX" group when none is set.
    const AudioMixerGroupPtr& outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(AudioMixerGroupPtr group);

    // Playing
    void Play();
    void Stop();
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    bool isPlaying() const;
    // Seconds since the main clip started (looping clips wrap).
    float time() const;

    // Ramps the volume to the target over real seconds; with stopAtEnd the source stops when
    // the ramp ends (a fade-out). A new ramp, SetVolume or Stop ends the running one.
    void FadeTo(float target, float seconds, bool stopAtEnd = false);
    // Starts the clip at volume 0 when it is not playing and ramps up to the target.
    void FadeIn(float seconds, float target = 1);
    void FadeOut(float seconds) { FadeTo(0, seconds, true); }
    bool fading() const { return fading_; }

protected:
    // Lifecycle: play on start when asked, ramp and track voices each frame, fall silent
    // when disabled or destroyed.
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // A one-shot still sounding, with its share of the source's volume.
    struct OneShot {
        uint32_t voice = 0;
        float scale = 1;
        double endsAt = 0;
    };

    // What a voice is heard at, pushed to the back end on every change.
    float Gain() const;
    void ApplyVolume();
    void StopVoices();
    static double Now();

    // Settings
    AudioClipPtr clip_;
    AudioMixerGroupPtr group_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;

    // Playing state, by the engine's clock
    bool playing_ = false;
    uint32_t voice_ = 0;
    double startedAt_ = 0;
    std::vector<OneShot> oneShots_;
    uint64_t groupVersion_ = 0;

    // The running volume ramp
    bool fading_ = false;
    float fadeFrom_ = 0;
    float fadeTo_ = 0;
    float fadeSeconds_ = 0;
    float fadeElapsed_ = 0;
    bool fadeStops_ = false;
};

} // namespace engine
