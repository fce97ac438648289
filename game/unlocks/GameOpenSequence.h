#pragma once
// Whether each automatic popup was shown in its current period, kept in the persistent
// key-value store under "Game_Popup_Opened_" + the popup type's name (1 shown, 0 or absent not).
// The flags are read once when the run makes this and written, and committed, at each change,
// so a popup shown once is not offered again after a restart in the same period.

#include <map>
#include <string>

#include "game/data/EOpenPopupSequenceType.h"

namespace game {

class GameOpenSequence {
public:
    // One of the run's instances.
    static GameOpenSequence& Instance();

    GameOpenSequence();

    bool GetPopupOpened(EOpenPopupSequenceType type) const;
    void SetPopupOpened(EOpenPopupSequenceType type, bool value);
    void ResetPopupOpened(EOpenPopupSequenceType type) { SetPopupOpened(type, false); }

    // The store key of a type's flag.
    static std::string Key(EOpenPopupSequenceType type);

private:
    std::map<EOpenPopupSequenceType, bool> limitedOpenPopups_;
};

} // namespace game
