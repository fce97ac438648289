/*
 * Multiplies volumes up the chain of parents and counts changes, so that a listener can poll a
 * single number.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>

namespace engine {

void AudioMixerGroup::SetVolume(float volume) {
    volume = std::clamp(volume, 0.f, 1.f);
    if (volume != volume_) {
        volume_ = volume;
        ++version_;
    }
}

void AudioMixerGroup::SetMute(bool mute) {
    if (mute != mute_) {
        mute_ = mute;
        ++version_;
    }
}

float AudioMixerGroup::effectiveVolume() const {
    float v = mute_ ? 0.f : volume_;
    return parent_ ? v * parent_->effectiveVolume() : v;
}

uint64_t AudioMixerGroup::version() const {
    // The counters only rise, so a change anywhere up the chain alters the sum.
    return parent_ ? version_ + parent_->version() : version_;
}

} // namespace engine
