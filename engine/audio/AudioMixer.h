#pragma once
// The mixer: "Master" with the groups "Music" and "SFX" below it. Games look groups up by
// name, as a sound service routes its effect source to the first group matching "SFX".

#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"

namespace engine {

class AudioMixer {
public:
    AudioMixer();

    const AudioMixerGroupPtr& master() const { return groups_.front(); }
    const AudioMixerGroupPtr& music() const { return groups_[1]; }
    const AudioMixerGroupPtr& effects() const { return groups_[2]; }

    // The groups whose names contain the text (all of them for ""), in creation order.
    std::vector<AudioMixerGroupPtr> FindMatchingGroups(std::string_view text) const;
    // The group of that exact name, or nullptr.
    AudioMixerGroupPtr Find(std::string_view name) const;
    // Adds a group under a parent (the master when none is given).
    AudioMixerGroupPtr AddGroup(std::string name, AudioMixerGroupPtr parent = nullptr);

private:
    std::vector<AudioMixerGroupPtr> groups_;
};

} // namespace engine
