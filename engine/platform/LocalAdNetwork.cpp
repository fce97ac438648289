/*
 * Starts the local ad network and makes its videos, which hold the same Shared block as the
 * network. Settings, presenter and user id set later therefore reach videos already created, and
 * points paid by a video show in the day count answered here. Answers and events go through the
 * queue.
 */
#include "engine/platform/LocalAdNetwork.h"

#include "engine/core/Log.h"
#include "engine/platform/LocalAdNetworkVideo.h"

namespace engine {

LocalAdNetwork::LocalAdNetwork(AdsSettings settings, std::shared_ptr<IPlatformPresenter> presenter)
    : shared_(std::make_shared<Shared>(Shared{settings, std::move(presenter)})) {}

void LocalAdNetwork::Initialize(const std::string&) {
    if (initializing_ || initialized_) {
        return;
    }
    initializing_ = true;
    // initialized_ turns true just before the event, so a handler already sees the network as
    // started.
    queue_.Later([this] {
        initializing_ = false;
        initialized_ = true;
        onInitialized.Raise();
    });
}

std::unique_ptr<IAdNetworkVideo> LocalAdNetwork::CreateRewardVideo(const std::string& placementId) {
    return std::make_unique<LocalAdNetworkVideo>(placementId, false, shared_);
}

std::unique_ptr<IAdNetworkVideo> LocalAdNetwork::CreateVideoMix(const std::string& placementId) {
    return std::make_unique<LocalAdNetworkVideo>(placementId, true, shared_);
}

void LocalAdNetwork::GetPointRewardUserSetting(std::function<void(PointRewardStatus)> answer) {
    // Without a user id the answer is never called, so a caller must not wait for it.
    if (shared_->userId.empty()) {
        Log::Warn("LocalAdNetwork", "the point-reward status needs a user id first");
        return;
    }
    queue_.Later([this, answer = std::move(answer)] {
        if (answer) {
            // Read when the job runs, so settings changed or points earned since the request are
            // included.
            const auto& s = shared_->settings;
            answer(PointRewardStatus{s.pointAccount, static_cast<int16_t>(s.pointLimit),
                                     shared_->dayCount});
        }
    });
}

void LocalAdNetwork::OpenPointRewardPage(const std::string& version) {
    if (shared_->userId.empty()) {
        return;
    }
    Log::Info("LocalAdNetwork", "point-reward page {} opened and closed", version);
    queue_.Later([this] { onPointRewardPageClosed.Raise(); });
}

} // namespace engine
