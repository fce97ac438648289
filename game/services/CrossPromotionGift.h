#pragma once
// The cross-promotion banner's one-time gift: its mark is the save record's "Quill_Ory_Banner"
// contents key, written with the gift and saved together with it.

#include <cstdint>

#include "game/data/ItemType.h"

namespace game {

class CrossPromotionGift {
public:
    static constexpr const char* kKey = "Quill_Ory_Banner";

    static bool Taken();
    // Marks the gift, pays qty of type and saves; false, and nothing paid, when it was taken
    // before.
    static bool Take(ItemType type, int64_t qty);
};

} // namespace game
