/*
 * Plays one-shot effects through one shared audio source and passes vibrations to the device. Both
 * entry points check their own player setting first and do nothing when it is off. The merge sound
 * is an ordinary effect whose name is built from a number, so the effects switch covers it too.
 */
#include "game/data/GameSound.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "game/data/PlatformServices.h"
#include "game/data/SettingConfig.h"

namespace game {

namespace {

constexpr const char* kObjectName = "GameSound";
constexpr int32_t kMergeClips = 6;

// The object is looked up by name on each call and made on first use; it is kept across scene
// loads so later calls find the same one.
engine::AudioSource& Source() {
    auto* go = engine::GameObject::Find(kObjectName);
    if (go == nullptr) {
        go = engine::GameObject::Create(kObjectName);
        engine::GameObject::DontDestroyOnLoad(go);
    }
    return *go->GetOrAddComponent<engine::AudioSource>();
}

} // namespace

void GameSound::PlayEffect(std::string_view name, float volume) {
    if (!SettingConfig::SFX()) {
        return;
    }
    Source().PlayOneShot(engine::Resources::LoadAudio("Sound/" + std::string(name)), volume);
}

void GameSound::Merge(int32_t value) {
    // Clamping keeps the name within the numbered range: 0 plays "merge_1" and 9 plays "merge_6".
    PlayEffect("merge_" + std::to_string(std::clamp(value, 1, kMergeClips)), 0.5f);
}

void GameSound::Vibrate(VibeOptions kind) {
    if (!SettingConfig::VIBE()) {
        return;
    }
    // Stays in force for a value outside the four cases.
    auto haptic = engine::HapticKind::Light;
    switch (kind) {
    case VibeOptions::WeekVibe:
        haptic = engine::HapticKind::Selection;
        break;
    case VibeOptions::Pop:
        haptic = engine::HapticKind::Medium;
        break;
    case VibeOptions::Peek:
        haptic = engine::HapticKind::Heavy;
        break;
    case VibeOptions::Nope:
        haptic = engine::HapticKind::Light;
        break;
    }
    PlatformServices::Instance().device().Vibrate(haptic);
}

} // namespace game
