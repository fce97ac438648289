#pragma once
// What the shop's offers keep in the save record's log store: flags of the day (an offer seen,
// an offer bought), the end of a timed window, and the one-time free diamond gift. The offer
// screens read and change them only through here.

#include <cstdint>
#include <string>

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

namespace game {

class OfferRecords {
public:
    static bool Flag(const std::string& key);
    static void SetFlag(const std::string& key, bool value);

    // The end of a timed window; the zero time while none was opened.
    static engine::DateTime WindowEnd(const std::string& key);
    static void SetWindowEnd(const std::string& key, engine::DateTime end);

    // A number an offer keeps (a relay's step, the day it was first shown); `def` while none was
    // kept.
    static int64_t Count(const std::string& key, int64_t def);
    static void SetCount(const std::string& key, int64_t value);

    // A period that repeats by the calendar (a daily or two-day offer): the end of the running
    // one kept under `cycleId`. Roll starts the next period, ending at `next`, when none ran or
    // the running one is over; it answers true only when a period that ran has ended, so the
    // caller resets what the period counted.
    static bool RollCycle(const std::string& cycleId, engine::DateTime next);
    // What is left of the running period; zero while none runs.
    static engine::TimeSpan CycleRemain(const std::string& cycleId);

    // Writes the record after an offer changed it (a step taken, a purchase's goods marked).
    static void Save();

    static bool FreeDiamondGiftTaken();
    // Pays the gift's diamonds once and saves; false (nothing paid) when it was taken before.
    static bool TakeFreeDiamondGift(int32_t diamonds);
};

} // namespace game
