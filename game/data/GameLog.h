#pragma once
// Named flags and counters of the game in the save record's log store. A flag is set by
// writing 1 and holds when the value is exactly 1.

#include <cstdint>
#include <string>

namespace game {

class GameLog {
public:
    static constexpr const char* kSpawnKey = "spawn_action";
    static constexpr const char* kDailyCheckInKey = "daily_check_in";

    // Every generator spawn: the flag, and one spawn for the daily quests.
    static void Spawn();
    static bool IsSpawned();
    static void DailyCheckIn();
    static int64_t DailyCheckInDay();
    static void VisitContent(const std::string& contentName);
    static bool IsVisitedContent(const std::string& contentName);
    static void UseContent(const std::string& contentName);
    static bool IsUsedContent(const std::string& contentName);
    static void ReceivedHighLevelReward(int32_t group, int32_t value);
    static bool IsReceivedHighLevelReward(int32_t group, int32_t value);

private:
    static void SetFlag(const std::string& key);
    static bool Flag(const std::string& key);
};

} // namespace game
