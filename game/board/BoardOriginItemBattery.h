#pragma once
// A generator's battery: the charges each productive tap spends, refilled over time, also while
// the game is closed. Its state lives in the save record's charge section under the generator
// id ("{id}/count", "/last_update", "/charge_date", "/is_overcharged", and the recharge
// counter's own "{id}_start" and "{id}_accumulated"). When it is built it catches up on the
// time spent away: an empty battery refills only in whole full-refill periods, a partly charged
// one gains a charge per charge interval. While the game runs its recharge counter refills it.
// Bought and granted charges fill it; the free charge and the battery tool over-charge it past
// its size, and then it does not recharge until spending brings it back to its size. The very
// first battery a player gets starts with extra charges, held the same way. A self-destroying
// generator's battery never refills.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/event/Event.h"
#include "engine/time/TimeSpan.h"
#include "game/data/ChargeValueUpdater.h"

namespace engine {
class Component;
}

namespace game {

struct BoardItemProperty;

class BoardOriginItemBattery {
public:
    // The size of a battery whose row gives none, and what the very first battery ever starts
    // with.
    static constexpr int kDefaultFullCount = 90;
    static constexpr int kFirstBoxCount = 180;
    static constexpr const char* kFirstBoxFlag = "first_box";
    static constexpr const char* kCountSuffix = "/count";
    static constexpr const char* kLastUpdateSuffix = "/last_update";
    static constexpr const char* kChargeDateSuffix = "/charge_date";
    static constexpr const char* kOverChargedSuffix = "/is_overcharged";

    // Loads the battery of generator `id` for the row, catching up on the time away.
    BoardOriginItemBattery(const BoardItemProperty& row, std::string id, int32_t group,
                           int32_t value);
    BoardOriginItemBattery(const BoardOriginItemBattery&) = delete;
    BoardOriginItemBattery& operator=(const BoardOriginItemBattery&) = delete;

    int Count() const { return count_; }
    int FullCount() const { return fullCount_; }
    bool Charging() const { return charging_; }
    bool IsOverCharged() const { return overCharged_; }
    bool DisCharge() const { return destroy_; }
    // Time to the next charge (to the whole refill when empty), as of the last UpdateInterval.
    engine::TimeSpan RemainTime() const { return remainTime_; }
    // Seconds until the battery is full again; 0 when it is not charging.
    int64_t TotalRemainTime() const;
    const std::string& id() const { return id_; }

    // A productive tap's cost.
    void Consume(int n);
    // Charges within the limits (an over-charged battery keeps its count).
    void AddCount(int n);
    // A bought or granted charge: the free one over-charges, any other fills to full.
    void Charge(bool freeCharge);
    void OverCharge(int n);
    void UpdateChargeFullCount();
    void UpdateChargeStatus();
    void UpdateInterval();
    int CalculateOfflineCharge(int savedCount, engine::TimeSpan offlineTime) const;

    // Runs the recharge counter on the host for as long as the host and this battery live.
    void StartUpdate(engine::Component& host);
    ChargeValueUpdater* Updater() const { return updater_.get(); }

    // Forgets the saved state of generator `id`: its generator has left the board for good.
    static void DeleteSavedKeys(const std::string& id);

    // Raised when a charge is bought or granted.
    engine::Event<> onCharged{"BoardOriginItemBattery.onCharged"};

private:
    void LoadSavedCount();
    void Save(const char* suffix, int64_t value);
    int64_t Saved(const char* suffix, int64_t def) const;

    const BoardItemProperty& row_;
    std::string id_;
    int32_t group_ = 0;
    int32_t value_ = 0;
    int count_ = 0;
    int fullCount_ = kDefaultFullCount;
    bool charging_ = false;
    int64_t chargeDateTicks_ = 0;
    int chargeSec_ = 0;
    int fullChargeMin_ = 0;
    bool destroy_ = false;
    bool overCharged_ = false;
    engine::TimeSpan remainTime_;
    std::unique_ptr<ChargeValueUpdater> updater_;
};

} // namespace game
