/*
 * Keeps a pass's active flag and received rewards in the save's pass data, and its reset markers
 * in the log data, all keyed by the pass id.
 */
#include "game/passes/Pass.h"

#include <fmt/format.h>

#include "game/data/UserAPI.h"

namespace game {

bool Pass::HasActivePass() const {
    const auto& active = UserAPI::GetPassData().activePass;
    auto it = active.find(prop_.id);
    return it != active.end() && it->second;
}

void Pass::ActivePass() {
    auto& active = UserAPI::GetPassData().activePass;
    if (active.find(prop_.id) == active.end()) {
        active.insert_or_assign(prop_.id, true);
    }
}

std::string Pass::RewardKey(int32_t line, int32_t cellNum, int32_t rewardIdx) const {
    return fmt::format("{0}/received/{1}_{2}_{3}", prop_.id, line, cellNum, rewardIdx);
}

std::string Pass::ResetKey(int32_t line, int32_t cellNum, int32_t rewardIdx) const {
    return fmt::format("pass/{0}/reset/{1}_{2}_{3}", prop_.id, line, cellNum, rewardIdx);
}

void Pass::ReceiveReward(int32_t line, int32_t cellNum, int32_t rewardIdx) {
    UserAPI::GetPassData().receivePassReward.insert_or_assign(RewardKey(line, cellNum, rewardIdx),
                                                              true);
}

bool Pass::IsReseted(int32_t line, int32_t cellNum, int32_t rewardIdx) const {
    return UserAPI::GetLogData(ResetKey(line, cellNum, rewardIdx), 0) == 1;
}

bool Pass::IsReceivedReward(int32_t line, int32_t cellNum, int32_t rewardIdx) const {
    auto& received = UserAPI::GetPassData().receivePassReward;
    const std::string key = RewardKey(line, cellNum, rewardIdx);
    // For passes 2 and 3 the first query of each reward erases its stored receipt and sets the
    // marker. The marker limits this to once per reward, so receipts stored afterwards stay. This
    // query therefore changes the save data although it is const.
    if ((prop_.id == 2 || prop_.id == 3) && !IsReseted(line, cellNum, rewardIdx)) {
        received.erase(key);
        UserAPI::UpdateLogData(ResetKey(line, cellNum, rewardIdx), 1);
    }
    auto it = received.find(key);
    return it != received.end() && it->second;
}

} // namespace game
