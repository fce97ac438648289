#pragma once
// The one-time gift of 150 diamonds, offered when the player first runs short of diamonds and
// by the HUD's free-diamond button. The button or any close takes it, once per player.

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "game/ui/ViewController.h"

namespace game {

class UIFreeDiaGift : public ViewController {
public:
    static constexpr int64_t FREE_DIA_QTY = 150;
    static constexpr const char* LogPrefix = "free_dia_gift";

    static bool ReceivedFreeDia();
    void OnClickReward();

    static UIFreeDiaGift* Build(engine::Transform* parent);

protected:
    void OnClose() override;

private:
    // Grants the gift unless it was taken.
    void Take();

    engine::SubscriptionSet clicks_;
};

} // namespace game
