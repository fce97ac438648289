#pragma once
// The one-step undo of a sale from the bottom bar: the sold item's row, its cell and the gold
// the sale paid. A new sale overwrites it; it lives in memory only.

#include <cstdint>
#include <optional>

#include "game/data/tables/ItemData.h"

namespace game {

class BoardController;

class BoardUndoAction {
public:
    struct Action {
        BoardItemProperty itemProp;
        int32_t x = 0;
        int32_t y = 0;
        int32_t gold = 0;
    };

    void SaveAction(Action action) { action_ = std::move(action); }
    bool HasAction() const { return action_.has_value(); }

    // Puts the sold item back and takes its gold back. The item returns to its old cell, or,
    // when that cell has been filled or locked since, to the board's next free cell. With no
    // free cell, or a wallet that cannot give the gold back, nothing changes and the action is
    // kept. Whether it ran.
    bool Undo(BoardController& board);

private:
    std::optional<Action> action_;
};

} // namespace game
