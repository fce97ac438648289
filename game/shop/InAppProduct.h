#pragma once
// A product as the catalogue hands it to the store wrapper: its store id and the store's kind
// (every catalogue product is registered as consumable, kind 0).

#include <cstdint>
#include <string>

namespace game {

struct InAppProduct {
    std::string productId;
    int32_t productType = 0;
};

} // namespace game
