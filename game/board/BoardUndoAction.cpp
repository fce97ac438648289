#include "game/board/BoardUndoAction.h"

#include "engine/tween/Tweens.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/data/UserAPI.h"
#include "game/shell/GameSound.h"

namespace game {

bool BoardUndoAction::Undo(BoardController& board) {
    if (!action_) {
        return false;
    }
    const auto& action = *action_;
    auto* cell = board.GetCell(action.x, action.y);
    BoardItemBehaviour* item = nullptr;
    if (cell != nullptr && cell->IsEmpty() && !cell->IsLock) {
        item = board.GenerateItemOnCell(action.x, action.y, action.itemProp.group,
                                        action.itemProp.value, true);
    } else if (auto* free = board.GetPutValidCell()) {
        // The old cell has been filled since: the item comes back beside it, never over what
        // stands there now.
        item = board.GenerateItemOnCell(free->X(), free->Y(), action.itemProp.group,
                                        action.itemProp.value, true);
    }
    if (item == nullptr) {
        board.ShowMessage("no_empty_cell", board.transform().position());
        GameSound::PlayEffect("full", 0.5f);
        return false;
    }
    item->transform().SetLocalScale({0, 0, 1});
    engine::Tweens::Scale(item->transform(), 1.f, 0.3f).SetEase(engine::Ease::OutBack);
    UserAPI::GetAssetData().Gold -= action.gold;
    GameSound::Vibrate(GameSound::VibeOptions::Pop);
    action_.reset();
    return true;
}

} // namespace game
