#pragma once
// The shop's free diamonds: 10 diamonds per rewarded ad, five a day, with a minute's wait after
// each of the first four. The count and the wait's end live in the save record's log store
// ("shop_free_dia/count", "shop_free_dia/receive_time"); each reward saves the record. The
// cell that shows it is UIShopFreeDiaCell.

#include <cstdint>

#include "engine/time/DateTime.h"

namespace game {

class ShopFreeDia {
public:
    static constexpr int64_t FREE_DIA_QTY = 10;
    static constexpr int64_t FREE_COUNT = 5;
    static constexpr int64_t MIN = 1;
    static constexpr const char* kCountKey = "shop_free_dia/count";
    static constexpr const char* kReceiveTimeKey = "shop_free_dia/receive_time";
    static constexpr const char* kDayKey = "shop_free_dia/day";

    // The daily reset of the count and the wait.
    static void UpdateDlc();
    static int64_t ReceiveCount();
    // The tick count of the wait's end; 0 when none is pending (a negative value reads as 0).
    static int64_t ReceiveFinishTimeTick();
    // Clears a wait that has passed; true when it did.
    static bool ClearPassedWait();
    // Fewer than five today and no wait pending.
    static bool IsReceivePossible();
    // Pays one ad's diamonds once: false, with nothing paid, when no reward is possible now.
    static bool Reward();
};

} // namespace game
