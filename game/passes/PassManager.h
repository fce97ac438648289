#pragma once
// The four permanent passes: login days (1), player level (2), board merges (3) and completed
// orders (4). Each row is a milestone of its pass's count with a free line and a paid line; the
// paid line opens per rewarded ad or, bought once, for good. A reward is paid once, only for a
// reached row and an open line, and saved with its mark.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/tables/PassManagerData.h"
#include "game/data/tables/PassRewardData.h"
#include "game/passes/Pass.h"

namespace game {

class PassManager {
public:
    static constexpr int32_t kLoginPass = 1;
    static constexpr int32_t kLevelPass = 2;
    static constexpr int32_t kMergePass = 3;
    static constexpr int32_t kSalesPass = 4;
    static constexpr const char* kResetMessageKey = "pass/reset_popup";

    PassManager(const PassManagerData& passData, const PassRewardData& rewardData);

    // The once-shown message that the passes were reset: whether the player saw it, and the
    // mark that they did (a new player is marked at once).
    static bool ResetMessageShown();
    static void MarkResetMessageShown();

    // The rows, in table order.
    const std::vector<PassProperty>& Passes() const { return passData_.properties; }
    const std::vector<PassRewardProperty>& Rewards() const { return rewardData_.properties; }

    Pass* GetPass(int32_t id);
    const std::vector<Pass>& AllPasses() const { return passes_; }
    // The current milestone of the login and level tracks.
    int32_t LoginPassDim() const;
    int32_t LevelPassDim() const;
    // Whether the row (from 1) of the pass has been reached by its count.
    bool IsReached(const Pass& pass, int32_t cellNum) const;

    // Whether the reward can be claimed now: the row reached, not received, and for the paid
    // line of a bought pass its purchase (an ad pass's paid reward needs its ad first).
    bool CanClaim(const Pass& pass, int32_t line, int32_t cellNum, int32_t rewardIdx) const;
    // Whether some reward of the pass, on either line, can be claimed now (the badge's question).
    bool AnyClaimable(const Pass& pass) const;
    bool AnyClaimable() const;
    // Pays the reward once and saves; false (nothing paid) when it cannot be claimed.
    bool Claim(Pass& pass, int32_t line, int32_t cellNum, int32_t rewardIdx,
               engine::Vec3 from = {});

    // A paid product: the paid line of the pass it opens is bought. False for another product.
    bool GrantProduct(const std::string& sku);

private:
    const PassRewardProperty::RewardInfo* Reward(const Pass& pass, int32_t line, int32_t cellNum,
                                                 int32_t rewardIdx) const;
    int32_t Dim(int32_t passId, int32_t count) const;

    const PassManagerData& passData_;
    const PassRewardData& rewardData_;
    std::vector<Pass> passes_;
};

} // namespace game
