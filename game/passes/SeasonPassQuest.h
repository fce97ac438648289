#pragma once
// One live season-pass quest over its action's counter: the value read last, its reset period
// (a day, or a week ending on Sunday), whether it was claimed this period, and the claim itself.
// Quests of the same action read and reset the same counter.

#include <cstdint>
#include <memory>

#include "engine/event/Event.h"
#include "engine/time/TimeSpan.h"
#include "game/data/DateLifeCycle.h"
#include "game/passes/SeasonPassQuestSO.h"

namespace game {

class QuestManager;

class SeasonPassQuest {
public:
    // Reads the counter, checks the period (a period that ended resets the quest) and listens
    // to the counter's changes.
    SeasonPassQuest(SeasonPassQuestProperty prop, QuestManager& quests);
    SeasonPassQuest(const SeasonPassQuest&) = delete;
    SeasonPassQuest& operator=(const SeasonPassQuest&) = delete;

    const SeasonPassQuestProperty& Prop() const { return prop_; }
    int32_t Value() const { return value_; }
    int32_t Goal() const { return prop_.Goal; }
    int32_t RewardQty() const { return prop_.RewardQty; }
    bool IsInfiniteQuest() const { return prop_.QuestType == QuestType::Infinite; }
    bool IsComplete() const;
    void SetComplete(bool value);
    bool IsCompletePossible() const { return value_ >= prop_.Goal && !IsComplete(); }
    // Time left in the period; zero without one.
    engine::TimeSpan RemainTime() const;

    // A counter changed: an unclaimed quest of that action reads it and tells whether its goal
    // is reached.
    void OnAction(GameActionType type);
    // Claims: a daily or weekly quest is done for its period; an infinite one keeps the surplus.
    void Complete();
    // Back to open with its action's counter at 0.
    void Reset();
    // Starts the period on first use; a period that has ended resets the quest.
    void CheckEndDate();

private:
    SeasonPassQuestProperty prop_;
    QuestManager& quests_;
    int32_t value_ = 0;
    std::unique_ptr<DateLifeCycle> period_;
    engine::Subscription listen_;
};

} // namespace game
