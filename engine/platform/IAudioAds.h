#pragma once
// The audio-ad network: an audio ad with an icon over the game, played on request, with its
// paid impressions.

#include <string>

#include "engine/event/Event.h"

namespace engine {

enum class AudioIconPosition {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Centered,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

struct AudioIconLayout {
    AudioIconPosition position = AudioIconPosition::TopLeft;
    int offsetX = 0;
    int offsetY = 0;
    int size = 70;
};

// A paid impression; placementType is the network's name of the ad kind ("AudioIconAd").
struct AudioImpression {
    std::string placementId;
    std::string placementType = "AudioIconAd";
    std::string transactionId;
    double payableAmount = 0;
    std::string currency = "USD";
};

class IAudioAds {
public:
    virtual ~IAudioAds() = default;

    // Starting: onInitializationFinished or onInitializationFailed follows later.
    virtual void Initialize(const std::string& appKey) = 0;
    virtual bool IsInitialized() const = 0;

    // Placements: create an icon ad, then play and remove it.
    virtual void CreateAudioIconAd(const std::string& placementId,
                                   const AudioIconLayout& layout) = 0;
    virtual bool PlacementExists(const std::string& placementId) const = 0;
    virtual void PlayAd(const std::string& placementId) = 0;
    virtual void RemoveAd(const std::string& placementId) = 0;
    virtual bool IsAnyAdPlaying() const = 0;
    // The application's pause, forwarded by the game.
    virtual void OnApplicationPause(bool paused) = 0;

    Event<> onInitializationFinished{"audioInitialized"};
    Event<int, std::string> onInitializationFailed{"audioInitializationFailed"};
    Event<AudioImpression> onImpression{"audioImpression"};
    // placement, reason, description
    Event<std::string, std::string, std::string> onShowFailed{"audioShowFailed"};
    // placement, reason
    Event<std::string, std::string> onClose{"audioClose"};
    Event<std::string, std::string> onPause{"audioPause"};
    Event<std::string, std::string> onResume{"audioResume"};
};

} // namespace engine
