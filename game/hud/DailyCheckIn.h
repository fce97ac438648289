#pragma once
// The seven-day check-ins: one gift a day over a week. Each check-in keeps its day (1 to 7, 8
// once a one-week check-in is over), whether today's gift was taken and whether the seventh
// day was taken, in the save record's log store under its prefix; a day period rolls it over
// at midnight by at most one day, however long the player was away. A day not taken is
// offered again; nothing is lost and nothing is paid twice. The daily gift repeats for ever
// (its first week pays its own rows, every later week other rows); the star gift and the
// dim-sum gift run one week only.

#include <memory>
#include <string>
#include <vector>

#include "game/data/DateLifeCycle.h"
#include "game/data/EOpenPopupSequenceType.h"
#include "game/data/tables/DailyGiftData.h"
#include <nlohmann/json.hpp>

namespace game {

class DailyCheckIn {
public:
    // The second floor's star tour comes once per record: the mark is set before it shows.
    static constexpr const char* kStarTourKey = "StarTutorial";
    // Sets the mark; false when it was set before (no tour).
    static bool TakeStarTour();

    struct Kind {
        std::string logPrefix;
        // The gift table's rows of the week, end exclusive.
        int startIndex = 0;
        int endIndex = 7;
        // A looping check-in starts again at day 1 after its seventh day and takes these rows
        // from its second week on; -1 for a one-week check-in.
        int laterStartIndex = -1;
        EOpenPopupSequenceType popupType = EOpenPopupSequenceType::Daily;
    };
    static const Kind kDailyGift;
    static const Kind kStarGift;
    static const Kind kDimSum;

    DailyCheckIn(Kind kind, const DailyGiftData& table);

    const Kind& kind() const { return kind_; }
    const std::string& LogPrefix() const { return kind_.logPrefix; }
    bool IsLooping() const { return kind_.laterStartIndex >= 0; }
    int StartIndex() const;
    int EndIndex() const { return StartIndex() + (kind_.endIndex - kind_.startIndex); }

    int Day() const;
    void SetDay(int day);
    bool Received() const;
    void SetReceived(bool received);
    bool Day7Receive() const;
    void SetDay7Receive(bool received);
    // The looping check-in's first week.
    bool IsFirstWeek() const;
    void SetFirstWeek(bool first);

    bool IsReceivedPossible() const { return Day() < 8 && !Received(); }
    // The day roll-over; safe to call any number of times.
    void CheckDay();
    void ResetData();
    void ResetReceive();

    // The rows of the week in force, in day order (missing rows are left out).
    std::vector<const GiftProperty*> Rows() const;
    // Today's row, or nullptr once the week is over.
    const GiftProperty* TodayRow() const;
    // Takes today's gift: pays every reward of the row and marks the day taken. False, and
    // nothing paid, when today's gift was taken already or the row is not today's.
    bool Claim(const GiftProperty& row);

    nlohmann::ordered_json Report() const;

private:
    std::string Key(const char* suffix) const { return kind_.logPrefix + suffix; }
    void EnsurePeriod();

    Kind kind_;
    const DailyGiftData& table_;
    std::unique_ptr<DateLifeCycle> dlc_;
};

// The check-ins of the run: the daily gift, the star gift and the dim-sum gift.
class DailyCheckIns {
public:
    explicit DailyCheckIns(const DailyGiftData& table);
    static DailyCheckIns& Get();
    static DailyCheckIns* TryGet();

    DailyCheckIn& DailyGift() { return daily_; }
    DailyCheckIn& StarGift() { return star_; }
    DailyCheckIn& DimSum() { return dimSum_; }

private:
    DailyCheckIn daily_;
    DailyCheckIn star_;
    DailyCheckIn dimSum_;
};

} // namespace game
