#pragma once
// The four permanent reward passes and their reward rows.

#include "game/data/tables/PassManagerData.h"
#include "game/data/tables/PassRewardData.h"

namespace game {

class PassManager {
public:
    PassManager(const PassManagerData& passData, const PassRewardData& rewardData)
        : passData_(passData), rewardData_(rewardData) {}

    // The rows, in table order.
    const std::vector<PassProperty>& Passes() const { return passData_.properties; }
    const std::vector<PassRewardProperty>& Rewards() const { return rewardData_.properties; }

private:
    const PassManagerData& passData_;
    const PassRewardData& rewardData_;
};

} // namespace game
