#pragma once
// The energy recharge counter: one unit every chargeSec seconds of the game clock up to
// Capacity, with the time to the next unit as "m:ss". The start of the unit being charged is
// kept in the save record's charge section under the id, so the time spent away is granted at
// the first update after start-up, up to the cap. Energy above the cap (from rewards) is kept
// and the counter idles while it lasts. A device clock turned back past the start of the unit
// starts that unit again from the current time.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/task/Task.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Text.h"

namespace game {

class UIChargeValueUpdater : public engine::Component {
public:
    std::function<int()> GetCurrencyValue;
    std::function<void(int)> ChargeValue;
    int Capacity = 100;
    std::string RemainTimeStr;
    bool IsFull = false;
    // Optional: a text that shows the countdown and hides while full.
    engine::Ref<engine::Text> countdownText;

    void SetId(std::string id);
    void SetChargeSec(int sec);
    void SetChargeDate(engine::DateTime date);
    void UpdateCharge();
    void Charge(int value);

    const std::string& id() const { return id_; }
    int chargeSec() const { return chargeSec_; }
    engine::DateTime chargeStartDate() const { return startDate_; }
    // Seconds to the next unit at the last update (0 while full).
    int64_t remainingSeconds() const { return remainingSeconds_; }

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Task<> UpdateLoop();
    void Store(int64_t ticks);

    std::string id_;
    int chargeSec_ = 120;
    engine::DateTime startDate_;
    int64_t remainingSeconds_ = 0;
    std::mutex pauseLock_;
};

} // namespace game
