#pragma once
// The inventory's placeholder picture while it has no art: a leather satchel for its icon on
// the board. A file under assets/img still wins.

#include <string_view>

namespace game {

class InventoryArt {
public:
    // Registers the painter with the running engine's resource loader.
    static void Register();

    static constexpr std::string_view kBag = "Img/Inventory/Bag";
};

} // namespace game
