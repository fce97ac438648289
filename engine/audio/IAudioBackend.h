#pragma once
// What a sound back end provides: decoded clips and voices that play them. The SDL back end
// implements it with SDL_mixer; NullAudioBackend is the silent one.

#include <cstdint>
#include <filesystem>

namespace engine {

// A decoded clip in the back end; id 0 is silence.
struct AudioClipData {
    uint32_t id = 0;
    float lengthSeconds = 0;
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // False while no audio device is open: every call still works and nothing is heard.
    virtual bool available() const = 0;

    // Clips
    virtual AudioClipData LoadClip(const std::filesystem::path& file) = 0;
    virtual void FreeClip(uint32_t clip) = 0;

    // Voices: one playing of a clip. Play returns 0 when nothing could play.
    virtual uint32_t Play(uint32_t clip, float volume, bool loop) = 0;
    virtual void SetVolume(uint32_t voice, float volume) = 0;
    virtual void Stop(uint32_t voice) = 0;
    virtual bool IsPlaying(uint32_t voice) const = 0;
};

} // namespace engine
