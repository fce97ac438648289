#pragma once
// The products sold through the app store, in the order they are registered with it: twelve
// families, each written as its own short table so a row can be checked against the shop sheet.

#include <vector>

#include "game/data/IAP_Data.h"

namespace game {

class IAPCatalogue {
public:
    // Every product, in registration order.
    static std::vector<IAP_Data> Build();
    // How many rows Build gives; start-up and the tests both rely on the full set.
    static constexpr size_t kProductCount = 278;
};

} // namespace game
