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

protected:
    static void Call(const std::function<void()>& report) {
        if (report) {
            report();
        }
    }
};

} // namespace game
