#pragma once
// The counters that daily quests and season-pass quests read: today's count of each player
// action, and the season pass's running count. Both live in the save record.

#include <cstdint>

#include "game/data/GameActionType.h"
#include "game/data/tables/DailyQuestData.h"
#include "game/orders/QuestController.h"

namespace game {

class QuestManager {
public:
    explicit QuestManager(const DailyQuestData& data) : data_(data) {}

    QuestController& Ctr() { return ctr_; }
    const std::vector<QuestProperty>& Props() const { return data_.properties; }

    // Daily: adds the amount (a negative one subtracts) and raises OnUpdateQuest.
    void SetDailyQuestProgress(GameActionType type, int32_t amount);
    // Season pass: adds to, or sets, the counter and raises OnUpdateSeasonPassQuest; a read of
    // a missing counter creates it at 0 (and raises the same).
    void AddSeasonPassQuestProgress(GameActionType type, int32_t amount);
    void SetSeasonPassQuestProgress(GameActionType type, int32_t value);
    int32_t GetSeasonPassQuestProgress(GameActionType type, int32_t def = 0);

private:
    const DailyQuestData& data_;
    QuestController ctr_;
};

} // namespace game
