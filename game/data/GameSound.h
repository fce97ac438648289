#pragma once
// The game's sound effects and vibrations, as the board and screens ask for them by name: a
// thin face of the run's SoundManager (game/data), which follows the player's switches.
// Effects play the clip set's clip of that name ("spawn", "full", ...), or "Sound/<name>".

#include <cstdint>
#include <string_view>

#include "game/data/SoundManager.h"

namespace game {

class GameSound {
public:
    using VibeOptions = SoundManager::VibeOptions;

    static void PlayEffect(std::string_view name, float volume = 1);
    // The merge sound grows with the merged item's level.
    static void Merge(int32_t value);
    static void Vibrate(VibeOptions kind);

    // After a full-screen ad: the audio set-up as the player left it, and the board's music.
    static void ReapplyAudioConfiguration();
    static void ComebackRePlayBGM();
};

} // namespace game
