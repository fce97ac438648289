#pragma once
// Follows which item's drag started last and settles the board when that drag ends. A dragged
// magic tool puts the board into its display: the items it can act on stay bright with their
// level, the rest grey until the drag ends.

#include "engine/core/Object.h"

namespace game {

class BoardItemBehaviour;

class BoardItemDragHandler {
public:
    void DragStart(BoardItemBehaviour& item);
    void DragFinish(BoardItemBehaviour& item);

private:
    engine::Ref<BoardItemBehaviour> selectedItem_;
};

} // namespace game
