/*
 * Answers reads from a map in memory, filled for each enum entry at construction, and writes
 * changes through to the store.
 */
#include "game/unlocks/GameOpenSequence.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/GameRun.h"

namespace game {

GameOpenSequence& GameOpenSequence::Instance() {
    return GameRun::Current().Get<GameOpenSequence>();
}

GameOpenSequence::GameOpenSequence() {
    for (const auto& entry : engine::EnumEntries<EOpenPopupSequenceType>()) {
        limitedOpenPopups_[entry.value] = engine::PlayerPrefs::GetInt(Key(entry.value), 0) == 1;
    }
}

std::string GameOpenSequence::Key(EOpenPopupSequenceType type) {
    // The enum entry's name is part of the key, so renaming an entry loses its saved flag.
    return "Game_Popup_Opened_" + engine::EnumToString(type);
}

bool GameOpenSequence::GetPopupOpened(EOpenPopupSequenceType type) const {
    auto it = limitedOpenPopups_.find(type);
    return it != limitedOpenPopups_.end() && it->second;
}

void GameOpenSequence::SetPopupOpened(EOpenPopupSequenceType type, bool value) {
    // Memory changes first, so even if the save fails, this run already sees the new value.
    limitedOpenPopups_[type] = value;
    engine::PlayerPrefs::SetInt(Key(type), value ? 1 : 0);
    if (!engine::PlayerPrefs::Save()) {
        engine::Log::Warn("GameOpenSequence", "the shown mark of {} is not on disk yet",
                          engine::EnumToString(type));
    }
}

} // namespace game
