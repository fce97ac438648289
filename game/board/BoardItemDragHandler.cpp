/*
 * Remembers the item of the latest drag and, for a tool, switches the board's display on at the
 * start and off at the end.
 */
#include "game/board/BoardItemDragHandler.h"

#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardMagicTool.h"

namespace game {

void BoardItemDragHandler::DragStart(BoardItemBehaviour& item) {
    selectedItem_ = &item;
    auto* tool = item.MagicTool();
    if (tool == nullptr || !item.Board) {
        return;
    }
    // The filter holds a plain pointer to the tool, so it is valid only while the tool lives.
    item.Board->MagicToolMode(
        true, [tool](const BoardItemBehaviour& target) { return tool->IsTarget(target); });
    item.SetItemActivate(true);
    item.VisibleLevel(false);
}

void BoardItemDragHandler::DragFinish(BoardItemBehaviour& item) {
    // An earlier item finishing late leaves the newer drag's display alone.
    if (selectedItem_.get() == &item) {
        selectedItem_.reset();
        if (item.MagicTool() != nullptr && item.Board) {
            item.Board->MagicToolMode(false, {});
        }
    }
    if (item.WrappedCell) {
        item.WrappedCell->CheckOrderItem();
    }
}

} // namespace game
