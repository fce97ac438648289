#include "game/orders/QuestManager.h"

#include "game/data/GameEvents.h"
#include "game/data/UserAPI.h"

namespace game {

void QuestManager::SetDailyQuestProgress(GameActionType type, int32_t amount) {
    auto& progress = UserAPI::GetQuestData().dailyQuestProgress;
    progress[type] += amount;
    GameEvents::OnUpdateQuest().Raise(type);
}

void QuestManager::AddSeasonPassQuestProgress(GameActionType type, int32_t amount) {
    UserAPI::GetSeasonPassQuest().questProgress[type] += amount;
    GameEvents::OnUpdateSeasonPassQuest().Raise(type);
}

void QuestManager::SetSeasonPassQuestProgress(GameActionType type, int32_t value) {
    UserAPI::GetSeasonPassQuest().questProgress.insert_or_assign(type, value);
    GameEvents::OnUpdateSeasonPassQuest().Raise(type);
}

int32_t QuestManager::GetSeasonPassQuestProgress(GameActionType type, int32_t) {
    auto& progress = UserAPI::GetSeasonPassQuest().questProgress;
    auto it = progress.find(type);
    if (it != progress.end()) {
        return it->second;
    }
    // A missing counter starts at 0 whatever default the caller passed, so every reader agrees.
    SetSeasonPassQuestProgress(type, 0);
    return 0;
}

} // namespace game
