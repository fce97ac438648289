#pragma once
// The silent back end: clips are silence, voices never sound. Used until a real back end is
// set, and by tests.

#include "engine/audio/IAudioBackend.h"

namespace engine {

class NullAudioBackend : public IAudioBackend {
public:
    bool available() const override { return false; }
    AudioClipData LoadClip(const std::filesystem::path& file) override { return {}; }
    void FreeClip(uint32_t clip) override {}
    uint32_t Play(uint32_t clip, float volume, bool loop) override { return 0; }
    void SetVolume(uint32_t voice, float volume) override {}
    void Stop(uint32_t voice) override {}
    bool IsPlaying(uint32_t voice) const override { return false; }
};

} // namespace engine
