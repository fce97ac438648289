#pragma once
// The running side of the daily quests: the counts the screen and the order bar show, the day
// period "daily_quest" whose end resets every daily quest (tested every second, when the day
// changes and when the screen opens), and the total reward.

#include <memory>

#include "game/data/DateLifeCycle.h"

namespace game {

class QuestManager;

class QuestController {
public:
    static constexpr const char* kDailyQuestCycle = "daily_quest";
    static constexpr const char* kTotalRewardEvent = "QZ_Dailymission_Allcomplete";

    explicit QuestController(QuestManager& mgr) : mgr_(mgr) {}

    int TotalQuestCount() const;
    int CompleteQuestCount() const;
    bool HasCompletePossible() const;
    // Every quest of the day is claimed.
    bool PossibleTotalReward() const;
    bool IsReceiveTotalReward() const;
    void SetReceiveTotalReward(bool value);
    bool IsReceivePossibleTotalReward() const {
        return PossibleTotalReward() && !IsReceiveTotalReward();
    }
    // Pays the total reward once all of the day's quests are claimed; false (nothing paid)
    // before that or when it was already taken today.
    bool ReceiveTotalReward();

    // The day period, made on first use; when it has run out, the quests reset once.
    void UpdateDlc();
    void UpdateEverySecond() { UpdateDlc(); }
    // As the screen opens: a new day resets the quests.
    void CheckAndResetIfNewDay();
    void ResetDailyQuests();

private:
    QuestManager& mgr_;
    std::unique_ptr<DateLifeCycle> dlc_;
};

} // namespace game
