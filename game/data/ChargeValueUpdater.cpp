/*
 * Refills a capped counter over time through callbacks: the amount is read with GetCurrencyValue
 * and units are handed out through ChargeValue, so the counter itself lives elsewhere. UpdateLoop
 * runs UpdateCharge about once a second, which picks one of three cases: full, empty or partly
 * charged. An empty counter earns one whole refill from saved seconds, while a partly charged one
 * gains single units as the game runs. The start date and the accumulated seconds go into the save
 * record under keys built from the id, so SetId has to come before updates can do anything.
 */
#include "game/data/ChargeValueUpdater.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/task/Tasks.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"

namespace game {

namespace {

constexpr const char* kSource = "ChargeValueUpdater";
constexpr const char* kStartSuffix = "_start";
constexpr const char* kAccumulatedSuffix = "_accumulated";
// The partly charged counter's pace: one unit per full minute of the running game.
constexpr int64_t kPlayUnitSeconds = 60;

// A missing key reads as 0, which the callers take as no start date and no accumulated time.
int64_t Saved(const std::string& key) {
    const auto& charged = UserAPI::GetChargeData().Charged;
    auto it = charged.find(key);
    return it == charged.end() ? 0 : it->second;
}

// Clamping keeps a damaged record within the valid date range; a negative value becomes 0, which
// UpdateCharge treats as not started.
engine::DateTime FromTicks(int64_t ticks) {
    return engine::DateTime(std::clamp<int64_t>(ticks, 0, engine::DateTime::MaxTicks));
}

// For example, 3725 seconds give 01:02:05.
std::string Clock(int64_t seconds) {
    auto span = engine::TimeSpan(seconds * engine::TimeSpan::TicksPerSecond);
    return fmt::format("{:02}:{:02}:{:02}", span.Hours(), span.Minutes(), span.Seconds());
}

// Keeps the refill time above zero, since UpdateCharge uses it as a divisor.
int Positive(int value, const char* what, const std::string& id) {
    if (value > 0) {
        return value;
    }
    engine::Log::Warn(kSource, "{}: {} {} cannot charge; 1 is used", id, what, value);
    return 1;
}

} // namespace

// Cancelling ends UpdateLoop before it can touch the destroyed object.
ChargeValueUpdater::~ChargeValueUpdater() {
    alive_.Cancel();
}

void ChargeValueUpdater::SetId(std::string id) {
    id_ = std::move(id);
    startDate_ = FromTicks(Saved(id_ + kStartSuffix));
    accumulated_ = std::max<int64_t>(0, Saved(id_ + kAccumulatedSuffix));
    engine::Log::Info(kSource, "{} charge start {}", id_,
                      startDate_.ToString("yyyy/MM/dd HH:mm:ss"));
}

void ChargeValueUpdater::SetChargeSec(int sec) {
    chargeSec_ = Positive(sec, "a unit time of", id_);
}

void ChargeValueUpdater::SetFullChargeMin(int min) {
    fullChargeMin_ = Positive(min, "a full refill time of", id_);
}

void ChargeValueUpdater::SetChargeDate(engine::DateTime date) {
    startDate_ = date;
    Store(kStartSuffix, date.Ticks());
}

void ChargeValueUpdater::SaveAccumulatedSeconds() {
    Store(kAccumulatedSuffix, accumulated_);
}

// Only notifies the listener; without one, nothing is added.
void ChargeValueUpdater::Charge(int value) {
    if (ChargeValue) {
        ChargeValue(value);
    }
}

engine::TimeSpan ChargeValueUpdater::GetElapsedTimeFromStart() const {
    return engine::TimeSpan(accumulated_ * engine::TimeSpan::TicksPerSecond);
}

void ChargeValueUpdater::UpdateCharge() {
    if (id_.empty() || !GetCurrencyValue) {
        return;
    }
    auto now = TimeProvider::Now();
    int v = GetCurrencyValue();
    if (v >= Capacity) {
        IsFull = true;
        // Zero ticks mark the charge as not started, so time spent full isn't counted once the
        // counter drops.
        SetChargeDate(engine::DateTime());
        accumulated_ = 0;
        SaveAccumulatedSeconds();
        RemainTimeStr = "Full";
        RemainingSeconds = 0;
        return;
    }
    int64_t sincePlay = 0;
    if (v <= 0) {
        TotalChargeTimeSeconds = int64_t{fullChargeMin_} * 60;
        if (startDate_.Ticks() == 0) {
            startDate_ = now;
            accumulated_ = 0;
        }
        accumulated_ += TimeProvider::CountedSeconds(startDate_, now, kSource);
        if (accumulated_ >= TotalChargeTimeSeconds) {
            Charge(Capacity);
            // With a 30-minute refill, 1750 saved seconds plus 100 new ones make 1850: the refill
            // is paid and 50 remain.
            accumulated_ %= TotalChargeTimeSeconds;
        }
    } else {
        TotalChargeTimeSeconds = int64_t{chargeSec_} * (Capacity - v);
        if (startDate_.Ticks() == 0) {
            startDate_ = now;
            accumulated_ = 0;
        }
        // This stamp is not saved, unlike the start date, so time from an earlier run earns no
        // single units.
        if (playStamp_.Ticks() == 0) {
            playStamp_ = now;
        }
        sincePlay = TimeProvider::CountedSeconds(playStamp_, now, kSource);
        if (sincePlay > kPlayUnitSeconds) {
            Charge(1);
            playStamp_ = now;
            sincePlay = 0;
        }
    }
    SaveAccumulatedSeconds();
    // Read again because the listener may have changed the amount during Charge.
    v = GetCurrencyValue();
    IsFull = v >= Capacity;
    if (!IsFull) {
        // Empty: the time to the whole refill; partly charged: the time to the next unit of
        // the running game.
        RemainingSeconds = v <= 0 ? TotalChargeTimeSeconds - accumulated_
                                  : std::max<int64_t>(0, kPlayUnitSeconds - sincePlay);
        RemainTimeStr = Clock(RemainingSeconds);
    } else {
        TotalChargeTimeSeconds = 0;
        RemainTimeStr = "Full";
        RemainingSeconds = 0;
    }
    // Each update counts the seconds since the one before; a clock turned back leaves the
    // stamp where it was.
    SetChargeDate(std::max(startDate_, now));
}

void ChargeValueUpdater::StartUpdate(engine::Component& host) {
    engine::StartTask(host, UpdateLoop());
}

engine::Task<> ChargeValueUpdater::UpdateLoop() {
    auto token = alive_.Token();
    for (;;) {
        if (token.IsCancellationRequested()) {
            co_return;
        }
        UpdateCharge();
        auto second = engine::Tasks::Delay(1.0, engine::TimeKind::Real, token);
        // A false result means the wait was cancelled; the loop must leave without using any
        // member, as the object may be gone.
        if (!co_await second) {
            co_return;
        }
    }
}

void ChargeValueUpdater::StoreCharged(const std::string& key, int64_t value) {
    UserAPI::GetChargeData().Charged.insert_or_assign(key, value);
}

void ChargeValueUpdater::Store(const std::string& suffix, int64_t value) {
    StoreCharged(id_ + suffix, value);
}

} // namespace game
