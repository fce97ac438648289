/*
 * Counts the copies of an item that an order can draw on and removes one for a delivery, trying
 * the board first and the saved inventory second. The board is resolved anew at each call; without
 * one, the board count is zero and Take goes on to the inventory.
 */
#include "game/orders/BoardOrderAccess.h"

#include <algorithm>

#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/InventoryManager.h"
#include "game/data/GameEffect.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/UserAPI.h"

namespace game {

namespace {

// Where stored items fly from: the lower left corner, where the inventory's button sits.
constexpr engine::Vec3 kInventoryPoint{80, 90, 0};

} // namespace

void BoardOrderAccess::SetBoard(BoardController* board) {
    board_ = board;
}

BoardController* BoardOrderAccess::Board() const {
    // The fallback can be null as well, so each caller checks the result.
    return board_ ? board_.get() : BoardController::Current();
}

int32_t BoardOrderAccess::CountOnBoard(int32_t group, int32_t value) const {
    auto* board = Board();
    return board ? static_cast<int32_t>(board->GetClearableCells(group, value).size()) : 0;
}

int32_t BoardOrderAccess::CountInInventory(int32_t group, int32_t value) const {
    const auto& items = UserAPI::GetInventoryData().InItems;
    return static_cast<int32_t>(std::count_if(items.begin(), items.end(), [&](const auto& i) {
        return i.Group == group && i.Value == value;
    }));
}

std::optional<IOrderBoard::Taken> BoardOrderAccess::Take(int32_t group, int32_t value) {
    if (auto* board = Board()) {
        if (auto* cell = board->GetClearableCell(group, value)) {
            // The position and the sprite are gathered, and the pass mark paid, while the cell
            // still holds the item; RemoveItem has to come last.
            Taken taken;
            taken.from = GameEffect::WorldToScreen(cell->Item()->transform().position());
            taken.sprite = GameResLoader::BoardItem(group, value);
            // A delivered item pays its event-pass mark.
            cell->Item()->GetEventPassReward();
            cell->RemoveItem();
            return taken;
        }
    }
    auto& inventory = InventoryManager::Instance();
    const auto* stored = inventory.FindItem(group, value);
    if (stored == nullptr) {
        return std::nullopt;
    }
    // The found entry is not touched after its removal: the result is built from group and value
    // alone.
    inventory.RemoveItem(stored->uId);
    return Taken{kInventoryPoint, GameResLoader::BoardItem(group, value), true};
}

void BoardOrderAccess::CheckOrderItems() {
    if (auto* board = Board()) {
        board->CheckOrderItems();
    }
}

} // namespace game
