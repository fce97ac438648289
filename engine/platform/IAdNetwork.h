#pragma once
// The second rewarded-video ad network (the paying regions): start, the player's id, its video
// placements, and its point-reward feature (a linked point-service account with a daily count
// and limit, and the feature's own page).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/event/Event.h"
#include "engine/platform/IAdNetworkVideo.h"

namespace engine {

// The point-reward status: the linked account (empty when none), today's count and limit.
struct PointRewardStatus {
    std::string accountId;
    int16_t dayLimit = 0;
    int16_t dayCount = 0;
};

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    // Starting: onInitialized follows later.
    virtual void Initialize(const std::string& appKey) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetUserId(const std::string& id) = 0;

    // A new placement object; the caller owns it.
    virtual std::unique_ptr<IAdNetworkVideo> CreateRewardVideo(const std::string& placementId) = 0;
    virtual std::unique_ptr<IAdNetworkVideo> CreateVideoMix(const std::string& placementId) = 0;

    // The point-reward status, answered later; only once a user id is set.
    virtual void GetPointRewardUserSetting(std::function<void(PointRewardStatus)> answer) = 0;
    // The feature's page; onPointRewardPageClosed follows when the player leaves it.
    virtual void OpenPointRewardPage(const std::string& version) = 0;

    Event<> onInitialized{"adNetworkInitialized"};
    Event<> onPointRewardPageClosed{"pointRewardPageClosed"};
};

} // namespace engine
