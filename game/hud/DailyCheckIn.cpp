/*
 * Runs seven-day gift tracks, each claimed one day at a time, with three kinds set up over one
 * shared gift table. A track's day, claim marks and first-week flag live in the user's log data,
 * so the objects hold little beyond their kind and period. CheckDay moves the track on when the
 * day period has expired, and Claim calls it before judging a row. The other reads do not, so
 * callers wanting today's state run CheckDay first.
 */
#include "game/hud/DailyCheckIn.h"

#include <algorithm>

#include "game/data/GameItemProvider.h"
#include "game/data/GameLog.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/unlocks/GameOpenSequence.h"

namespace game {

// Asks and marks in one step: the first call answers true, and later ones false for as long as the
// mark is stored.
bool DailyCheckIn::TakeStarTour() {
    if (UserAPI::GetLogData(kStarTourKey, 0) == 1) {
        return false;
    }
    UserAPI::UpdateLogData(kStarTourKey, 1);
    return true;
}

namespace {

// The day after the seventh: it says that the week's last gift was claimed.
constexpr int kWeekOver = 8;

} // namespace

const DailyCheckIn::Kind DailyCheckIn::kDailyGift{"daily_gift", 0, 7, 189,
                                                  EOpenPopupSequenceType::Daily};
const DailyCheckIn::Kind DailyCheckIn::kStarGift{"daily_gift2", 7, 14, -1,
                                                 EOpenPopupSequenceType::StarDaily};
const DailyCheckIn::Kind DailyCheckIn::kDimSum{"daily_dimsum", 14, 21, -1,
                                               EOpenPopupSequenceType::DimsumDaily};

DailyCheckIn::DailyCheckIn(Kind kind, const DailyGiftData& table)
    : kind_(std::move(kind)), table_(table) {}

// A looping track moves to another stretch of the table once its first week is over; the others
// keep one start.
int DailyCheckIn::StartIndex() const {
    return IsLooping() && !IsFirstWeek() ? kind_.laterStartIndex : kind_.startIndex;
}

int DailyCheckIn::Day() const {
    // Clamped on reading as well as writing: a stored 0 reads as 1 and a stored 12 as 8. Nothing
    // stored reads as day 1.
    return static_cast<int>(std::clamp<int64_t>(UserAPI::GetLogData(Key("/day"), 1), 1, kWeekOver));
}

void DailyCheckIn::SetDay(int day) {
    UserAPI::UpdateLogData(Key("/day"), std::clamp(day, 1, kWeekOver));
}

bool DailyCheckIn::Received() const {
    return UserAPI::GetLogData(Key("/received"), 0) == 1;
}

void DailyCheckIn::SetReceived(bool received) {
    UserAPI::UpdateLogData(Key("/received"), received ? 1 : 0);
}

bool DailyCheckIn::Day7Receive() const {
    return UserAPI::GetLogData(Key("/received_7"), 0) == 1;
}

void DailyCheckIn::SetDay7Receive(bool received) {
    UserAPI::UpdateLogData(Key("/received_7"), received ? 1 : 0);
}

// The stored value is inverted, 0 for the first week and 1 afterwards, so a record without the key
// starts in its first week.
bool DailyCheckIn::IsFirstWeek() const {
    return UserAPI::GetLogData(Key("/is_first"), 0) == 0;
}

void DailyCheckIn::SetFirstWeek(bool first) {
    UserAPI::UpdateLogData(Key("/is_first"), first ? 0 : 1);
}

void DailyCheckIn::EnsurePeriod() {
    if (dlc_) {
        return;
    }
    std::string prefix = kind_.logPrefix;
    // The callback holds this, so the object must stay at its address once the period exists.
    dlc_ = std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, prefix, [this, prefix] {
        SetReceived(false);
        GameLog::VisitContent(prefix);
    });
}

// The day advances only if the last gift was claimed: day 3 claimed becomes 4, day 3 missed stays
// 3, so skipping a day loses no gift. Day 7 claimed becomes 8, where a looping track starts over
// at 1 and any other stays.
void DailyCheckIn::CheckDay() {
    EnsurePeriod();
    if (!dlc_->CheckExpired()) {
        return;
    }
    GameOpenSequence::Instance().SetPopupOpened(kind_.popupType, false);
    // Received has to be read before it is cleared below, or the day would never advance.
    if (Received() && Day() <= 7) {
        SetDay(Day() + 1);
    }
    if (IsLooping() && Day() > 7) {
        // ResetData clears the marks and renews the period itself, so the steps below are not
        // needed.
        ResetData();
        return;
    }
    SetReceived(false);
    dlc_->RefreshEndDate();
}

void DailyCheckIn::ResetData() {
    if (IsLooping()) {
        SetFirstWeek(false);
    }
    SetDay(1);
    SetReceived(false);
    SetDay7Receive(false);
    // The period may not exist yet if no CheckDay came before.
    if (dlc_) {
        dlc_->RefreshEndDate();
    }
}

void DailyCheckIn::ResetReceive() {
    SetReceived(false);
    SetDay7Receive(false);
}

std::vector<const GiftProperty*> DailyCheckIn::Rows() const {
    std::vector<const GiftProperty*> rows;
    const auto& all = table_.properties;
    for (int i = StartIndex(); i < EndIndex(); ++i) {
        // Indexes beyond the table are skipped, so a short table gives fewer than seven rows.
        if (i >= 0 && static_cast<size_t>(i) < all.size()) {
            rows.push_back(&all[static_cast<size_t>(i)]);
        }
    }
    return rows;
}

// Gives nullptr on day 8 or when the table has no row for today; Claim then refuses whatever row
// it is given.
const GiftProperty* DailyCheckIn::TodayRow() const {
    auto rows = Rows();
    int day = Day();
    if (day > 7 || static_cast<size_t>(day) > rows.size()) {
        return nullptr;
    }
    return rows[static_cast<size_t>(day - 1)];
}

bool DailyCheckIn::Claim(const GiftProperty& row) {
    CheckDay();
    // Compared by address: the row must be the table's own, as Rows and TodayRow return it. A copy
    // with equal values is refused.
    if (!IsReceivedPossible() || TodayRow() != &row) {
        return false;
    }
    // Marked before the rewards fly: the record holds the mark and the wallet's change together.
    SetReceived(true);
    if (row.day == 7) {
        SetDay7Receive(true);
    }
    if (row.day == 1) {
        GameLog::UseContent(kind_.logPrefix + "_day1_receive");
    }
    GameItemProvider::ProvideList(
        GameItemProvider::Columns(row.rewardTypes, row.rewardQtys, row.rewardValues));
    return true;
}

nlohmann::ordered_json DailyCheckIn::Report() const {
    return {{"day", Day()},
            {"claimed", Received()},
            {"day7Claimed", Day7Receive()},
            {"claimable", IsReceivedPossible()}};
}

DailyCheckIns::DailyCheckIns(const DailyGiftData& table)
    : daily_(DailyCheckIn::kDailyGift, table), star_(DailyCheckIn::kStarGift, table),
      dimSum_(DailyCheckIn::kDimSum, table) {}

DailyCheckIns& DailyCheckIns::Get() {
    return GameRun::Current().Get<DailyCheckIns>();
}

DailyCheckIns* DailyCheckIns::TryGet() {
    return GameRun::FindCurrent<DailyCheckIns>();
}

} // namespace game
