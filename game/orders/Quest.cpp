/*
 * Follows one quest's counter and announces when its goal is met. The constructor reads the saved
 * counter, zeroes it if the quest's own period has ended, and then subscribes to quest updates, so
 * later changes arrive as events and the value is read again from the save record. Quests with the
 * same action share one counter and one claimed flag.
 */
#include "game/orders/Quest.h"

#include <fmt/format.h>

#include "game/data/GameEvents.h"
#include "game/data/UserAPI.h"
#include "game/orders/QuestManager.h"

namespace game {

Quest::Quest(QuestManager& mgr, QuestProperty prop) : mgr_(mgr), prop_(std::move(prop)) {
    value_ = mgr_.GetDailyQuestProgress(prop_.actionType);
    auto type = prop_.questType == QuestType::Daily ? DateLifeCycle::Type::Day
                                                    : DateLifeCycle::Type::EveryWeek;
    dlc_ = std::make_unique<DateLifeCycle>(
        type, fmt::format("quest_{}_{}", static_cast<int32_t>(prop_.questType), prop_.id));
    if (dlc_->CheckExpired()) {
        dlc_->RefreshEndDate();
        auto& progress = UserAPI::GetQuestData().dailyQuestProgress;
        if (auto it = progress.find(prop_.actionType); it != progress.end()) {
            it->second = 0;
        }
        value_ = 0;
    }
    // Subscribed last, because reading a missing counter above raises this same event.
    updates_ =
        GameEvents::OnUpdateQuest().Subscribe([this](GameActionType type) { OnUpdateQuest(type); });
}

bool Quest::QuestComplete() const {
    const auto& receive = UserAPI::GetQuestData().dailyReceive;
    auto it = receive.find(prop_.actionType);
    return it != receive.end() && it->second;
}

void Quest::ResetForNewDay() {
    auto& progress = UserAPI::GetQuestData().dailyQuestProgress;
    if (auto it = progress.find(prop_.actionType); it != progress.end()) {
        it->second = 0;
    }
    value_ = 0;
    UserAPI::GetQuestData().dailyReceive.insert_or_assign(prop_.actionType, false);
    dlc_->RefreshEndDate();
    // Raised once counter and claim are cleared, since this quest's own handler reads both.
    GameEvents::OnUpdateQuest().Raise(prop_.actionType);
}

void Quest::OnUpdateQuest(GameActionType type) {
    // A claimed quest stops following the counter, so value_ stays as it was until the reset.
    if (type != prop_.actionType || QuestComplete()) {
        return;
    }
    const auto& progress = UserAPI::GetQuestData().dailyQuestProgress;
    auto it = progress.find(type);
    value_ = it == progress.end() ? 0 : it->second;
    if (value_ >= Goal()) {
        GameEvents::OnCompletePossibleDailyQuest().Raise();
    }
}

} // namespace game
