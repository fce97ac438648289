/*
 * Plays decoded clips on SDL_mixer channels and hands out plain ids for clips and voices. LoadClip
 * stores a chunk under a fresh id, and Play starts it and notes the new voice in channelVoice_.
 * Calls that take a voice go through ChannelOf, which turns the id back into a channel or -1.
 * While open_ is false nothing is loaded and Play returns 0.
 */
#include "engine/sdl/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kChannels = 32;
// The channel takes the low 8 bits of a voice id, so kChannels must not exceed 256.
constexpr int kChannelBits = 8;
} // namespace

SdlAudioBackend::SdlAudioBackend(const std::string& driver) {
    if (!driver.empty()) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    }
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystem_ || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warn("SdlAudioBackend",
                  "no audio device could be opened ({}); the game goes on "
                  "without sound",
                  SDL_GetError());
        return;
    }
    open_ = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    Uint16 format = 0;
    int channels = 2;
    // The device may differ from what was asked for, so its real format is read back: 16-bit
    // stereo gives 16 / 8 * 2 = 4 bytes a frame.
    Mix_QuerySpec(&frequency_, &format, &channels);
    bytesPerFrame_ = std::max(1, (SDL_AUDIO_BITSIZE(format) / 8) * channels);
    Mix_AllocateChannels(kChannels);
    channelVoice_.assign(kChannels, 0);
}

SdlAudioBackend::~SdlAudioBackend() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [id, chunk] : chunks_) {
            Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

AudioClipData SdlAudioBackend::LoadClip(const std::filesystem::path& file) {
    if (!open_) {
        return {};
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return {};
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        Log::Warn("SdlAudioBackend", "cannot decode the sound {}: {}", file.string(),
                  Mix_GetError());
        return {};
    }
    uint32_t id = nextClip_++;
    chunks_[id] = chunk;
    // Mix_LoadWAV converts to the device format, so alen counts output bytes: 176400 bytes at 4 a
    // frame and 44100 Hz last 1 second.
    float length = frequency_ > 0 ? static_cast<float>(chunk->alen) /
                                        static_cast<float>(bytesPerFrame_ * frequency_)
                                  : 0.f;
    return {id, length};
}

void SdlAudioBackend::FreeClip(uint32_t clip) {
    auto it = chunks_.find(clip);
    if (it == chunks_.end()) {
        return;
    }
    // SDL_mixer halts the channels still playing the chunk.
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

uint32_t SdlAudioBackend::Play(uint32_t clip, float volume, bool loop) {
    auto it = chunks_.find(clip);
    if (!open_ || it == chunks_.end()) {
        return 0;
    }
    int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelVoice_.size())) {
        return 0;
    }
    // The mixer picks the channel, so its volume can be set only after the start; 0.5 becomes 64
    // of 128.
    Mix_Volume(channel,
               static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    // Serial 1 on channel 3 gives (1 << 8) | 3 = 259; serial 2 on the same channel gives 515.
    uint32_t voice = (nextSerial_++ << kChannelBits) | static_cast<uint32_t>(channel);
    channelVoice_[static_cast<size_t>(channel)] = voice;
    return voice;
}

int SdlAudioBackend::ChannelOf(uint32_t voice) const {
    if (!open_ || voice == 0) {
        return -1;
    }
    // 259 yields channel 3, accepted only while channelVoice_[3] is still 259; once 515 has taken
    // the channel, 259 gives -1.
    int channel = static_cast<int>(voice & ((1u << kChannelBits) - 1));
    if (channel >= static_cast<int>(channelVoice_.size()) ||
        channelVoice_[static_cast<size_t>(channel)] != voice) {
        return -1;
    }
    return channel;
}

void SdlAudioBackend::SetVolume(uint32_t voice, float volume) {
    int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_Volume(channel,
                   static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    }
}

void SdlAudioBackend::Stop(uint32_t voice) {
    int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        channelVoice_[static_cast<size_t>(channel)] = 0;
    }
}

bool SdlAudioBackend::IsPlaying(uint32_t voice) const {
    // A sound that ends by itself leaves its id in channelVoice_, so the mixer has to be asked
    // too.
    int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

} // namespace engine
