/*
 * Plays a main clip and overlapping one-shots through the audio back end while keeping its own
 * account of time. Play and PlayOneShot start voices at the current Gain, and ApplyVolume pushes a
 * new gain to them after a change of volume, mute or group. Update moves the ramp, polls the
 * group's version and forgets what has ended. A voice_ of 0 means no voice is held, which is
 * normal for a silent clip.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioModule.h"
#include "engine/core/Time.h"

namespace engine {

double AudioSource::Now() {
    return Time::Get().realtimeSinceStartup;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    // If the ramp kept running, the next Update would overwrite the volume just set.
    fading_ = false;
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroupPtr group) {
    group_ = std::move(group);
    ApplyVolume();
}

float AudioSource::Gain() const {
    if (mute_) {
        return 0;
    }
    const AudioMixerGroupPtr& g = group_ ? group_ : AudioModule::Get().mixer().effects();
    return volume_ * g->effectiveVolume();
}

void AudioSource::ApplyVolume() {
    const AudioMixerGroupPtr& g = group_ ? group_ : AudioModule::Get().mixer().effects();
    // Recorded with each push, so Update pushes again only once the group or one of its parents
    // has changed.
    groupVersion_ = g->version();
    IAudioBackend& backend = AudioModule::Get().backend();
    float gain = Gain();
    if (voice_) {
        backend.SetVolume(voice_, gain);
    }
    for (const auto& shot : oneShots_) {
        backend.SetVolume(shot.voice, gain * shot.scale);
    }
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !clip_) {
        return;
    }
    IAudioBackend& backend = AudioModule::Get().backend();
    if (voice_) {
        backend.Stop(voice_);
        voice_ = 0;
    }
    // Set for a silent clip too, which then plays by the clock alone with no voice.
    playing_ = true;
    startedAt_ = Now();
    if (!clip_->silent()) {
        voice_ = backend.Play(clip_->id(), Gain(), loop_);
    }
}

void AudioSource::Stop() {
    fading_ = false;
    StopVoices();
}

void AudioSource::StopVoices() {
    // OnDestroy after OnDisable finds nothing left to stop and so does not reach for AudioModule.
    if (voice_ || !oneShots_.empty()) {
        IAudioBackend& backend = AudioModule::Get().backend();
        if (voice_) {
            backend.Stop(voice_);
        }
        for (const auto& shot : oneShots_) {
            backend.Stop(shot.voice);
        }
    }
    voice_ = 0;
    oneShots_.clear();
    playing_ = false;
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!isActiveAndEnabled() || !clip || clip->silent()) {
        return;
    }
    float scale = std::clamp(volumeScale, 0.f, 1.f);
    uint32_t voice = AudioModule::Get().backend().Play(clip->id(), Gain() * scale, false);
    if (voice) {
        // The scale is kept so that later volume changes hold the proportion: at gain 0.8 and
        // scale 0.5 the shot is heard at 0.4.
        oneShots_.push_back({voice, scale, Now() + clip->length()});
    }
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip_) {
        return false;
    }
    return loop_ || Now() - startedAt_ < clip_->length();
}

float AudioSource::time() const {
    if (!isPlaying()) {
        return 0;
    }
    double t = Now() - startedAt_;
    float length = clip_->length();
    return static_cast<float>(loop_ && length > 0 ? std::fmod(t, length) : t);
}

void AudioSource::FadeTo(float target, float seconds, bool stopAtEnd) {
    target = std::clamp(target, 0.f, 1.f);
    if (seconds <= 0) {
        SetVolume(target);
        if (stopAtEnd) {
            Stop();
        }
        return;
    }
    fading_ = true;
    // The ramp starts from the present volume, so replacing one halfway causes no jump.
    fadeFrom_ = volume_;
    fadeTo_ = target;
    fadeSeconds_ = seconds;
    fadeElapsed_ = 0;
    fadeStops_ = stopAtEnd;
}

void AudioSource::FadeIn(float seconds, float target) {
    if (!isPlaying()) {
        // The volume drops before Play, so the voice starts at 0 rather than at the old level.
        SetVolume(0);
        Play();
    }
    FadeTo(target, seconds);
}

void AudioSource::Start() {
    if (playOnAwake_) {
        Play();
    }
}

void AudioSource::Update() {
    if (fading_) {
        fadeElapsed_ += Time::Get().unscaledDeltaTime;
        float t = std::min(1.f, fadeElapsed_ / fadeSeconds_);
        // Going from 1 to 0 over 2 seconds, 0.5 seconds in gives a t of 0.25 and a volume of 0.75.
        volume_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
        ApplyVolume();
        if (t >= 1) {
            fading_ = false;
            if (fadeStops_) {
                Stop();
            }
        }
    }
    const AudioMixerGroupPtr& g = group_ ? group_ : AudioModule::Get().mixer().effects();
    if (g->version() != groupVersion_) {
        ApplyVolume();
    }
    double now = Now();
    std::erase_if(oneShots_, [now](const OneShot& s) { return s.endsAt <= now; });
    if (playing_ && !isPlaying()) {
        playing_ = false;
        voice_ = 0;
    }
}

void AudioSource::OnDisable() {
    fading_ = false;
    StopVoices();
}

void AudioSource::OnDestroy() {
    StopVoices();
}

} // namespace engine
