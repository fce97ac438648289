#pragma once
// The bottom bar's daily counts (rewarded ads watched for a battery or an unlock, free
// charges), kept in the save record's log store under the bar's keys and set back to zero by
// the bar's day period.

#include <cstdint>
#include <initializer_list>

namespace game {

class BottomBarCounts {
public:
    // The count under `key`; 0 before the record is loaded.
    static int32_t Get(const char* key);
    static void Add(const char* key);
    // Sets each count that is not zero back to zero.
    static void Reset(std::initializer_list<const char*> keys);
};

} // namespace game
