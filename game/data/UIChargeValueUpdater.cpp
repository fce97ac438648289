/*
 * Grants units for the time passed since a saved start stamp. Start launches a loop that calls
 * UpdateCharge about once a second; it turns elapsed time into whole units, moves the stamp past
 * them and hands them to ChargeValue. A stamp of zero ticks means that no unit is being charged.
 * SetId has to come first, since updates and saving do nothing while the id is empty. Pausing the
 * app saves the stamp and may register a reminder for when the energy will be full.
 */
#include "game/data/UIChargeValueUpdater.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/task/Tasks.h"
#include "game/data/ChargeValueUpdater.h"
#include "game/data/RecordView.h"
#include "game/data/TimeProvider.h"
#include "game/data/WalletLinks.h"

namespace game {

namespace {

constexpr const char* kSource = "UIChargeValueUpdater";

} // namespace

void UIChargeValueUpdater::SetId(std::string id) {
    id_ = std::move(id);
    const auto& charged = RecordView::GetChargeData().Charged;
    auto it = charged.find(id_);
    int64_t ticks = it == charged.end() ? 0 : it->second;
    // An unknown id gives 0, so charging has not begun. The clamp keeps a damaged saved number
    // inside the calendar.
    startDate_ = engine::DateTime(std::clamp<int64_t>(ticks, 0, engine::DateTime::MaxTicks));
}

void UIChargeValueUpdater::SetChargeSec(int sec) {
    // UpdateCharge divides by this value, so it must never be zero.
    if (sec <= 0) {
        engine::Log::Warn(kSource, "{}: a unit time of {}s cannot charge; 1s is used", id_, sec);
        sec = 1;
    }
    chargeSec_ = sec;
}

void UIChargeValueUpdater::SetChargeDate(engine::DateTime date) {
    startDate_ = date;
    Store(date.Ticks());
}

void UIChargeValueUpdater::Charge(int value) {
    if (ChargeValue) {
        ChargeValue(value);
    }
}

void UIChargeValueUpdater::Store(int64_t ticks) {
    if (!id_.empty()) {
        ChargeValueUpdater::StoreCharged(id_, ticks);
    }
}

void UIChargeValueUpdater::UpdateCharge() {
    if (id_.empty()) {
        return;
    }
    std::optional<int> energy;
    if (GetCurrencyValue) {
        energy = GetCurrencyValue();
    }
    if (energy && *energy >= Capacity) {
        IsFull = true;
        remainingSeconds_ = 0;
        // Clearing the stamp keeps time spent full from counting later: once energy drops below
        // Capacity, a new unit starts from that update.
        SetChargeDate(engine::DateTime());
        if (countdownText) {
            countdownText->gameObject().SetActive(false);
        }
        return;
    }
    auto now = TimeProvider::Now();
    if (startDate_.Ticks() == 0) {
        // Without a reading there is no telling whether the counter is full, so no first unit is
        // started.
        if (!energy) {
            return;
        }
        SetChargeDate(now);
    }
    if (now < startDate_) {
        // The device clock was turned back past the start of the unit being charged. Waiting
        // for the clock to catch up would stop the recharge for as long as it was turned back,
        // so the unit starts again from now.
        engine::Log::Warn(kSource,
                          "the clock stands {:.0f} minutes before the charge start; the "
                          "unit being charged starts again now",
                          (startDate_ - now).TotalMinutes());
        SetChargeDate(now);
    }
    int64_t elapsed = TimeProvider::CountedSeconds(startDate_, now, kSource);
    // With 120 s a unit and 290 s elapsed, 2 units are granted, the stamp moves 240 s, 50 s carry
    // over and the text shows "1:10".
    int64_t units = elapsed / chargeSec_;
    if (units >= 1) {
        // The part of a unit already charged carries over.
        elapsed -= units * chargeSec_;
        // The stamp is moved and saved before the grant, so a callback that leads back into
        // UpdateCharge cannot be paid twice for the same time.
        SetChargeDate(TimeProvider::AddClamped(
            startDate_, engine::TimeSpan::FromSeconds(static_cast<double>(units * chargeSec_))));
        // Capped while still 64-bit, so a huge count cannot overflow the int. With a Capacity of
        // 100, 500 units grant 100, yet the stamp has moved past all 500.
        int grant = Capacity > 0 && units > Capacity ? Capacity : static_cast<int>(units);
        Charge(grant);
    }
    IsFull = false;
    remainingSeconds_ = std::max<int64_t>(0, chargeSec_ - elapsed);
    RemainTimeStr = fmt::format("{}:{:02}", remainingSeconds_ / 60, remainingSeconds_ % 60);
    if (countdownText) {
        countdownText->SetText(RemainTimeStr);
        countdownText->gameObject().SetActive(true);
    }
}

void UIChargeValueUpdater::Start() {
    engine::StartTask(*this, UpdateLoop());
}

engine::Task<> UIChargeValueUpdater::UpdateLoop() {
    for (;;) {
        UpdateCharge();
        // The delay only paces the checks. Time is measured from the stamp, so a late pass loses
        // nothing.
        auto second = engine::Tasks::Delay(1.0, engine::TimeKind::Real);
        if (!co_await second) {
            co_return;
        }
    }
}

void UIChargeValueUpdater::OnApplicationPause(bool paused) {
    std::lock_guard lock(pauseLock_);
    try {
        // Saved both on pausing and on returning.
        Store(startDate_.Ticks());
        auto* links = WalletLinks::TryGet();
        auto* reminders = links ? links->reminders() : nullptr;
        if (!reminders) {
            return;
        }
        if (!paused) {
            reminders->ClearAll();
            return;
        }
        // Without a getter the energy counts as full, so no reminder is registered.
        int energy = GetCurrencyValue ? GetCurrencyValue() : Capacity;
        if (energy >= Capacity || startDate_.Ticks() == 0) {
            return;
        }
        // At 97 of 100 with 120 s a unit, full is 360 s after the stamp; 50 s into the current
        // unit, 310 s remain. Multiplying as double avoids int overflow.
        auto full = TimeProvider::AddClamped(
            startDate_, engine::TimeSpan::FromSeconds(double(chargeSec_) * (Capacity - energy)));
        int64_t seconds = (full - TimeProvider::Now()).Ticks() / engine::TimeSpan::TicksPerSecond;
        if (seconds > 0 && reminders->PermissionGranted()) {
            engine::Log::Info(kSource, "Register Notification");
            reminders->OnPush(id_, "Energy", seconds);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "the recharge reminder failed: {}", e.what());
    }
}

} // namespace game
