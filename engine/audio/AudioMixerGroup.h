#pragma once
// One group of the mixer ("Music", "SFX") with its own volume and mute; sources routed to it
// are heard at their volume times the group's and the master's.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
        : name_(std::move(name)), parent_(std::move(parent)) {}

    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }

    // Volume in 0..1 and mute of this group alone.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    // What the group passes on: its volume times its parents', 0 when any of them is muted.
    float effectiveVolume() const;
    // Changes whenever this group or a parent changes, so sources know to update their voices.
    uint64_t version() const;

private:
    std::string name_;
    std::shared_ptr<AudioMixerGroup> parent_;
    float volume_ = 1;
    bool mute_ = false;
    uint64_t version_ = 1;
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

} // namespace engine
