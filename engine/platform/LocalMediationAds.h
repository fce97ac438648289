#pragma once
// The mediation network of a desktop: loads fill, fail or never answer as set in services.json,
// and a shown ad is the full-window test ad; watched to its end it rewards, closed early not.

#include <map>
#include <memory>

#include "engine/platform/IMediationAds.h"
#include "engine/platform/IPlatformPresenter.h"
#include "engine/platform/ServiceQueue.h"
#include "engine/platform/ServiceSettings.h"

namespace engine {

class LocalMediationAds : public IMediationAds {
public:
    LocalMediationAds(AdsSettings settings, std::shared_ptr<IPlatformPresenter> presenter,
                      std::string countryCode);

    // The local network needs no key, and keeps none.
    void SetSdkKey(const std::string&) override {}
    void SetUserId(const std::string& id) override { userId_ = id; }
    void SetVerboseLogging(bool verbose) override { verbose_ = verbose; }
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;

    void SetSettings(AdsSettings settings) { settings_ = settings; }
    void SetPresenter(std::shared_ptr<IPlatformPresenter> presenter) {
        presenter_ = std::move(presenter);
    }
    // Loads asked of the network, for checks that a load was (not) sent.
    int loadRequests() const { return loadRequests_; }
    const std::string& userId() const { return userId_; }

    static constexpr const char* kNetworkName = "Quillory Test Network";

private:
    enum class UnitState { Idle, Loading, Ready, Showing };
    AdInfo InfoOf(const std::string& adUnitId, const std::string& placement) const;

    AdsSettings settings_;
    std::shared_ptr<IPlatformPresenter> presenter_;
    std::string countryCode_;
    std::string userId_;
    bool verbose_ = false;
    bool initializing_ = false;
    bool initialized_ = false;
    int loadRequests_ = 0;
    std::map<std::string, UnitState> units_;
    Subscription focus_;
    ServiceQueue queue_{"LocalMediationAds"};
};

} // namespace engine
