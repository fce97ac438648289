/*
 * Decides which milestone rewards of the permanent passes can be claimed, and pays them. The
 * constructor turns the two tables into Pass objects with their rows; later queries compare a row
 * with the player's counts, read afresh from UserAPI, so no progress is cached here. CanClaim is
 * the single gate: AnyClaimable puts reward after reward to it, and Claim asks it again before it
 * marks, provides, saves and raises OnChangedPass.
 */
#include "game/passes/PassManager.h"

#include "engine/core/Log.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/UserAPI.h"

namespace game {

bool PassManager::ResetMessageShown() {
    return UserAPI::GetLogData(kResetMessageKey, 0) == 1;
}

void PassManager::MarkResetMessageShown() {
    UserAPI::UpdateLogData(kResetMessageKey, 1);
}

PassManager::PassManager(const PassManagerData& passData, const PassRewardData& rewardData)
    : passData_(passData), rewardData_(rewardData) {
    for (const auto& row : passData_.properties) {
        passes_.emplace_back(row);
    }
    for (const auto& row : rewardData_.properties) {
        if (row.passId < 1 || row.passId > static_cast<int32_t>(passes_.size())) {
            engine::Log::Error("PassManager", "a reward row names pass {}, which does not exist",
                               row.passId);
            continue;
        }
        // Passes are found by position, not by ID, so pass 3 must be the third row of its table.
        // Reward rows keep their table order, and that order becomes the cell number IsReached and
        // Reward work with.
        passes_[static_cast<size_t>(row.passId - 1)].AddReward(row);
    }
}

// Null for an unknown ID. The pointer stays good while the manager lives, because passes_ grows in
// the constructor and nowhere else.
Pass* PassManager::GetPass(int32_t id) {
    for (auto& pass : passes_) {
        if (pass.ID() == id) {
            return &pass;
        }
    }
    return nullptr;
}

// Returns the first num in row order that is not below the count, so the rows must ascend. With
// rows 1, 3, 7, a count of 4 gives 7 and a count of 7 gives 7; past the last row, 9 comes back as
// 9, as it does for an unknown pass.
int32_t PassManager::Dim(int32_t passId, int32_t count) const {
    for (const auto& pass : passes_) {
        if (pass.ID() != passId) {
            continue;
        }
        for (const auto& row : pass.Rewards()) {
            if (row.num >= count) {
                return row.num;
            }
        }
    }
    return count;
}

int32_t PassManager::LoginPassDim() const {
    return Dim(kLoginPass, UserAPI::GetContentsData().LoginDay);
}

int32_t PassManager::LevelPassDim() const {
    return Dim(kLevelPass, UserAPI::GetLevelData().Level);
}

bool PassManager::IsReached(const Pass& pass, int32_t cellNum) const {
    if (cellNum < 1 || cellNum > static_cast<int32_t>(pass.Rewards().size())) {
        return false;
    }
    const auto& row = pass.Rewards()[static_cast<size_t>(cellNum - 1)];
    const auto& counts = UserAPI::GetPassData();
    // The login and level passes are measured against num, the merge and sales passes against
    // value. Meeting the figure exactly is enough.
    switch (pass.ID()) {
    case kLoginPass:
        return row.num <= UserAPI::GetContentsData().LoginDay;
    case kLevelPass:
        return row.num <= UserAPI::GetLevelData().Level;
    case kMergePass:
        return counts.mergeCount >= row.value;
    case kSalesPass:
        return counts.salesCount >= row.value;
    default:
        return false;
    }
}

// Cells count from 1 but reward indexes from 0, so cell 1 with index 0 is the first reward of the
// first row. Any line other than kFree reads the paid list. The result points into the pass's own
// rows.
const PassRewardProperty::RewardInfo*
PassManager::Reward(const Pass& pass, int32_t line, int32_t cellNum, int32_t rewardIdx) const {
    if (cellNum < 1 || cellNum > static_cast<int32_t>(pass.Rewards().size()) || rewardIdx < 0) {
        return nullptr;
    }
    const auto& row = pass.Rewards()[static_cast<size_t>(cellNum - 1)];
    const auto& list = line == Pass::kFree ? row.free : row.paid;
    return static_cast<size_t>(rewardIdx) < list.size() ? &list[static_cast<size_t>(rewardIdx)]
                                                        : nullptr;
}

bool PassManager::CanClaim(const Pass& pass, int32_t line, int32_t cellNum,
                           int32_t rewardIdx) const {
    if (!Reward(pass, line, cellNum, rewardIdx) || !IsReached(pass, cellNum) ||
        pass.IsReceivedReward(line, cellNum, rewardIdx)) {
        return false;
    }
    return line == Pass::kFree || pass.Prop().paidType == PaidType::Ad || pass.HasActivePass();
}

bool PassManager::AnyClaimable(const Pass& pass) const {
    const auto cells = static_cast<int32_t>(pass.Rewards().size());
    for (int32_t cell = 1; cell <= cells; ++cell) {
        const auto& row = pass.Rewards()[static_cast<size_t>(cell - 1)];
        for (int32_t line : {Pass::kFree, Pass::kPaid}) {
            const auto count =
                static_cast<int32_t>((line == Pass::kFree ? row.free : row.paid).size());
            for (int32_t idx = 0; idx < count; ++idx) {
                if (CanClaim(pass, line, cell, idx)) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool PassManager::AnyClaimable() const {
    for (const auto& pass : passes_) {
        if (AnyClaimable(pass)) {
            return true;
        }
    }
    return false;
}

bool PassManager::Claim(Pass& pass, int32_t line, int32_t cellNum, int32_t rewardIdx,
                        engine::Vec3 from) {
    if (!CanClaim(pass, line, cellNum, rewardIdx)) {
        return false;
    }
    const auto& reward = *Reward(pass, line, cellNum, rewardIdx);
    // The mark goes in before the reward is provided, so code that runs during Provide already
    // sees it as received. The save follows both steps, and listeners of OnChangedPass then read
    // the finished state.
    pass.ReceiveReward(line, cellNum, rewardIdx);
    GameItemProvider::Params params;
    params.ThrowStartPos = from;
    params.ItemValue = reward.val;
    GameItemProvider::Provide(reward.type, reward.qty, params);
    UserAPI::SaveAllData(false);
    GameEvents::OnChangedPass().Raise();
    return true;
}

bool PassManager::GrantProduct(const std::string& sku) {
    for (auto& pass : passes_) {
        // An empty sku is refused outright, otherwise it would match a pass whose iap is empty.
        if (pass.Prop().paidType == PaidType::IAP && !sku.empty() && pass.Prop().iap == sku) {
            pass.ActivePass();
            GameEvents::OnChangedPass().Raise();
            return true;
        }
    }
    return false;
}

} // namespace game
