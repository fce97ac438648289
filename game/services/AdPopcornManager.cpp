#include "game/services/AdPopcornManager.h"

#include "engine/core/Log.h"
#include "game/data/PlatformServices.h"
#include "game/services/SDKInitializer.h"
#include "game/services/ServiceConfig.h"

namespace game {

namespace {
constexpr const char* kLog = "AdPopcornManager";
} // namespace

AdPopcornManager::~AdPopcornManager() = default;

void AdPopcornManager::InitializeAdPopcorn() {
    if (started_) {
        return;
    }
    started_ = true;
    auto& platform = PlatformServices::Instance();
    network_ = &platform.adNetwork();
    const auto config = ServiceConfig::FromAssets();
    network_->SetUserId(platform.device().UniqueDeviceId());
    subscriptions_.Add(
        network_->onInitialized.Subscribe([this, placement = config.adNetworkRewardPlacementId] {
            engine::Log::Info(kLog, "ad network started");
            video_ = network_->CreateRewardVideo(placement);
            Watch(*video_, true);
            video_->Load();
            RefreshPointStatus();
        }));
    network_->Initialize(config.adNetworkAppKey);
}

void AdPopcornManager::Watch(engine::IAdNetworkVideo& video, bool reportReadiness) {
    auto* v = &video;
    if (reportReadiness) {
        subscriptions_ += v->onLoaded.Subscribe([this] { Loaded(true); });
        subscriptions_ += v->onLoadFailed.Subscribe([this](int code, std::string message) {
            engine::Log::Warn(kLog, "rewarded video did not load ({}): {}", code, message);
            Loaded(false);
        });
    }
    subscriptions_ += v->onPlayCompleted.Subscribe([this](bool completed, int) {
        engine::Log::Info(kLog, "rewarded video ended (watched to the end: {})", completed);
        if (completed) {
            Call(OnRewarded);
        }
    });
    subscriptions_ += v->onOpened.Subscribe([this] { Call(OnDisplayed); });
    subscriptions_ += v->onClosed.Subscribe([this, v](int) {
        Call(OnClose);
        v->Load();
    });
    subscriptions_ += v->onOpenFailed.Subscribe([this, v] {
        Call(OnFail);
        v->Load();
    });
}

bool AdPopcornManager::IsReady() const {
    return video_ && video_->IsReady();
}

void AdPopcornManager::Show() {
    Show(std::string());
}

void AdPopcornManager::Show(const std::string& placementKey) {
    if (auto it = placements_.find(placementKey);
        it != placements_.end() && it->second && it->second->IsReady()) {
        it->second->Show();
        return;
    }
    if (!IsReady()) {
        engine::Log::Info(kLog, "no rewarded video loaded");
        Call(OnFail);
        if (video_) {
            video_->Load();
        }
        return;
    }
    video_->Show();
}

void AdPopcornManager::Loaded(bool ready) {
    ready_ = ready;
    SDKInitializer::PopcornInit().Raise(ready);
}

void AdPopcornManager::RefreshPointStatus() {
    std::weak_ptr<bool> alive = alive_;
    network_->GetPointRewardUserSetting([this, alive](engine::PointRewardStatus status) {
        if (alive.lock()) {
            pointStatus_ = std::move(status);
        }
    });
}

void AdPopcornManager::RequestPreload(const std::string& placementKey) {
    if (!SDKInitializer::IsPayTarget() || !ready_ || placementKey.empty() || network_ == nullptr) {
        return;
    }
    auto& video = placements_[placementKey];
    if (video && !video->IsReady()) {
        return;
    }
    if (!video) {
        video = network_->CreateVideoMix(placementKey);
        Watch(*video, false);
    }
    video->Load();
}

bool AdPopcornManager::IsPlacementReady(const std::string& placementKey) const {
    auto it = placements_.find(placementKey);
    return it != placements_.end() && it->second && it->second->IsReady();
}

bool AdPopcornManager::USE_Encourage() const {
    return ready_ && !pointStatus_.accountId.empty() &&
           pointStatus_.dayCount < pointStatus_.dayLimit;
}

} // namespace game
