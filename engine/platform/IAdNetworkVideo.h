#pragma once
// One video placement of the second ad network: the plain rewarded video, or a keyed placement
// (video mix). Dropping the object stops its reports.

#include <cstdint>
#include <string>

#include "engine/event/Event.h"

namespace engine {

class IAdNetworkVideo {
public:
    virtual ~IAdNetworkVideo() = default;

    virtual const std::string& placementId() const = 0;
    virtual void Load() = 0;
    virtual bool IsReady() const = 0;
    virtual void Show() = 0;

    // Reports, on the main thread on a later frame.
    Event<> onLoaded{"videoLoaded"};
    Event<int, std::string> onLoadFailed{"videoLoadFailed"};
    Event<> onOpened{"videoOpened"};
    Event<> onOpenFailed{"videoOpenFailed"};
    Event<int> onClosed{"videoClosed"};                     // campaign type
    Event<bool, int> onPlayCompleted{"videoPlayCompleted"}; // completed, network number
    Event<> onClicked{"videoClicked"};
    // The point reward of a plain video watched by a player with a linked account.
    Event<bool, int16_t> onPointRewardResult{"videoPointReward"};
};

} // namespace engine
