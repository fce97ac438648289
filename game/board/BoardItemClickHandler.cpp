#include "game/board/BoardItemClickHandler.h"

#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"

namespace game {

void BoardItemClickHandler::Click(BoardItemBehaviour& item) {
    if (item.IsBubble()) {
        board_.ShowMessage("ShowBubbleItem", item.transform().position());
    }
    if (board_.onDescribe) {
        board_.onDescribe(&item);
    }
}

void BoardItemClickHandler::DoubleClick(BoardItemBehaviour&) {}

} // namespace game
