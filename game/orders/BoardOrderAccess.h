#pragma once
// The order bar's view of the running game's board and inventory: copies on the main board's
// cells that can go to an order, stored copies in the saved inventory, and taking one for a
// delivery (the cell or the stored copy is emptied and recorded at once).

#include "engine/core/Object.h"
#include "game/orders/IOrderBoard.h"

namespace game {

class BoardController;

class BoardOrderAccess : public IOrderBoard {
public:
    // The board to read; the running game's main board until one is set.
    void SetBoard(BoardController* board);

    int32_t CountOnBoard(int32_t group, int32_t value) const override;
    int32_t CountInInventory(int32_t group, int32_t value) const override;
    std::optional<Taken> Take(int32_t group, int32_t value) override;
    void CheckOrderItems() override;

private:
    BoardController* Board() const;

    engine::Ref<BoardController> board_;
};

} // namespace game
