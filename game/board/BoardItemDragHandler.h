#pragma once
// Follows which item's drag started last and settles the board when that drag ends.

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
