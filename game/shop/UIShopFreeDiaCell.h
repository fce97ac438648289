#pragma once
// The shop's free-diamond cell: a rewarded ad pays 10 diamonds, five times a day, with a
// minute's wait after each of the first four (the rules are ShopFreeDia's). The cell shows the
// count, a gauge, the message or the countdown to the daily reset, and the partner box in the
// regions with a pay-point partner.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class CommandRewardAD;

class UIShopFreeDiaCell : public engine::Component {
public:
    engine::Ref<engine::Text> txtRemainTime, txtCount, txtMsg, txtDiaQty;
    engine::Ref<engine::Button> btnState;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::GameObject> npayBox;
    // The placement of the second ad network's video.
    std::string placementKey;

    void UpdateUI();
    void CheckAdPopcorn();
    void OnClickBtn();
    void OpenRewardAd(bool skip);

    static UIShopFreeDiaCell* Build(engine::Transform* parent, engine::Vec2 size);

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    void Rewarded();

    std::shared_ptr<CommandRewardAD> command_;
    bool started_ = false;
    engine::SubscriptionSet subscriptions_;
};

} // namespace game
