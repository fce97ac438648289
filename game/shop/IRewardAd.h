#pragma once
// One rewarded-video source as the rewarded-ad command drives it: show (on a keyed placement
// where the network has them) and the four reports, which the command sets before showing.

#include <functional>
#include <string>

namespace game {

class IRewardAd {
public:
    virtual ~IRewardAd() = default;

    // Reports: the video closed, paid out, failed to show, or started.
    std::function<void()> OnClose;
    std::function<void()> OnRewarded;
    std::function<void()> OnFail;
    std::function<void()> OnDisplayed;

    // Showing
    virtual bool IsReady() const = 0;
    virtual void Show() = 0;
    virtual void Show(const std::string& placementKey) = 0;
    // Asks for a keyed placement's video to be ready before its button is pressed; networks
    // without keyed placements ignore it.
    virtual void RequestPreload(const std::string& placementKey) { (void)placementKey; }

protected:
    static void Call(const std::function<void()>& report) {
        if (report) {
            report();
        }
    }
};

} // namespace game
