/*
 * Fills a set of clips and finds them again by name, both driven by one table that pairs each
 * effect name with the field holding its clip. Loading, lookup and the name list walk that same
 * table, so a new single effect needs a field and a table row but no further code. The numbered
 * merge and confetti clips and the music are loaded apart from it.
 */
#include "game/data/GameSoundAudioClips.h"

#include <array>
#include <utility>

#include "engine/resources/Resources.h"

namespace game {

namespace {

using Member = engine::AudioClipPtr GameSoundAudioClips::*;

// The size must match the rows: one row too many does not compile, and one too few leaves an entry
// with a null member pointer, which Load would then write through.
constexpr std::array<std::pair<std::string_view, Member>, 24> kEffects{{
    {"spawn", &GameSoundAudioClips::spawn},
    {"pin", &GameSoundAudioClips::pin},
    {"full", &GameSoundAudioClips::full},
    {"orderComplete", &GameSoundAudioClips::orderComplete},
    {"purchaseBuildDeco", &GameSoundAudioClips::purchaseBuildDeco},
    {"unlockExplosion", &GameSoundAudioClips::unlockExplosion},
    {"useMagicItem", &GameSoundAudioClips::useMagicItem},
    {"pop", &GameSoundAudioClips::pop},
    {"levelReward", &GameSoundAudioClips::levelReward},
    {"buildComplete", &GameSoundAudioClips::buildComplete},
    {"customQuestMerge", &GameSoundAudioClips::customQuestMerge},
    {"cutScene", &GameSoundAudioClips::cutScene},
    {"unlockBubble", &GameSoundAudioClips::unlockBubble},
    {"unlockItem", &GameSoundAudioClips::unlockItem},
    {"roulette", &GameSoundAudioClips::roulette},
    {"getCustomQuestItem", &GameSoundAudioClips::getCustomQuestItem},
    {"autoCatJump", &GameSoundAudioClips::autoCatJump},
    {"catSound", &GameSoundAudioClips::catSound},
    {"unbox", &GameSoundAudioClips::unbox},
    {"eventPassPop", &GameSoundAudioClips::eventPassPop},
    {"eventPassProgressUp", &GameSoundAudioClips::eventPassProgressUp},
    {"eventPassLevelUp", &GameSoundAudioClips::eventPassLevelUp},
    {"powerModeOn", &GameSoundAudioClips::powerModeOn},
    {"portalConsume", &GameSoundAudioClips::portalConsume},
}};

engine::AudioClipPtr LoadClip(std::string_view name) {
    return engine::Resources::LoadAudio(std::string(GameSoundAudioClips::kFolder) +
                                        std::string(name));
}

} // namespace

GameSoundAudioClips GameSoundAudioClips::Load() {
    GameSoundAudioClips clips;
    // File names count from 1 but the vector from 0, so "merge_1" lands at index 0 and level n at
    // n - 1.
    for (int i = 1; i <= kMergeClips; ++i) {
        clips.merges.push_back(LoadClip("merge_" + std::to_string(i)));
    }
    for (int i = 1; i <= kConfettiClips; ++i) {
        clips.confetti.push_back(LoadClip("confetti_" + std::to_string(i)));
    }
    for (const auto& [name, member] : kEffects) {
        // The member pointer picks the field of this set that the row names.
        clips.*member = LoadClip(name);
    }
    // kBgmPath already holds the folder; LoadClip would put "Sound/" in front a second time.
    clips.bgm = engine::Resources::LoadAudio(kBgmPath);
    return clips;
}

// Merge chimes and the music have no row, so asking for "merge_1" gives null.
engine::AudioClipPtr GameSoundAudioClips::Find(std::string_view name) const {
    for (const auto& [effect, member] : kEffects) {
        if (effect == name) {
            return this->*member;
        }
    }
    // A set that was not filled by Load has no confetti, and front() on an empty vector is
    // undefined.
    if (name == "confetti" && !confetti.empty()) {
        return confetti.front();
    }
    return nullptr;
}

// The views point at string literals, so they stay valid after the call.
std::vector<std::string_view> GameSoundAudioClips::EffectNames() {
    std::vector<std::string_view> out;
    for (const auto& [name, member] : kEffects) {
        out.push_back(name);
    }
    return out;
}

} // namespace game
