#pragma once
// The offer wall's screen. Its one button opens the partner's account-linking page (and writes
// the application record), then waits a minute and looks for the partner's "rewarded" mark up
// to six times, half a minute apart; once the mark is there the button takes the one-time
// reward of 150 energy, which is saved with the flag that ends the offer for good. The wait and
// the checks go on while the screen is hidden.

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ViewController.h"

namespace game {

class UIFreeCash : public ViewController {
public:
    static constexpr int REWARD_ENERGY_AMOUNT = 150;
    static constexpr double COOLDOWN_DURATION = 60;
    static constexpr double RETRY_INTERVAL = 30;
    static constexpr int MAX_RETRY_COUNT = 6;

    engine::Ref<engine::Image> imgButton;
    engine::Ref<engine::Text> txtButton;

    // Whether the offer may be opened: the country listed and no reward taken yet.
    static bool CanShowFreeCash();

    static UIFreeCash* Build(engine::Transform* parent);

    // The button: nothing while waiting; the reward once it can be taken; else the link.
    void OnClickAction();
    bool canReceiveReward() const { return canReceiveReward_; }
    bool isCooldown() const { return isCooldown_; }

protected:
    void OnWillOpen() override;

private:
    void Redraw();
    void OpenLink();
    void ReceiveReward();
    engine::Task<> Cooldown();
    engine::Task<> CheckReward();

    bool isLinked_ = false;
    bool hadReward_ = false;
    bool canReceiveReward_ = false;
    bool isCooldown_ = false;
    bool isChecking_ = false;
    engine::SubscriptionSet clicks_;
};

} // namespace game
