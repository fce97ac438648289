#include "game/board/BoardItemDragHandler.h"

#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardItemBehaviour.h"

namespace game {

void BoardItemDragHandler::DragStart(BoardItemBehaviour& item) {
    selectedItem_ = &item;
}

void BoardItemDragHandler::DragFinish(BoardItemBehaviour& item) {
    if (selectedItem_.get() == &item) {
        selectedItem_.reset();
    }
    if (item.WrappedCell) {
        item.WrappedCell->CheckOrderItem();
    }
}

} // namespace game
