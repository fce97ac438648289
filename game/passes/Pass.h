#pragma once
// One permanent pass: its table row, its milestone rows, whether its paid line is bought, and
// which of its rewards were received. A reward is named by the pass, its line (0 free, 1 paid),
// its row (from 1) and its index in the line.

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/tables/PassManagerData.h"
#include "game/data/tables/PassRewardData.h"

namespace game {

class Pass {
public:
    static constexpr int32_t kFree = 0;
    static constexpr int32_t kPaid = 1;

    explicit Pass(PassProperty prop) : prop_(std::move(prop)) {}

    int32_t ID() const { return prop_.id; }
    const PassProperty& Prop() const { return prop_; }
    const std::vector<PassRewardProperty>& Rewards() const { return rewards_; }
    bool HasActivePass() const;

    void AddReward(PassRewardProperty row) { rewards_.push_back(std::move(row)); }
    void ActivePass();
    void ReceiveReward(int32_t line, int32_t cellNum, int32_t rewardIdx);
    // Passes 2 and 3 forget a claim recorded before their reset flag existed, once per reward.
    bool IsReceivedReward(int32_t line, int32_t cellNum, int32_t rewardIdx) const;
    bool IsReseted(int32_t line, int32_t cellNum, int32_t rewardIdx) const;

    std::string RewardKey(int32_t line, int32_t cellNum, int32_t rewardIdx) const;
    std::string ResetKey(int32_t line, int32_t cellNum, int32_t rewardIdx) const;

private:
    PassProperty prop_;
    std::vector<PassRewardProperty> rewards_;
};

} // namespace game
