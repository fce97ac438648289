/*
 * Counts login days by comparing the device's date with the end of a stored day period.
 * Initialization must come first, as it builds the period and then runs the first check.
 */
#include "game/data/LoginData.h"

#include "engine/time/DeviceClock.h"
#include "game/data/UserAPI.h"

namespace game {

void LoginData::InitializeLoginDay() {
    lifeCycle_ = std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, kLifeCycleId,
                                                 [] { UserAPI::GetContentsData().LoginDay = 1; });
    auto& contents = UserAPI::GetContentsData();
    if (contents.LoginDay == 0) {
        contents.LoginDay = 1;
    }
    UpdateLoginDay();
}

void LoginData::UpdateLoginDay() {
    // Without a period there is nothing to compare with.
    if (!lifeCycle_) {
        return;
    }
    // The device's own date, without the developer offset.
    auto today = engine::DeviceClock::Now().Date();
    // One day before the end is the day last counted: with an end on the 11th, the 10th adds
    // nothing and the 11th or later adds one.
    auto counted = TimeProvider::AddClamped(lifeCycle_->EndDate(), engine::TimeSpan(-1, 0, 0, 0));
    if (today > counted.Date()) {
        UserAPI::GetContentsData().LoginDay += 1;
        lifeCycle_->RefreshEndDate();
    }
}

} // namespace game
