#pragma once
// The audio-ad network of a desktop: a played ad shows its icon through the presenter, pays one
// impression and ends after kAdSeconds; it stays silent. Loads follow the ads settings.

#include <map>
#include <memory>

#include "engine/platform/IAudioAds.h"
#include "engine/platform/IPlatformPresenter.h"
#include "engine/platform/ServiceQueue.h"
#include "engine/platform/ServiceSettings.h"

namespace engine {

class LocalAudioAds : public IAudioAds {
public:
    LocalAudioAds(AdsSettings settings, std::shared_ptr<IPlatformPresenter> presenter);

    void Initialize(const std::string& appKey) override;
    bool IsInitialized() const override { return initialized_; }
    void CreateAudioIconAd(const std::string& placementId, const AudioIconLayout& layout) override;
    bool PlacementExists(const std::string& placementId) const override;
    void PlayAd(const std::string& placementId) override;
    void RemoveAd(const std::string& placementId) override;
    bool IsAnyAdPlaying() const override;
    void OnApplicationPause(bool paused) override;

    void SetSettings(AdsSettings settings) { settings_ = settings; }
    void SetPresenter(std::shared_ptr<IPlatformPresenter> presenter) {
        presenter_ = std::move(presenter);
    }

    static constexpr double kAdSeconds = 15;

private:
    struct Placement {
        AudioIconLayout layout;
        bool playing = false;
        uint64_t play = 0; // which play a later answer belongs to
    };
    void End(const std::string& placementId, const std::string& reason);

    AdsSettings settings_;
    std::shared_ptr<IPlatformPresenter> presenter_;
    bool initializing_ = false;
    bool initialized_ = false;
    std::map<std::string, Placement> placements_;
    uint64_t nextPlay_ = 1;
    ServiceQueue queue_{"LocalAudioAds"};
};

} // namespace engine
