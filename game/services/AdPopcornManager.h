#pragma once
// The second ad network (the paying regions): starts it, reports its rewarded video's readiness
// to the service start-up (PopcornInit), preloads keyed placements, tells whether its partner
// point-reward offer is open, and is the rewarded-video source of the paying regions.

#include <map>
#include <memory>
#include <string>

#include "engine/event/Event.h"
#include "engine/platform/IAdNetwork.h"
#include "game/shop/IRewardAd.h"

namespace game {

class AdPopcornManager : public IRewardAd {
public:
    AdPopcornManager() = default;
    ~AdPopcornManager() override;
    AdPopcornManager(const AdPopcornManager&) = delete;
    AdPopcornManager& operator=(const AdPopcornManager&) = delete;

    // Starting: once; readiness reports follow through SDKInitializer::PopcornInit.
    void InitializeAdPopcorn();

    // Keyed placements: ignored outside the paying regions, before the network is ready, for an
    // empty key, and while another preload of the key runs.
    void RequestPreload(const std::string& placementKey);
    bool IsPlacementReady(const std::string& placementKey) const;

    // The partner point-reward offer: network ready, account linked, today's limit not reached.
    bool USE_Encourage() const;

    // Showing the rewarded video: a preloaded keyed placement when there is one, else the plain
    // video; a video that is not loaded reports a failure.
    bool IsReady() const override;
    void Show() override;
    void Show(const std::string& placementKey) override;

private:
    void Loaded(bool ready);
    void Watch(engine::IAdNetworkVideo& video, bool reportReadiness);
    void RefreshPointStatus();

    engine::IAdNetwork* network_ = nullptr;
    std::unique_ptr<engine::IAdNetworkVideo> video_;
    std::map<std::string, std::unique_ptr<engine::IAdNetworkVideo>> placements_;
    engine::PointRewardStatus pointStatus_;
    bool started_ = false;
    bool ready_ = false;
    engine::SubscriptionSet subscriptions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace game
