/*
 * Builds and searches a flat list of volume groups, whose tree lives in their parent links.
 */
#include "engine/audio/AudioMixer.h"

namespace engine {

AudioMixer::AudioMixer() {
    // Master goes in first because AddGroup falls back on master(), the front of the list. Music
    // and SFX must follow in this order, as music() and effects() read slots 1 and 2.
    groups_.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
    AddGroup("Music");
    AddGroup("SFX");
}

std::vector<AudioMixerGroupPtr> AudioMixer::FindMatchingGroups(std::string_view text) const {
    std::vector<AudioMixerGroupPtr> out;
    for (const auto& g : groups_) {
        if (g->name().find(text) != std::string::npos) {
            out.push_back(g);
        }
    }
    return out;
}

AudioMixerGroupPtr AudioMixer::Find(std::string_view name) const {
    for (const auto& g : groups_) {
        if (g->name() == name) {
            return g;
        }
    }
    return nullptr;
}

AudioMixerGroupPtr AudioMixer::AddGroup(std::string name, AudioMixerGroupPtr parent) {
    auto g = std::make_shared<AudioMixerGroup>(std::move(name), parent ? parent : master());
    groups_.push_back(g);
    return g;
}

} // namespace engine
