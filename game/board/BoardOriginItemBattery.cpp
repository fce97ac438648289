/*
 * Keeps the charge count of one generator and copies it into the charge record whenever it
 * changes. The constructor settles the over-charge flag, the size and the saved count in that
 * order, credits the time away, and only then hooks up the recharge counter, whose callbacks come
 * back through AddCount. Taps enter through Consume, purchases and grants through Charge. After
 * each of these, count_, overCharged_ and charging_ have to agree, and charging_ stays false for
 * as long as the over-charge lasts.
 */
#include "game/board/BoardOriginItemBattery.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "game/data/BoardLinks.h"
#include "game/data/GameActionType.h"
#include "game/data/GameSound.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/data/tables/ItemData.h"

namespace game {

namespace {

constexpr const char* kSource = "BoardOriginItemBattery";

int64_t NowTicks() {
    return TimeProvider::Now().Ticks();
}

} // namespace

// The row is held by reference and read again by UpdateChargeFullCount, so it has to outlive the
// battery.
BoardOriginItemBattery::BoardOriginItemBattery(const BoardItemProperty& row, std::string id,
                                               int32_t group, int32_t value)
    : row_(row), id_(std::move(id)), group_(group), value_(value) {
    chargeSec_ = row.chargeInterval;
    fullChargeMin_ = row.fullChargeInterval;
    destroy_ = row.destroy;
    // Read before LoadSavedCount, which credits an over-charged battery with nothing for the time
    // away. An id without an entry counts as not over-charged.
    const auto& flags = UserAPI::GetChargeData().IsOverCharged;
    auto flag = flags.find(id_ + kOverChargedSuffix);
    overCharged_ = flag != flags.end() && flag->second;

    LoadSavedCount();
    chargeDateTicks_ = Saved(kChargeDateSuffix, 0);
    UpdateChargeStatus();
    // No recharge counter is made here, so updater_ stays null for a self-destroying generator and
    // the methods that use the counter test for that.
    if (destroy_) {
        charging_ = false;
        chargeDateTicks_ = 0;
        return;
    }
    updater_ = std::make_unique<ChargeValueUpdater>();
    updater_->SetId(id_);
    updater_->Capacity = fullCount_;
    updater_->SetChargeSec(chargeSec_);
    updater_->SetFullChargeMin(fullChargeMin_);
    updater_->GetCurrencyValue = [this] { return count_; };
    updater_->ChargeValue = [this](int n) {
        AddCount(n);
        UpdateChargeStatus();
    };
    UpdateInterval();
}

void BoardOriginItemBattery::LoadSavedCount() {
    UpdateChargeFullCount();
    int64_t now = NowTicks();
    if (UserAPI::GetLogData(kFirstBoxFlag, 1) == 1) {
        count_ = static_cast<int>(Saved(kCountSuffix, kFirstBoxCount));
        UserAPI::UpdateLogData(kFirstBoxFlag, 0);
        // Extra charges past the battery's size are held as an over-charge: no grant, level-up
        // or restart takes them back to the size, spending does.
        if (count_ > fullCount_) {
            overCharged_ = true;
            UserAPI::GetChargeData().IsOverCharged.insert_or_assign(id_ + kOverChargedSuffix, true);
        }
    } else {
        count_ = static_cast<int>(Saved(kCountSuffix, fullCount_));
        if (destroy_) {
            charging_ = false;
            chargeDateTicks_ = 0;
        } else if (!overCharged_) {
            // Has to be read before AddCount, which stamps the current time over it. Without a
            // saved time the default is now, so nothing is credited; a clock set back gives a
            // negative span, which the max turns into zero.
            int64_t last = Saved(kLastUpdateSuffix, now);
            auto away = engine::TimeSpan(std::max<int64_t>(0, now - last));
            AddCount(CalculateOfflineCharge(count_, away));
        }
    }
    count_ = std::max(count_, 0);
    Save(kCountSuffix, count_);
    Save(kLastUpdateSuffix, now);
}

// With a size of 90 and an interval of 120 seconds, 30 saved charges and an hour away gain 3600 /
// 120 = 30. An empty battery with a 60 minute refill gains nothing after 3599 seconds and all 90
// after 3600. The gain is capped at what is missing before it is narrowed to int, so a very long
// absence cannot overflow.
int BoardOriginItemBattery::CalculateOfflineCharge(int savedCount,
                                                   engine::TimeSpan offlineTime) const {
    int missing = fullCount_ - savedCount;
    if (missing <= 0) {
        return 0;
    }
    int64_t seconds = offlineTime.Ticks() / engine::TimeSpan::TicksPerSecond;
    int64_t gained = 0;
    if (savedCount <= 0) {
        int64_t period = int64_t{std::max(fullChargeMin_, 1)} * 60;
        gained = seconds / period > 0 ? fullCount_ : 0;
    } else {
        gained = seconds / std::max(chargeSec_, 1);
    }
    return static_cast<int>(std::min<int64_t>(gained, missing));
}

// A zero in the row selects the default size. The first call comes before the counter exists,
// hence the null test. The count is left alone, so a caller that changes the size follows up with
// AddCount(0) to clamp it.
void BoardOriginItemBattery::UpdateChargeFullCount() {
    fullCount_ = row_.chargeCount != 0 ? row_.chargeCount : kDefaultFullCount;
    if (updater_) {
        updater_->Capacity = fullCount_;
    }
}

// An over-charged battery ignores n, since clamping would throw away the charges above the size.
// No event is raised, so whoever calls this refreshes the display.
void BoardOriginItemBattery::AddCount(int n) {
    if (overCharged_) {
        count_ = std::max(count_, fullCount_);
    } else {
        count_ = std::clamp(count_ + n, 0, fullCount_);
    }
    Save(kCountSuffix, count_);
    Save(kLastUpdateSuffix, NowTicks());
    UpdateChargeStatus();
}

void BoardOriginItemBattery::UpdateChargeStatus() {
    if (destroy_ || count_ >= fullCount_ || overCharged_) {
        charging_ = false;
        chargeDateTicks_ = 0;
    } else {
        // The charge date moves to now on each call while charging, so it marks the latest status
        // update and not the moment charging began.
        charging_ = true;
        chargeDateTicks_ = NowTicks();
    }
    Save(kChargeDateSuffix, chargeDateTicks_);
    Save(kLastUpdateSuffix, NowTicks());
    Save(kCountSuffix, count_);
}

void BoardOriginItemBattery::Consume(int n) {
    count_ = std::max(0, count_ - n);
    Save(kCountSuffix, count_);
    // Spent back to its size the battery is no longer over-charged, and below it charges again
    // at once, however many charges one tap took.
    if (overCharged_ && count_ <= fullCount_) {
        overCharged_ = false;
        UserAPI::GetChargeData().IsOverCharged.insert_or_assign(id_ + kOverChargedSuffix, false);
    }
    if (count_ <= 0 && updater_) {
        updater_->UpdateCharge();
    }
    UpdateChargeStatus();
}

void BoardOriginItemBattery::Charge(bool freeCharge) {
    if (destroy_) {
        return;
    }
    if (auto* links = IBoardLinks::Current()) {
        links->SetDailyQuestProgress(GameActionType::ORIGIN_ITEM_CHARGE_BATTERY, 1);
    }
    GameSound::Vibrate(GameSound::VibeOptions::Peek);
    if (freeCharge) {
        // Comes on top of what is left: with a size of 90 and 10 charges the battery ends at 190.
        OverCharge(2 * fullCount_);
        return;
    }
    AddCount(fullCount_);
    charging_ = false;
    chargeDateTicks_ = 0;
    Save(kChargeDateSuffix, 0);
    onCharged.Raise();
}

void BoardOriginItemBattery::OverCharge(int n) {
    count_ += n;
    charging_ = false;
    chargeDateTicks_ = 0;
    Save(kChargeDateSuffix, 0);
    overCharged_ = true;
    Save(kCountSuffix, count_);
    UserAPI::GetChargeData().IsOverCharged.insert_or_assign(id_ + kOverChargedSuffix, true);
    onCharged.Raise();
}

void BoardOriginItemBattery::UpdateInterval() {
    if (!updater_) {
        return;
    }
    remainTime_ = engine::TimeSpan(updater_->RemainingSeconds * engine::TimeSpan::TicksPerSecond);
}

int64_t BoardOriginItemBattery::TotalRemainTime() const {
    if (!updater_ || !charging_) {
        return 0;
    }
    // Worked out from the count itself, so a charge spent since the counter's last update
    // counts too.
    if (count_ <= 0) {
        return std::max<int64_t>(0, int64_t{std::max(fullChargeMin_, 1)} * 60 -
                                        updater_->accumulatedSeconds());
    }
    // Ten charges missing at 120 seconds each give 1200 seconds.
    return int64_t{std::max(chargeSec_, 1)} * (fullCount_ - count_);
}

void BoardOriginItemBattery::StartUpdate(engine::Component& host) {
    if (updater_) {
        updater_->StartUpdate(host);
    }
}

// Needs no battery object, only the id. A live battery with the same id would write its keys again
// at its next save, so it should be gone or finished first. An empty id or "0" means no id was
// ever given, and nothing is erased.
void BoardOriginItemBattery::DeleteSavedKeys(const std::string& id) {
    if (id.empty() || id == "0") {
        return;
    }
    auto& charge = UserAPI::GetChargeData();
    for (const char* suffix :
         {kCountSuffix, kLastUpdateSuffix, kChargeDateSuffix, "_start", "_accumulated"}) {
        charge.Charged.erase(id + suffix);
    }
    charge.IsOverCharged.erase(id + kOverChargedSuffix);
    engine::Log::Debug(kSource, "battery {} forgotten", id);
}

void BoardOriginItemBattery::Save(const char* suffix, int64_t value) {
    UserAPI::GetChargeData().Charged.insert_or_assign(id_ + suffix, value);
}

int64_t BoardOriginItemBattery::Saved(const char* suffix, int64_t def) const {
    const auto& charged = UserAPI::GetChargeData().Charged;
    auto it = charged.find(id_ + suffix);
    return it == charged.end() ? def : it->second;
}

} // namespace game
