/*
 * Keeps small facts about the player's progress as integers under string keys, through UserAPI's
 * log data. Setters and queries work in pairs that build the same key, so a key's spelling must
 * change in both, and values stored under the old spelling are then no longer found.
 */
#include "game/data/GameLog.h"

#include <fmt/format.h>

#include "game/data/UserAPI.h"
#include "game/data/WalletLinks.h"

namespace game {

void GameLog::SetFlag(const std::string& key) {
    UserAPI::UpdateLogData(key, 1);
}

bool GameLog::Flag(const std::string& key) {
    return UserAPI::GetLogData(key, 0) == 1;
}

// The flag is set even when no quests are attached to count the spawn.
void GameLog::Spawn() {
    SetFlag(kSpawnKey);
    if (auto* links = WalletLinks::TryGet(); links && links->quests()) {
        links->quests()->SetDailyQuestProgress(GameActionType::ORIGIN_ITEM_SPAWN, 1);
    }
}

bool GameLog::IsSpawned() {
    return Flag(kSpawnKey);
}

// Each call adds one, starting from 0 when nothing is stored; the date is not looked at, so the
// caller decides when a day counts.
void GameLog::DailyCheckIn() {
    UserAPI::UpdateLogData(kDailyCheckInKey, DailyCheckInDay() + 1);
}

int64_t GameLog::DailyCheckInDay() {
    return UserAPI::GetLogData(kDailyCheckInKey, 0);
}

void GameLog::VisitContent(const std::string& contentName) {
    SetFlag("visit_content/" + contentName);
}

bool GameLog::IsVisitedContent(const std::string& contentName) {
    return Flag("visit_content/" + contentName);
}

void GameLog::UseContent(const std::string& contentName) {
    SetFlag("use_content/" + contentName);
}

bool GameLog::IsUsedContent(const std::string& contentName) {
    return Flag("use_content/" + contentName);
}

void GameLog::ReceivedHighLevelReward(int32_t group, int32_t value) {
    SetFlag(fmt::format("high_level_reward/{}_{}", group, value));
}

bool GameLog::IsReceivedHighLevelReward(int32_t group, int32_t value) {
    return Flag(fmt::format("high_level_reward/{}_{}", group, value));
}

} // namespace game
