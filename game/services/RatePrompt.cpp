/*
 * Keeps the player's answer in one log entry, where 0 means not yet answered.
 */
#include "game/services/RatePrompt.h"

#include "game/data/UserAPI.h"

namespace game {

bool RatePrompt::IsRated() {
    return UserAPI::GetLogData(kLogKey, 0) != 0;
}

void RatePrompt::Remember(int choice) {
    UserAPI::UpdateLogData(kLogKey, choice);
}

} // namespace game
