#pragma once
// The collision layers of the board: items and cells hear each other's overlaps, but items do
// not watch items nor cells cells.

namespace game {

struct BoardLayers {
    static constexpr int kItem = 8;
    static constexpr int kCell = 9;
    static constexpr int kLockBadge = 10;
    // Sets the ignore matrix of the running engine.
    static void Apply();
};

} // namespace game
