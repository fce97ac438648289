#pragma once
// The energy shop: 100 energy for diamonds at today's price, the one free charge and five
// rewarded-ad charges a day (the rules are EnergyShop's). Opened from the HUD's energy counter
// and from an energy-priced limited good the player cannot afford.

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ViewController.h"

namespace game {

class CommandRewardAD;

class UIEnergyShop : public ViewController {
public:
    engine::Ref<engine::Text> txtProgress, txtDia, txtAdQty, adCount, txtRemainTime;
    engine::Ref<engine::Image> imgFill;
    engine::Ref<engine::Button> diaBtn, freeBtn;
    engine::Ref<engine::GameObject> freeObject, adObject;
    // The placement of the second ad network's video.
    std::string placementKey;

    // 0: the diamond purchase; 1: the free or ad charge.
    void OnClick(int idx);
    void UpdateDiaBtn();
    void UpdateFreeTxt();
    void UpdateProgress(int64_t value);

    static UIEnergyShop* Build(engine::Transform* parent);

    // The offers that follow a close with almost no energy left.
    static void TryOpenPackages();
    static void TryOpenEnergyPack();

protected:
    void OnWillOpen() override;
    void OnClose() override;
    void FixedUpdate() override;

private:
    void Refresh();
    // Opens the view at once and runs `then` once when it closes.
    static bool OpenThen(ViewController* view, std::function<void()> then);

    std::shared_ptr<CommandRewardAD> command_;
    engine::SubscriptionSet subscriptions_;
};

} // namespace game
