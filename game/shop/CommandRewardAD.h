#pragma once
// The rewarded-ad command: shows one rewarded video of the region's network and runs the
// caller's actions on its outcome; with ad removal owned, a skippable ad pays at once. Hold it
// in a shared_ptr; the video's reports and the safety time-out keep it alive while it waits.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/task/Task.h"

namespace game {

class IRewardAd;

class CommandRewardAD : public std::enable_shared_from_this<CommandRewardAD> {
public:
    enum class ADType : int32_t { Max = 0, Popcorn = 1 };
    using Action = std::function<void()>;
    // A video that neither pays nor closes nor fails within this many real seconds is given up.
    static constexpr double kSafetyTimeoutSeconds = 150;
    // The pause before a caller's action, so the game's sound and frame are back first.
    static constexpr int kActionDelayMs = 300;
    static constexpr const char* kAdRemoveSku = "qz_adremove_all";

    CommandRewardAD(ADType type, Action onReward = {}, Action onFail = {}, Action onClose = {});

    void Execute(int sortingOrder, const std::string& placementKey, bool skip);
    ADType type() const { return type_; }

    // Whether the ad-removal product is owned as the ad skip tests it: bought, with a time.
    static bool OwnsAdRemoval();

private:
    IRewardAd* Source() const;
    void Report(Action action, bool paid, bool ends);
    static engine::Task<> RunLater(Action action);
    static engine::Task<> SafetyTimeout(std::shared_ptr<CommandRewardAD> self);

    ADType type_;
    Action onReward_;
    Action onFail_;
    Action onClose_;
    bool paid_ = false;
    bool finished_ = false;
};

} // namespace game
