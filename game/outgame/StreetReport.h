#pragma once
// What the test driver's dump shows of the street beyond its floors: the cat, the cart and the
// characters walking the floors, under "street".

#include "engine/event/Event.h"

namespace game {

class MovingCart;
class OutGameController;

class StreetReport {
public:
    [[nodiscard]] static engine::Subscription Add(OutGameController& ctr, MovingCart& cart);
};

} // namespace game
