#pragma once
// What the shop's offers keep in the save record's log store: flags of the day (an offer seen,
// an offer bought), the end of a timed window, and the one-time free diamond gift. The offer
// screens read and change them only through here.

#include <cstdint>
#include <string>

#include "engine/time/DateTime.h"

namespace game {

class OfferRecords {
public:
    static bool Flag(const std::string& key);
    static void SetFlag(const std::string& key, bool value);

    // The end of a timed window; the zero time while none was opened.
    static engine::DateTime WindowEnd(const std::string& key);
    static void SetWindowEnd(const std::string& key, engine::DateTime end);

    static bool FreeDiamondGiftTaken();
    // Pays the gift's diamonds once and saves; false (nothing paid) when it was taken before.
    static bool TakeFreeDiamondGift(int32_t diamonds);
};

} // namespace game
