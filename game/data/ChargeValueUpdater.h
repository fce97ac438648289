#pragma once
// A saved counter that recharges over time without a view of its own (a generator's battery).
// Empty, it refills completely after fullChargeMin minutes of counted time; partly charged, it
// gains one unit per full minute of the running game. Its start stamp and the seconds counted
// towards the refill live in the save record's charge section under the id + "_start" and
// id + "_accumulated", so progress carries across restarts.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

namespace game {

class ChargeValueUpdater {
public:
    ChargeValueUpdater() = default;
    ~ChargeValueUpdater();
    ChargeValueUpdater(const ChargeValueUpdater&) = delete;
    ChargeValueUpdater& operator=(const ChargeValueUpdater&) = delete;

    // What the counter reads and how recharged units are added.
    std::function<int()> GetCurrencyValue;
    std::function<void(int)> ChargeValue;
    int Capacity = 0;

    // Results of the last update.
    std::string RemainTimeStr;
    int64_t RemainingSeconds = 0;
    bool IsFull = false;
    int64_t TotalChargeTimeSeconds = 0;

    // Writes one value of the save record's charge section (a counter's start stamp, its
    // counted seconds); the energy counter and the batteries keep theirs through here.
    static void StoreCharged(const std::string& key, int64_t value);

    // Loads the start stamp and the counted seconds of the id.
    void SetId(std::string id);
    // Seconds per unit and minutes of a whole refill; 0 or less is logged and taken as 1.
    void SetChargeSec(int sec);
    void SetFullChargeMin(int min);
    void SetChargeDate(engine::DateTime date);
    void SaveAccumulatedSeconds();
    void UpdateCharge();
    void Charge(int value);
    engine::TimeSpan GetElapsedTimeFromStart() const;

    // Calls UpdateCharge now and then after every real second, for as long as the host lives
    // (and this counter does).
    void StartUpdate(engine::Component& host);

    const std::string& id() const { return id_; }
    engine::DateTime chargeStartDate() const { return startDate_; }
    int64_t accumulatedSeconds() const { return accumulated_; }

private:
    engine::Task<> UpdateLoop();
    void Store(const std::string& suffix, int64_t value);

    std::string id_;
    int chargeSec_ = 1;
    int fullChargeMin_ = 1;
    engine::DateTime startDate_;
    int64_t accumulated_ = 0;
    engine::DateTime playStamp_;
    engine::CancellationTokenSource alive_;
};

} // namespace game
