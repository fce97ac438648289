#pragma once
// A video placement of the local second ad network: a load answers as set, a show is the
// full-window test ad. A plain video watched to the end by a player with a linked point account
// also reports a point reward, while today's limit allows.

#include <memory>
#include <string>

#include "engine/platform/IAdNetworkVideo.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/ServiceQueue.h"

namespace engine {

class LocalAdNetworkVideo : public IAdNetworkVideo {
public:
    LocalAdNetworkVideo(std::string placementId, bool keyed,
                        std::shared_ptr<LocalAdNetwork::Shared> shared);

    const std::string& placementId() const override { return placementId_; }
    void Load() override;
    bool IsReady() const override { return state_ == State::Ready; }
    void Show() override;

    static constexpr int kNetworkNumber = 7;

private:
    enum class State { Idle, Loading, Ready, Showing };
    void Finish(bool watchedToEnd);

    std::string placementId_;
    bool keyed_;
    std::shared_ptr<LocalAdNetwork::Shared> shared_;
    State state_ = State::Idle;
    ServiceQueue queue_{"LocalAdNetworkVideo"};
};

} // namespace engine
