/*
 * Keeps a player's place in the week of gifts as three log values and pays each day's gift.
 * CheckDay moves the day on once the DateLifeCycle period has expired, and Receive calls it first
 * so that a claim is judged against the current day. Day 8 stands for a finished week, for which
 * IsReceivedPossible refuses the claim.
 */
#include "game/events/SeasonDailyGift.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameLog.h"
#include "game/data/UserAPI.h"
#include "game/events/EventScheduleManager.h"
#include "game/unlocks/GameOpenSequence.h"

namespace game {

SeasonDailyGift::SeasonDailyGift(const EventTypeDataSO& settings) : settings_(settings) {}

std::string SeasonDailyGift::Key(const char* suffix) const {
    return settings_.dailyLogPrefix + suffix;
}

void SeasonDailyGift::SetValue(const char* suffix, int64_t value) {
    UserAPI::UpdateLogData(Key(suffix), value);
}

int32_t SeasonDailyGift::Day() const {
    // A player without a record starts on day 1, and a stored value outside 1 to 8 is pulled into
    // that range.
    return static_cast<int32_t>(std::clamp<int64_t>(UserAPI::GetLogData(Key("/day"), 1), 1, 8));
}

bool SeasonDailyGift::Received() const {
    return UserAPI::GetLogData(Key("/received"), 0) == 1;
}

bool SeasonDailyGift::Day7Receive() const {
    return UserAPI::GetLogData(Key("/received_7"), 0) == 1;
}

void SeasonDailyGift::CheckDay() {
    if (settings_.dailyLogPrefix.empty()) {
        return;
    }
    if (!dlc_) {
        const std::string prefix = settings_.dailyLogPrefix;
        dlc_ = std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, prefix, [this, prefix] {
            SetValue("/received", 0);
            GameLog::VisitContent(prefix);
        });
    }
    if (!dlc_->CheckExpired()) {
        return;
    }
    GameOpenSequence::Instance().SetPopupOpened(settings_.DailyPopupSequenceType, false);
    // Day 3 claimed becomes day 4, day 3 unclaimed stays 3, and day 7 claimed becomes 8, where it
    // stays.
    if (Received() && Day() <= kDays) {
        SetValue("/day", std::min(Day() + 1, kDays + 1));
    }
    SetValue("/received", 0);
    dlc_->RefreshEndDate();
}

bool SeasonDailyGift::Receive(EventScheduleManager* calendar) {
    CheckDay();
    const int32_t day = Day();
    // Days count from 1 and the list from 0. A list shorter than the week has its missing days
    // refused here, before the access below.
    if (!IsReceivedPossible() || day > static_cast<int32_t>(settings_.dailyGifts.size())) {
        return false;
    }
    if (day == 1) {
        GameLog::UseContent(settings_.dailyLogPrefix + "_day1_receive");
    }
    const auto& gift = settings_.dailyGifts[day - 1];
    GameItemProvider::ProvideList(
        GameItemProvider::Columns(gift.rewardTypes, gift.rewardQtys, gift.rewardValues), {},
        [day](size_t i, const GameItemProvider::Reward&) {
            engine::Log::Error("SeasonDailyGift", "day {} reward {} was not granted", day, i);
        });
    if (day == kDays) {
        SetValue("/received_7", 1);
        // The week is complete: the season ends for this player.
        if (calendar) {
            calendar->SetPurchase(settings_.ContentsType);
        }
    }
    SetValue("/received", 1);
    // Saved after the items are paid and the flags set, so one save covers both.
    UserAPI::SaveAllData(false);
    return true;
}

void SeasonDailyGift::ResetData() {
    SetValue("/day", 1);
    SetValue("/received", 0);
    SetValue("/received_7", 0);
    if (dlc_) {
        dlc_->RefreshEndDate();
    }
}

// The day itself is kept, unlike in ResetData.
void SeasonDailyGift::ResetReceive() {
    SetValue("/received", 0);
    SetValue("/received_7", 0);
}

} // namespace game
