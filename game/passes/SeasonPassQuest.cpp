/*
 * Follows one quest against a counter that is stored outside it. The counter is read when the
 * quest is made and again on update events for its action while the quest is unclaimed, and the
 * result is raised as OnSeasonPassProgress. A claim either marks the quest's Id complete or takes
 * one goal off the counter, and a period that has ended opens the quest again from 0.
 */
#include "game/passes/SeasonPassQuest.h"

#include <string>

#include "game/data/GameEvents.h"
#include "game/data/UserAPI.h"
#include "game/orders/QuestManager.h"

namespace game {

SeasonPassQuest::SeasonPassQuest(SeasonPassQuestProperty prop, QuestManager& quests)
    : prop_(prop), quests_(quests) {
    value_ = quests_.GetSeasonPassQuestProgress(prop_.ActionType);
    CheckEndDate();
    listen_ = GameEvents::OnUpdateSeasonPassQuest().Subscribe(
        [this](GameActionType type) { OnAction(type); });
}

bool SeasonPassQuest::IsComplete() const {
    const auto& done = UserAPI::GetSeasonPassQuest().isComplete;
    auto it = done.find(prop_.Id);
    return it != done.end() && it->second;
}

void SeasonPassQuest::SetComplete(bool value) {
    UserAPI::GetSeasonPassQuest().isComplete.insert_or_assign(prop_.Id, value);
}

engine::TimeSpan SeasonPassQuest::RemainTime() const {
    if (!period_) {
        return {};
    }
    return period_->RemainDate();
}

void SeasonPassQuest::OnAction(GameActionType type) {
    if (IsComplete() || type != prop_.ActionType) {
        return;
    }
    const auto& progress = UserAPI::GetSeasonPassQuest().questProgress;
    auto it = progress.find(type);
    value_ = it == progress.end() ? 0 : it->second;
    GameEvents::OnSeasonPassProgress().Raise(value_ >= prop_.Goal, this);
}

void SeasonPassQuest::Complete() {
    if (!IsCompletePossible()) {
        return;
    }
    if (!IsInfiniteQuest()) {
        SetComplete(true);
        return;
    }
    // Reset clears value_, so the count is kept in v first. With a goal of 10, a count of 13 opens
    // again at 3, and a count of 25 leaves 15, which can be claimed at once.
    const int32_t v = value_;
    Reset();
    value_ = v - prop_.Goal;
    quests_.SetSeasonPassQuestProgress(prop_.ActionType, value_);
}

void SeasonPassQuest::Reset() {
    SetComplete(false);
    value_ = 0;
    quests_.SetSeasonPassQuestProgress(prop_.ActionType, 0);
}

void SeasonPassQuest::CheckEndDate() {
    if (!period_) {
        // An infinite quest gets the weekly period too, so its surplus is dropped when the week
        // ends.
        const auto kind = prop_.QuestType == QuestType::Daily ? DateLifeCycle::Type::Day
                                                              : DateLifeCycle::Type::EveryWeek;
        period_ = std::make_unique<DateLifeCycle>(
            kind,
            std::to_string(static_cast<int32_t>(prop_.QuestType)) + "_" + std::to_string(prop_.Id));
    }
    if (period_->CheckExpired()) {
        period_->RefreshEndDate();
        Reset();
        GameEvents::OnSeasonPassProgress().Raise(false, this);
    }
}

} // namespace game
