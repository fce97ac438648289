#pragma once
// The one-time starter pack "qz_pack_starter" with its 48-hour buy window, sold through a
// product cell; the popup counts the window down and closes when it runs out. The window opens
// the first time the pack is looked at and again after an energy-shop ad when it had run out.
// The HUD's starter-pack button opens it and shows the countdown.

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/Text.h"
#include "game/ui/ViewController.h"

namespace game {

class UIProductItem;

class UIStarterPack : public ViewController {
public:
    static constexpr const char* prefix = "starter_pack_";
    static constexpr const char* kFinishKey = "starter_pack_finish";
    static constexpr const char* kSku = "qz_pack_starter";
    static constexpr int kWindowHours = 48;

    engine::Ref<engine::Text> txtTime;
    engine::Ref<UIProductItem> _pdItem;

    static bool Purchased();
    // Opens the window when none was opened.
    static void InitPurchaseStatus();
    // Opens the window anew from now.
    static void AddBuyableTime();
    static engine::TimeSpan RemainTime();
    // The countdown as the popup and the HUD show it: "hh:mm:ss" with the whole hours.
    static std::string RemainText();

    static UIStarterPack* Build(engine::Transform* parent);

protected:
    void Init() override;
    void OnWillOpen() override;
    void FixedUpdate() override;

private:
    engine::SubscriptionSet clicks_;
};

} // namespace game
