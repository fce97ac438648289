#pragma once
// The engine's sound: the back end in use (silent until the app sets one) and the mixer.

#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioModule : public EngineModule {
public:
    explicit AudioModule(Engine& engine);
    ~AudioModule() override;

    // The back end; the engine does not own it. nullptr returns to silence.
    void SetBackend(IAudioBackend* backend);
    IAudioBackend& backend() { return **backendSlot_; }
    // Clips hold this to learn whether the back end that decoded them is still in use.
    std::weak_ptr<IAudioBackend*> backendLife() const { return backendSlot_; }

    AudioMixer& mixer() { return mixer_; }

    static AudioModule& Get() { return Engine::Current().Module<AudioModule>(); }

private:
    NullAudioBackend silent_;
    std::shared_ptr<IAudioBackend*> backendSlot_;
    AudioMixer mixer_;
};

} // namespace engine
