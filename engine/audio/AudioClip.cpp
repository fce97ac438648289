/*
 * Ties a decoded sound in the back end to the lifetime of a shared handle, and frees it only while
 * the back end that made it is still in use.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioModule.h"

namespace engine {

AudioClip::AudioClip(std::string name, uint32_t id, float lengthSeconds, IAudioBackend* backend,
                     std::weak_ptr<IAudioBackend*> backendLife)
    : name_(std::move(name)), id_(id), length_(lengthSeconds), backend_(backend),
      backendLife_(std::move(backendLife)) {}

AudioClip::~AudioClip() {
    if (id_ == 0) {
        return;
    }
    // The module nulls the slot when it changes back end or is destroyed, so backend_ is not
    // called once it may be dangling.
    if (auto slot = backendLife_.lock(); slot && *slot == backend_) {
        backend_->FreeClip(id_);
    }
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    AudioModule& audio = AudioModule::Get();
    AudioClipData data = audio.backend().LoadClip(file);
    return std::make_shared<AudioClip>(file.stem().string(), data.id, data.lengthSeconds,
                                       &audio.backend(), audio.backendLife());
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, float lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), 0, lengthSeconds, nullptr,
                                       std::weak_ptr<IAudioBackend*>{});
}

} // namespace engine
