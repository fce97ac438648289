/*
 * Decides when the daily quests start over and pays the reward for claiming them all. Progress and
 * claims live in the save record; the only state kept here is the day period. Both the tick and
 * the opening screen lead to the same reset, and both move the period's end date before it.
 */
#include "game/orders/QuestController.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/data/GameAnalytics.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/UserAPI.h"
#include "game/orders/QuestManager.h"

namespace game {

int QuestController::TotalQuestCount() const {
    return static_cast<int>(mgr_.DailyQuests().size());
}

int QuestController::CompleteQuestCount() const {
    auto quests = mgr_.DailyQuests();
    return static_cast<int>(
        std::count_if(quests.begin(), quests.end(), [](Quest* q) { return q->QuestComplete(); }));
}

bool QuestController::HasCompletePossible() const {
    auto quests = mgr_.DailyQuests();
    return std::any_of(quests.begin(), quests.end(),
                       [](Quest* q) { return q->IsCompletePossible(); });
}

bool QuestController::PossibleTotalReward() const {
    return QuestManager::GetReceiveAllDailyQuest(mgr_.DailyQuests());
}

bool QuestController::IsReceiveTotalReward() const {
    return UserAPI::GetQuestData().isTotalRewardReceive;
}

void QuestController::SetReceiveTotalReward(bool value) {
    UserAPI::GetQuestData().isTotalRewardReceive = value;
}

bool QuestController::ReceiveTotalReward() {
    if (!IsReceivePossibleTotalReward()) {
        return false;
    }
    // The reward first: one that could not be granted stays to be claimed.
    if (!GameItemProvider::Provide(
            ItemType::BoardItem, 1,
            {.ItemValue = fmt::format("{}_{}", QuestManager::kTotalRewardGroup,
                                      QuestManager::kTotalRewardValue)})) {
        engine::Log::Error("QuestController", "the total reward could not be granted");
        return false;
    }
    // Marked as taken before the event, so listeners already see the reward as claimed.
    SetReceiveTotalReward(true);
    GameAnalytics::CpeCampaignEvents(kTotalRewardEvent);
    GameEvents::OnCompleteDailyQuest().Raise();
    return true;
}

void QuestController::UpdateDlc() {
    if (!dlc_) {
        dlc_ = std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, kDailyQuestCycle,
                                               [this] { ResetDailyQuests(); });
    }
    if (dlc_->CheckExpired()) {
        // Without the new end date the period would still count as expired a second later and the
        // quests would reset again.
        dlc_->RefreshEndDate();
        ResetDailyQuests();
    }
}

void QuestController::CheckAndResetIfNewDay() {
    // On the first call there is no period yet, so UpdateDlc makes it and tests it for expiry
    // instead of a day change.
    if (!dlc_) {
        UpdateDlc();
        return;
    }
    if (dlc_->HasDayChanged()) {
        dlc_->RefreshEndDate();
        ResetDailyQuests();
    }
}

void QuestController::ResetDailyQuests() {
    SetReceiveTotalReward(false);
    mgr_.ResetQuest();
    UserAPI::GetQuestData().dailyReceive.clear();
    // The quests have already raised their own updates, but before today's new list was drawn;
    // this one lets listeners read the final list.
    GameEvents::OnUpdateQuest().Raise(GameActionType::COMPLETE_DAILY_QUEST);
}

} // namespace game
