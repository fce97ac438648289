#pragma once
// What the order bar and its cells need of the board and the inventory: how many copies of an
// item could go to an order now, taking one copy out of the game for a delivery, and the
// board's order highlights.

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace game {

class IOrderBoard {
public:
    virtual ~IOrderBoard() = default;

    // Copies that can go to an order: on unlocked, unbooked cells with an item that can be
    // dragged and is not in a bubble, and in the inventory.
    virtual int32_t CountOnBoard(int32_t group, int32_t value) const = 0;
    virtual int32_t CountInInventory(int32_t group, int32_t value) const = 0;

    // One copy taken for a delivery, from the board first, else from the inventory; it has
    // left the game (and the save record) when this returns. Where it flies from, in screen
    // points, and its picture.
    struct Taken {
        engine::Vec3 from{};
        engine::SpritePtr sprite;
        bool fromInventory = false;
    };
    virtual std::optional<Taken> Take(int32_t group, int32_t value) = 0;

    // The cells re-check whether an order asks for their item.
    virtual void CheckOrderItems() = 0;
};

} // namespace game
