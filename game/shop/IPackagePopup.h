#pragma once
// What an offer button asks its offer screen: whether the offer can be bought now and how long
// its current period still runs (zero or less when none runs).

#include "engine/time/TimeSpan.h"

namespace game {

class IPackagePopup {
public:
    virtual ~IPackagePopup() = default;
    virtual bool CanPurchase() = 0;
    virtual engine::TimeSpan RemainTime() const = 0;
};

} // namespace game
