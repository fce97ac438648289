#pragma once
// The second ad network's plain rewarded video of one placement: loads with up to three
// immediate reloads after a failure, shows, and passes on its reports (ready, completed,
// opened, closed, the point reward), each handled on the main thread. A new load follows every
// completed play.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/event/Event.h"
#include "engine/platform/IAdNetwork.h"

namespace game {

class AdPopcornRewardVideoListener {
public:
    static constexpr uint16_t TotalAttempt = 3;

    AdPopcornRewardVideoListener(engine::IAdNetwork& network, const std::string& placementKey);
    ~AdPopcornRewardVideoListener();
    AdPopcornRewardVideoListener(const AdPopcornRewardVideoListener&) = delete;
    AdPopcornRewardVideoListener& operator=(const AdPopcornRewardVideoListener&) = delete;

    void Load();
    void Show();
    bool isLoading() const { return loading_; }
    uint16_t attempt() const { return attempt_; }

    engine::Event<bool> OnReadyToRewardVideo{"OnReadyToRewardVideo"};
    engine::Event<bool> OnCompleteRewardVideo{"OnCompleteRewardVideo"};
    engine::Event<> OnOpenedRewardVideo{"OnOpenedRewardVideo"};
    engine::Event<> OnClosedRewardVideo{"OnClosedRewardVideo"};
    engine::Event<bool, int16_t> OnCompleteNaverReward{"OnCompleteNaverReward"};

private:
    void OnMain(std::function<void()> action);
    void LoadFailed(int code, const std::string& message);

    std::unique_ptr<engine::IAdNetworkVideo> video_;
    uint16_t attempt_ = 0;
    bool loading_ = false;
    engine::SubscriptionSet subscriptions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace game
