#pragma once
// The second ad network of a desktop. Its videos behave as the ads settings say; the point
// account comes from the settings too ("pointAccount", "pointLimit", "pointReward"), and
// today's count lives for the run.

#include <memory>

#include "engine/platform/IAdNetwork.h"
#include "engine/platform/IPlatformPresenter.h"
#include "engine/platform/ServiceQueue.h"
#include "engine/platform/ServiceSettings.h"

namespace engine {

class LocalAdNetwork : public IAdNetwork {
public:
    // What the network and its placement objects share.
    struct Shared {
        AdsSettings settings;
        std::shared_ptr<IPlatformPresenter> presenter;
        int16_t dayCount = 0;
        std::string userId;
    };

    LocalAdNetwork(AdsSettings settings, std::shared_ptr<IPlatformPresenter> presenter);

    void Initialize(const std::string& appKey) override;
    bool IsInitialized() const override { return initialized_; }
    void SetUserId(const std::string& id) override { shared_->userId = id; }
    std::unique_ptr<IAdNetworkVideo> CreateRewardVideo(const std::string& placementId) override;
    std::unique_ptr<IAdNetworkVideo> CreateVideoMix(const std::string& placementId) override;
    void GetPointRewardUserSetting(std::function<void(PointRewardStatus)> answer) override;
    void OpenPointRewardPage(const std::string& version) override;

    void SetSettings(AdsSettings settings) { shared_->settings = settings; }
    void SetPresenter(std::shared_ptr<IPlatformPresenter> presenter) {
        shared_->presenter = std::move(presenter);
    }
    const std::string& userId() const { return shared_->userId; }

private:
    std::shared_ptr<Shared> shared_;
    bool initializing_ = false;
    bool initialized_ = false;
    ServiceQueue queue_{"LocalAdNetwork"};
};

} // namespace engine
