#pragma once
// One daily quest: a row of the daily-quest table bound to today's counter of its action. The
// counter and the claimed flag are the manager's, keyed by the action, so the quest only keeps
// the value it last read and its own day period.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/event/Event.h"
#include "game/data/DateLifeCycle.h"
#include "game/data/tables/DailyQuestData.h"

namespace game {

class QuestManager;

class Quest {
public:
    // Reads today's counter; a quest whose own day has passed starts again from 0.
    Quest(QuestManager& mgr, QuestProperty prop);

    const QuestProperty& Prop() const { return prop_; }
    int32_t Value() const { return value_; }
    int32_t Goal() const { return prop_.goal; }
    ItemType RewardType() const { return prop_.rewardType; }
    int32_t RewardQty() const { return prop_.rewardQty; }
    const std::string& RewardValue() const { return prop_.rewardValue; }

    // Claimed today.
    bool QuestComplete() const;
    // The goal is reached and the reward not yet claimed.
    bool IsCompletePossible() const { return value_ >= Goal() && !QuestComplete(); }

    // The daily reset: the counter and the value back to 0, the claim cleared, the quest's own
    // day moved on so that a restart later today does not reset it again.
    void ResetForNewDay();

private:
    void OnUpdateQuest(GameActionType type);

    QuestManager& mgr_;
    QuestProperty prop_;
    int32_t value_ = 0;
    std::unique_ptr<DateLifeCycle> dlc_;
    engine::Subscription updates_;
};

} // namespace game
