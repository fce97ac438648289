#pragma once
// The daily roulette's screen: the wheel with its eight slots, the free, ad and diamond buttons
// of the day's state (the diamond button with its price), the time left to the next day and the
// close button. A spin turns the wheel four times and onto the drawn slot in 4 s; the slot is
// paid when it stops, and the screen cannot close meanwhile. Its model is DailyRoulette. The
// side button's badge shows while today's free spin waits.

#include <array>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/events/DailyRoulette.h"
#include "game/ui/ViewController.h"

namespace game {

class UIViews;

class UIRoulette : public ViewController {
public:
    static constexpr const char* kName = "roulette";
    static constexpr float kSpinSeconds = 4;
    static constexpr float kFullTurns = 1440;

    static UIRoulette* Build(UIViews& views);
    // The side button: shown on the street from level 3, its badge while the free spin waits.
    void BindButton(engine::GameObject* button);
    void UpdateButton();

    void OnClickFreeRoulette();
    void OnClickAdRoulette();
    void OnClickDiaRoulette();
    bool IsSpinning() const { return spinning_; }
    // The wheel's angle when it stops on a slot.
    static float TargetAngle(int32_t slot) {
        return RouletteController::GetRotationForReward(slot) + kFullTurns;
    }

    engine::Ref<engine::GameObject> _roulette, btnFree, btnAd, btnDia, btnClose;
    engine::Ref<engine::Text> _timer, _diaQtyText;

protected:
    void OnWillOpen() override;
    void OnClose() override;
    void Update() override;

private:
    void UpdateRouletteInteraction();
    void InitCell();
    void SpinAndStop(const RouletteRewardInfo& reward);
    void TimeFormat();

    struct CellView {
        engine::Ref<engine::Image> icon;
        engine::Ref<engine::Text> qty;
    };
    std::array<CellView, RouletteData::kSlots> cells_;
    engine::Ref<engine::GameObject> button_, badge_;
    engine::SubscriptionSet subs_;
    ERouletteRewardConsumeType shownWheel_ = ERouletteRewardConsumeType::Free;
    bool spinning_ = false;
    double timerLeft_ = 0;
};

} // namespace game
