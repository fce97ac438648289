#pragma once
// The seasonal daily gift: seven days of gifts, one claim a day, kept in the save record's log
// store under the theme's prefix ("/day", "/received", "/received_7"). At the day's end the
// week moves on by one day when today's gift was claimed (missed days are not counted) and the
// gift's once-a-day popup may show again; after the seventh day it does not start again, and
// the seventh day's claim ends the season for the player.

#include <cstdint>
#include <memory>
#include <string>

#include "game/data/DateLifeCycle.h"
#include "game/data/tables/EventTypeData.h"

namespace game {

class EventScheduleManager;

class SeasonDailyGift {
public:
    static constexpr int32_t kDays = 7;
    explicit SeasonDailyGift(const EventTypeDataSO& settings);

    int32_t Day() const;
    bool Received() const;
    bool Day7Receive() const;
    bool IsReceivedPossible() const { return Day() <= kDays && !Received(); }
    const EventTypeDataSO& Settings() const { return settings_; }

    // The day's roll-over; safe to call any number of times.
    void CheckDay();
    // Pays today's gift (the icons start at the pointer); false when nothing can be claimed.
    // The seventh day marks the season finished in the calendar.
    bool Receive(EventScheduleManager* calendar);
    // Day 1, nothing claimed, a fresh period.
    void ResetData();
    // Today's and the seventh day's claims forgotten (the season's countdown ran out).
    void ResetReceive();

private:
    std::string Key(const char* suffix) const;
    void SetValue(const char* suffix, int64_t value);

    const EventTypeDataSO& settings_;
    std::unique_ptr<DateLifeCycle> dlc_;
};

} // namespace game
