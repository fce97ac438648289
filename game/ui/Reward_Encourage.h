#pragma once
// The reward choice: before a rewarded ad, a player whose partner point service is signed in
// may take the partner's point reward instead of the normal one. A caller hands in its two
// paths, `success` for the point reward and `fail` for the normal ad, and opens the popup at
// once; each button runs its path and closes the popup, a close by other means runs neither.
// The outside services answer whether the choice is offered now and which partner's logo it
// shows (IPartnerRewards, attached by the run's wiring).

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Image.h"
#include "game/data/GameRun.h"
#include "game/ui/ViewController.h"

namespace game {

// What the reward choice and its callers ask of the outside services.
class IPartnerRewards {
public:
    virtual ~IPartnerRewards() = default;
    // Whether rewarded-ad buttons offer the point-reward choice before the ad.
    virtual bool UseEncourage() const = 0;
    // The device's ad country code ("KR", "JP", ...).
    virtual std::string AdCountryCode() const = 0;
    // Whether the offer wall may be shown now.
    virtual bool OfferWallCanShow() const = 0;
    // Whether the offer wall may still open by itself today, and the mark that it did.
    virtual bool OfferWallDueToday() const = 0;
    virtual void SetOfferWallShownToday() = 0;
    // Opens the partner's point box.
    virtual void OpenPointBox() = 0;

    static IPartnerRewards* Current() { return GameRun::Attached<IPartnerRewards>(); }
    [[nodiscard]] static engine::Subscription Set(IPartnerRewards* answer) {
        return GameRun::Attach(answer);
    }
};

class Reward_Encourage : public ViewController {
public:
    // Scene references.
    engine::Ref<engine::Image> logoImage;
    engine::Color npaySprite = engine::Color::FromRgba8(90, 200, 120);
    engine::Color paypaySprite = engine::Color::FromRgba8(230, 70, 80);

    // Keeps the caller's three actions and returns the popup, which the caller opens at once.
    Reward_Encourage& RewardChoice(std::function<void()> success, std::function<void()> fail,
                                   std::function<void()> close = {});
    void OnClickNormalReward();
    void OnClickNaverReward();

    // Whether a rewarded-ad button offers the choice now.
    static bool UseEncourage();
    // The plain way in for any screen: opens the registry's popup with the two paths, and what
    // runs when the player closes it without choosing. False, with nothing run, when the popup
    // is not there.
    static bool Open(std::function<void()> success, std::function<void()> fail,
                     std::function<void()> close = {});

    // Builds the popup, hidden, under the registry's root.
    static Reward_Encourage* Build(engine::Transform* parent);

protected:
    void OnWillOpen() override;
    void OnClose() override;

private:
    std::function<void()> success_;
    std::function<void()> fail_;
    std::function<void()> close_;
    bool chosen_ = false;
    engine::SubscriptionSet clicks_;
};

} // namespace game
