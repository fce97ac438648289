#pragma once
// A sound as the game holds it: a name, a length and the back end's decoded copy, freed when
// the last handle goes. A clip that could not be loaded is silence and still plays "for" its
// length (zero), so the game's logic runs the same without sound files or a device.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class IAudioBackend;

class AudioClip {
public:
    // backendLife: the owning module's token; the copy is freed only while it still holds
    // `backend`.
    AudioClip(std::string name, uint32_t id, float lengthSeconds, IAudioBackend* backend,
              std::weak_ptr<IAudioBackend*> backendLife);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    uint32_t id() const { return id_; }
    bool silent() const { return id_ == 0; }

    // Decodes a sound file through the current back end; silence when it cannot.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
    // A clip of silence with a name (placeholders, tests).
    static std::shared_ptr<AudioClip> Silence(std::string name, float lengthSeconds = 0);

private:
    std::string name_;
    uint32_t id_;
    float length_;
    IAudioBackend* backend_;
    std::weak_ptr<IAudioBackend*> backendLife_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

} // namespace engine
