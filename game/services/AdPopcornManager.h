#pragma once
// The second ad network, the one of the paying regions. It starts the network and tells it who
// the player is (through its start-up listener), is the rewarded-video source of those regions
// (the plain video, or a keyed placement played by its keyed-placement component), keeps the
// player's point-reward status (a linked account, today's count and limit) from which the ad
// buttons learn whether to offer the point-reward choice, and preloads keyed placements so a
// later show starts at once. Only one keyed show runs at a time; a second one asked for
// meanwhile fails at once, and each show's outcome goes to the caller that started it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/platform/IAdNetwork.h"
#include "engine/task/Task.h"
#include "game/shop/IRewardAd.h"

namespace game {

class AdPopcornListener;
class AdPopcornRewardVideoListener;
class AdPopcornVideoMix;

// The last point-reward status.
struct NaverInformation {
    std::string iD;
    int16_t todayPoint = 0;
    int16_t todayLimit = 0;
};

class AdPopcornManager : public IRewardAd {
public:
    static constexpr const char* CumulativeKey = "N_PAY_Cumulative";
    static constexpr const char* kPlainRecord = "Quillory_Android_Adpopcorn_RV";
    static constexpr const char* kKeyedRecord = "Quillory_Android_Adpopcorn_VideoMix";
    // The first keyed placement is preloaded this long after start-up.
    static constexpr int kInitialPreloadDelayMs = 2000;

    AdPopcornManager();
    ~AdPopcornManager() override;
    AdPopcornManager(const AdPopcornManager&) = delete;
    AdPopcornManager& operator=(const AdPopcornManager&) = delete;

    // The keyed placements by spot (0: the daily bonus track, preloaded first).
    const std::vector<std::string>& VideoKeys() const { return videoKeys_; }

    // Start-up: once, in the paying regions.
    void InitializeAdPopcorn();
    void FinishedInitialize();
    void RewardVideoIntegration();
    void LoginService(bool login);
    void LoginNaverResult(const std::string& naverId, int16_t dayCount, int16_t dayLimit);

    // Whether the ad buttons offer the point-reward choice before the ad.
    bool USE_Encourage() const;

    // The rewarded-video source.
    bool IsReady() const override;
    void Show() override;
    void Show(const std::string& placementId) override;

    // Preloading: ignored outside the paying regions, before the network is ready, for an
    // empty key, during a keyed show and while another preload runs.
    void RequestPreload(const std::string& placementId) override;
    void CancelPreloadIfNeeded();

    // What the pages read.
    AdPopcornListener* CallBackListener() const { return callBackListener_.get(); }
    AdPopcornRewardVideoListener* VideoListener() const { return videoListener_.get(); }
    AdPopcornVideoMix* VideoMix() const;
    bool ReadyToReward() const { return readyToReward_; }
    bool LoginToService() const { return loginToService_; }
    bool LoginToNaver() const { return loginToNaver_; }
    bool OverNaverCampaign() const { return overNaverCampaign_; }
    const game::NaverInformation& NaverInformation() const { return naverInformation_; }
    bool isShowInProgress() const { return isShowInProgress_; }
    bool isPreloading() const { return isPreloading_; }
    bool started() const { return started_; }

    engine::Event<std::string, int16_t, int16_t> OnGetNaverInformation{"OnGetNaverInformation"};

private:
    void CompleteRewardVideoCallback(bool showResult);
    void CompleteNaverRewardCallback(bool showResult, int16_t rewardValue);
    void CloseRewardVideoCallBack();
    void OnReadyToRewardVideo(bool ready);
    engine::Task<> ShowVideoMixAsync(std::string placementId);
    engine::Task<> PreloadInitialVideoMix();
    engine::Task<> PreloadVideoMixKey(std::string placementId);
    void StartTask(engine::Task<> task);

    engine::IAdNetwork* network_ = nullptr;
    std::vector<std::string> videoKeys_;
    std::string aosPlacementID_;
    std::unique_ptr<AdPopcornListener> callBackListener_;
    std::unique_ptr<AdPopcornRewardVideoListener> videoListener_;
    engine::Ref<engine::GameObject> holder_;
    engine::Ref<AdPopcornVideoMix> videoMix_;
    bool started_ = false;
    bool readyToReward_ = false;
    bool isShowInProgress_ = false;
    bool isPreloading_ = false;
    bool loginToService_ = false;
    bool loginToNaver_ = false;
    bool overNaverCampaign_ = false;
    game::NaverInformation naverInformation_;
    engine::SubscriptionSet subscriptions_;
    engine::Subscription report_;
};

} // namespace game
