#pragma once
// The local event calendar: which season events and season passes are open, read from the
// calendar table against the game clock when the calendar is built. An entry is open from its
// start day 00:00:00 until its close day 23:59:59 (that second already counts as closed). The
// lists are built once per run; the close checks and countdowns read the clock at each call.
// A season's finished flag and its closed mark live in the save record's log store.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/DateTime.h"
#include "game/data/ContentsType.h"
#include "game/data/SeasonPassState.h"
#include "game/data/tables/EventScheduleData.h"

namespace game {

// One season event that was open when the calendar was built.
struct ScheduleState {
    ContentsType type = ContentsType::None;
    bool canOpen = false;
    engine::DateTime closeTime;
};

class EventScheduleManager {
public:
    // Row types of the calendar; themes above this value are season events.
    static constexpr int32_t kSeasonEventRow = 0;
    static constexpr int32_t kSeasonPassRow = 1;
    static constexpr int32_t kFirstEventTheme = 6999;

    // Builds the lists at `now` (the game clock at start-up).
    EventScheduleManager(const EventScheduleData& data, engine::DateTime now);
    void UpdateSchedule(engine::DateTime now);

    // Whether a {year, month, day} window is open at `now`.
    static bool GetCanOpen(const std::vector<int16_t>& startDate,
                           const std::vector<int16_t>& closeDate, engine::DateTime now);

    // Season events. The active one is the last listed with a theme; it stays active for the
    // run even after it closes, while the checks that compare with now see it closed.
    ContentsType GetActiveEventType() const;
    engine::DateTime GetCloseTime(ContentsType type) const;
    bool SeasonEventChance(ContentsType type) const;
    bool SeasonEventChance(ContentsType type, engine::DateTime now) const;
    bool GetPurchased(ContentsType type) const;
    void SetPurchase(ContentsType type);
    std::string GetLeftTime(ContentsType type) const;
    std::string GetLeftTime(ContentsType type, engine::DateTime now) const;
    // Marks a listed season closed once the clock has passed its close time; a clock turned
    // back later does not open it again. True when the season is closed (marked now or before).
    bool MarkClosedIfOver(ContentsType type, engine::DateTime now);
    bool IsMarkedClosed(ContentsType type) const;

    // Season passes: the first open one, whether a theme's pass is open, its countdown and the
    // prefix of its once-per-season flags ("yyMMdd" of its close day).
    const SeasonPassState* GetCurrentState() const;
    bool PassChance(SeasonPassType type) const;
    bool PassChance(SeasonPassType type, engine::DateTime now) const;
    std::string GetLeftTime(SeasonPassType type) const;
    std::string GetLeftTime(SeasonPassType type, engine::DateTime now,
                            std::string_view overText) const;
    std::string GetVisitedPrefix(SeasonPassType type) const;

    const std::vector<ScheduleState>& ScheduleStates() const { return scheduleStates_; }
    const std::vector<SeasonPassState>& SeasonPassStates() const { return seasonPassStates_; }

    // The save keys of a season's finished flag and closed mark. The close time is written in
    // one fixed form, so a change of the device's language or region keeps the flag.
    static std::string PurchasedKey(ContentsType type, engine::DateTime closeTime);
    static std::string ClosedKey(ContentsType type, engine::DateTime closeTime);

private:
    const ScheduleState* Find(ContentsType type) const;
    const SeasonPassState* Find(SeasonPassType type) const;

    const EventScheduleData& data_;
    std::vector<ScheduleState> scheduleStates_;
    std::vector<SeasonPassState> seasonPassStates_;
};

} // namespace game
