#pragma once
// The game's one set of sound clips, loaded from "Sound/<name>" under the assets (silence for
// a missing file): the merge chimes by level, every effect by its name and the street's music.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

struct GameSoundAudioClips {
    // One chime per merge level, lowest first: "merge_1", "merge_2", ...
    std::vector<engine::AudioClipPtr> merges;
    engine::AudioClipPtr spawn, pin, full, orderComplete, purchaseBuildDeco, unlockExplosion,
        useMagicItem, pop, levelReward, buildComplete, customQuestMerge, cutScene;
    // "confetti_1", "confetti_2", ...
    std::vector<engine::AudioClipPtr> confetti;
    engine::AudioClipPtr unlockBubble, unlockItem, roulette, getCustomQuestItem, autoCatJump,
        catSound, unbox, eventPassPop, eventPassProgressUp, eventPassLevelUp, powerModeOn,
        portalConsume;
    // The street's music loop.
    engine::AudioClipPtr bgm;

    static constexpr int kMergeClips = 10;
    static constexpr int kConfettiClips = 2;
    static constexpr std::string_view kFolder = "Sound/";
    static constexpr std::string_view kBgmPath = "Sound/Bgm/Street";

    // Every clip from the assets.
    static GameSoundAudioClips Load();
    // The effect clip of a name ("spawn", "confetti" for the first confetti), or null.
    engine::AudioClipPtr Find(std::string_view name) const;
    // The names of the single effect clips, in the set's order.
    static std::vector<std::string_view> EffectNames();
};

} // namespace game
