/*
 * Keeps the player's switches in PlayerPrefs, with reads and writes both taking their key from
 * ToggleKey so that they meet on the same entry.
 */
#include "game/data/SettingConfig.h"

#include "engine/storage/PlayerPrefs.h"

namespace game {

std::string_view ToggleKey(ToggleType type) {
    switch (type) {
    case ToggleType::BGM:
        return "BGM";
    case ToggleType::SFX:
        return "SFX";
    case ToggleType::VIBE:
        return "VIBE";
    case ToggleType::MergeGuide:
        return "MergeGuide";
    }
    // Reached only by a value outside the enum; a new switch needs its own case above.
    return "";
}

bool SettingConfig::IsOn(ToggleType type) {
    return engine::PlayerPrefs::GetInt(ToggleKey(type), 1) == 1;
}

void SettingConfig::HandleToggleChange(ToggleType type, bool isOn) {
    engine::PlayerPrefs::SetInt(ToggleKey(type), isOn ? 1 : 0);
    engine::PlayerPrefs::Save();
}

} // namespace game
