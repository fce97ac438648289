#pragma once
// The game's sound effects and vibrations, as the board and screens ask for them by name.
// Effects play as one-shots from "Sound/<name>" (silent where no clip exists); vibrations go to
// the device's haptics. The player's effects and vibration switches (SettingConfig) silence
// each.

#include <cstdint>
#include <string_view>

namespace game {

class GameSound {
public:
    enum class VibeOptions : int32_t { WeekVibe = 0, Pop = 1, Peek = 2, Nope = 3 };

    static void PlayEffect(std::string_view name, float volume = 1);
    // The merge sound grows with the merged item's level.
    static void Merge(int32_t value);
    static void Vibrate(VibeOptions kind);
};

} // namespace game
