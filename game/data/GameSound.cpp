#include "game/data/GameSound.h"

#include <string>

#include "engine/resources/Resources.h"
#include "game/data/GameRun.h"
#include "game/data/SettingConfig.h"
#include "game/data/SoundManager.h"

namespace game {

void GameSound::PlayEffect(std::string_view name, float volume) {
    auto* sound = GameRun::FindCurrent<SoundManager>();
    if (sound == nullptr) {
        return;
    }
    auto clip = SoundManager::Clips().Find(name);
    if (!clip) {
        clip = engine::Resources::LoadAudio(std::string(GameSoundAudioClips::kFolder) +
                                            std::string(name));
    }
    sound->PlaySe(clip, volume);
}

void GameSound::Merge(int32_t value) {
    if (auto* sound = GameRun::FindCurrent<SoundManager>()) {
        sound->Merge(value);
    }
}

void GameSound::Vibrate(VibeOptions kind) {
    if (auto* sound = GameRun::FindCurrent<SoundManager>()) {
        sound->PlayVibe(kind);
    }
}

// After a rewarded video: the stored effect and vibration switches again (the music has its
// own restart, below).
void GameSound::ReapplyAudioConfiguration() {
    auto* sound = GameRun::FindCurrent<SoundManager>();
    if (sound == nullptr || !sound->isInit()) {
        return;
    }
    sound->Change(ToggleType::SFX, SettingConfig::SFX());
    sound->Change(ToggleType::VIBE, SettingConfig::VIBE());
}

void GameSound::ComebackRePlayBGM() {
    if (auto* sound = GameRun::FindCurrent<SoundManager>()) {
        sound->ComebackRePlayBGM();
    }
}

} // namespace game
