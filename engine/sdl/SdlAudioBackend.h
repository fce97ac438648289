#pragma once
// Sound through SDL_mixer. When no audio device opens, it says so in one log line and every
// call does nothing, so the game goes on silent.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/IAudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public IAudioBackend {
public:
    // driver: an SDL audio driver to insist on ("dummy" for headless runs); empty for SDL's
    // own choice.
    explicit SdlAudioBackend(const std::string& driver = {});
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // IAudioBackend
    bool available() const override { return open_; }
    AudioClipData LoadClip(const std::filesystem::path& file) override;
    void FreeClip(uint32_t clip) override;
    uint32_t Play(uint32_t clip, float volume, bool loop) override;
    void SetVolume(uint32_t voice, float volume) override;
    void Stop(uint32_t voice) override;
    bool IsPlaying(uint32_t voice) const override;

private:
    // A voice id is a serial number and the channel it plays on, so a channel reused by a
    // later voice does not answer for an earlier one.
    int ChannelOf(uint32_t voice) const;

    // The device, the decoded clips and which voice each channel plays.
    bool subsystem_ = false;
    bool open_ = false;
    int frequency_ = 0;
    int bytesPerFrame_ = 4;
    std::unordered_map<uint32_t, Mix_Chunk*> chunks_;
    uint32_t nextClip_ = 1;
    std::vector<uint32_t> channelVoice_;
    uint32_t nextSerial_ = 1;
};

} // namespace engine
