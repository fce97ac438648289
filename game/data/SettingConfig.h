#pragma once
// The player's switches as the settings store them: persistent ints named after the switch
// ("BGM", "SFX", "VIBE", "MergeGuide"), on when absent and on only when exactly 1.

#include <cstdint>
#include <string_view>

namespace game {

// The switches of the settings screen, in the order of their toggles.
enum class ToggleType : int32_t { BGM = 0, SFX = 1, VIBE = 2, MergeGuide = 3 };

// The stored key of a switch.
std::string_view ToggleKey(ToggleType type);

class SettingConfig {
public:
    // Whether a switch is on, read from the store.
    static bool IsOn(ToggleType type);
    static bool BGM() { return IsOn(ToggleType::BGM); }
    static bool SFX() { return IsOn(ToggleType::SFX); }
    static bool VIBE() { return IsOn(ToggleType::VIBE); }
    static bool MergeGuide() { return IsOn(ToggleType::MergeGuide); }

    // Stores 1 or 0 under the switch's key and writes the store to disk at once.
    void HandleToggleChange(ToggleType type, bool isOn);
};

} // namespace game
