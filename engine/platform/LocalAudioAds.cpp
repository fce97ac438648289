/*
 * Imitates audio ads with timers. Once initialization has finished a placement can be created;
 * PlayAd then shows its icon and queues an impression and an end, and End hides the icon and
 * reports the close. The settings decide whether the start and each play succeed. Every play that
 * starts takes a fresh number, by which its timers tell whether it is still the one running.
 */
#include "engine/platform/LocalAudioAds.h"

namespace engine {

LocalAudioAds::LocalAudioAds(AdsSettings settings, std::shared_ptr<IPlatformPresenter> presenter)
    : settings_(settings), presenter_(std::move(presenter)) {}

void LocalAudioAds::Initialize(const std::string&) {
    if (initializing_ || initialized_) {
        return;
    }
    initializing_ = true;
    switch (settings_.load) {
    case AdsSettings::Load::Never:
        // initializing_ stays true, so no event comes and further calls return at the check above.
        return;
    case AdsSettings::Load::Fail:
        queue_.Later([this] {
            // Cleared so that Initialize can be tried again after the failure.
            initializing_ = false;
            onInitializationFailed.Raise(1, "The test audio network is set to fail");
        });
        return;
    case AdsSettings::Load::Fill:
    // Having no ad does not stop the start; it shows up in PlayAd as a NoFill failure.
    case AdsSettings::Load::NoFill:
        queue_.Later([this] {
            initializing_ = false;
            initialized_ = true;
            onInitializationFinished.Raise();
        });
        return;
    }
}

void LocalAudioAds::CreateAudioIconAd(const std::string& placementId,
                                      const AudioIconLayout& layout) {
    // A call before initialization has finished is dropped, and a later PlayAd for that id reports
    // NotInitialized.
    if (!initialized_) {
        return;
    }
    placements_[placementId] = Placement{layout};
}

bool LocalAudioAds::PlacementExists(const std::string& placementId) const {
    return placements_.contains(placementId);
}

bool LocalAudioAds::IsAnyAdPlaying() const {
    for (const auto& [id, p] : placements_) {
        if (p.playing) {
            return true;
        }
    }
    return false;
}

void LocalAudioAds::PlayAd(const std::string& placementId) {
    auto it = placements_.find(placementId);
    if (it == placements_.end()) {
        queue_.Later([this, placementId] {
            onShowFailed.Raise(placementId, "NotInitialized", "No such placement");
        });
        return;
    }
    // A second call during a play changes nothing and raises no event.
    if (it->second.playing) {
        return;
    }
    if (settings_.load != AdsSettings::Load::Fill) {
        const char* reason = settings_.load == AdsSettings::Load::NoFill ? "NoFill" : "Error";
        queue_.Later([this, placementId, reason] {
            onShowFailed.Raise(placementId, reason, "No audio ad to play");
        });
        return;
    }
    Placement& p = it->second;
    p.playing = true;
    // If play 4 is removed and play 5 starts before the timers of 4 run out, those find 5 here and
    // do nothing, so they cannot cut play 5 short.
    p.play = nextPlay_++;
    uint64_t play = p.play;
    if (presenter_) {
        const auto& l = p.layout;
        presenter_->ShowAudioIcon(
            AudioIcon{placementId, static_cast<int>(l.position), l.offsetX, l.offsetY, l.size});
    }
    queue_.After(1, [this, placementId, play] {
        auto found = placements_.find(placementId);
        if (found == placements_.end() || found->second.play != play || !found->second.playing) {
            return;
        }
        onImpression.Raise(AudioImpression{placementId, "AudioIconAd",
                                           "audio-" + std::to_string(play), settings_.revenue});
    });
    queue_.After(kAdSeconds, [this, placementId, play] {
        auto found = placements_.find(placementId);
        if (found != placements_.end() && found->second.play == play && found->second.playing) {
            End(placementId, "Completed");
        }
    });
}

void LocalAudioAds::RemoveAd(const std::string& placementId) {
    auto it = placements_.find(placementId);
    if (it != placements_.end() && it->second.playing) {
        End(placementId, "Removed");
    }
}

void LocalAudioAds::End(const std::string& placementId, const std::string& reason) {
    // With the flag cleared, timers still pending for this play do nothing. Callers check first
    // that the placement exists, since the index operator would add a missing one.
    placements_[placementId].playing = false;
    if (presenter_) {
        presenter_->HideAudioIcon(placementId);
    }
    queue_.Later([this, placementId, reason] { onClose.Raise(placementId, reason); });
}

void LocalAudioAds::OnApplicationPause(bool paused) {
    for (const auto& [id, p] : placements_) {
        if (p.playing) {
            // The report runs later, so it carries its own copy of the id instead of a reference
            // into the map.
            std::string placement = id;
            queue_.Later([this, placement, paused] {
                (paused ? onPause : onResume).Raise(placement, paused ? "AppPaused" : "AppResumed");
            });
        }
    }
}

} // namespace engine
