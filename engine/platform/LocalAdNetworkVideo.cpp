/*
 * Takes one placement from Idle through Loading and Ready to Showing, as the shared settings
 * direct. Load queues its outcome after the set delay, Show hands a ready video to the presenter,
 * and Finish reports the result and returns to Idle, so each show needs a new Load.
 */
#include "engine/platform/LocalAdNetworkVideo.h"

#include "engine/platform/AdTypes.h"

namespace engine {

LocalAdNetworkVideo::LocalAdNetworkVideo(std::string placementId, bool keyed,
                                         std::shared_ptr<LocalAdNetwork::Shared> shared)
    : placementId_(std::move(placementId)), keyed_(keyed), shared_(std::move(shared)) {}

void LocalAdNetworkVideo::Load() {
    if (state_ == State::Loading || state_ == State::Showing) {
        return;
    }
    state_ = State::Loading;
    const AdsSettings& s = shared_->settings;
    // The queue takes seconds: 1500 ms becomes 1.5.
    double delay = s.loadDelayMs / 1000.0;
    switch (s.load) {
    case AdsSettings::Load::Never:
        // The state stays Loading, so no event comes and later Load calls return at the check
        // above.
        return;
    case AdsSettings::Load::Fill:
        queue_.After(delay, [this] {
            state_ = State::Ready;
            onLoaded.Raise();
        });
        return;
    case AdsSettings::Load::NoFill:
        queue_.After(delay, [this] {
            state_ = State::Idle;
            onLoadFailed.Raise(AdErrorCodes::kNoFill, "No fill");
        });
        return;
    case AdsSettings::Load::Fail:
        queue_.After(delay, [this] {
            state_ = State::Idle;
            onLoadFailed.Raise(AdErrorCodes::kInternal, "The test network is set to fail");
        });
        return;
    }
}

void LocalAdNetworkVideo::Show() {
    if (state_ != State::Ready || shared_->settings.show == AdsSettings::Show::Fail) {
        // A failed show uses up a ready video; one still loading keeps its state, and its load
        // goes on.
        if (state_ == State::Ready) {
            state_ = State::Idle;
        }
        queue_.Later([this] { onOpenFailed.Raise(); });
        return;
    }
    state_ = State::Showing;
    bool rewarded = shared_->settings.show == AdsSettings::Show::Reward;
    // The presenter may answer after this object is gone, so done tests this token before it
    // touches any member.
    std::weak_ptr<bool> alive = queue_.alive();
    queue_.Later([this, alive, rewarded] {
        onOpened.Raise();
        auto done = [this, alive, rewarded](bool watchedToEnd) {
            if (!alive.expired()) {
                Finish(rewarded && watchedToEnd);
            }
        };
        if (shared_->presenter) {
            shared_->presenter->ShowTestAd(
                TestAd{keyed_ ? "video mix" : "reward video", placementId_, 5, rewarded}, done);
        } else {
            queue_.Later([done] { done(true); });
        }
    });
}

void LocalAdNetworkVideo::Finish(bool completed) {
    // Idle is set first, so a handler of the events below can call Load at once.
    state_ = State::Idle;
    onPlayCompleted.Raise(completed, kNetworkNumber);
    const AdsSettings& s = shared_->settings;
    if (!keyed_ && completed && !s.pointAccount.empty()) {
        // With a limit of 3 and a count of 2 the video pays and the count becomes 3; the next one
        // reports false and 0 points.
        bool paid = shared_->dayCount < s.pointLimit;
        if (paid) {
            shared_->dayCount = static_cast<int16_t>(shared_->dayCount + 1);
        }
        onPointRewardResult.Raise(paid, static_cast<int16_t>(paid ? s.pointReward : 0));
    }
    onClosed.Raise(0);
}

} // namespace engine
