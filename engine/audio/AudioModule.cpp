#include "engine/audio/AudioModule.h"

namespace engine {

AudioModule::AudioModule(Engine& engine)
    : backendSlot_(std::make_shared<IAudioBackend*>(&silent_)) {}

AudioModule::~AudioModule() {
    *backendSlot_ = nullptr;
}

void AudioModule::SetBackend(IAudioBackend* backend) {
    // A new slot, so clips of the old back end no longer reach it.
    *backendSlot_ = nullptr;
    backendSlot_ = std::make_shared<IAudioBackend*>(backend ? backend : &silent_);
}

} // namespace engine
