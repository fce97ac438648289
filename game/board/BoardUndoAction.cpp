#include "game/board/BoardUndoAction.h"

#include "engine/tween/Tweens.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/data/GameSound.h"
#include "game/data/UserController.h"

namespace game {

bool BoardUndoAction::Undo(BoardController& board) {
    if (!action_) {
        return false;
    }
    const auto& action = *action_;
    // The item returns to its old cell, or, when that has been filled or locked since, beside
    // it: never over what stands there now.
    BoardCellBehaviour* target = board.GetCell(action.x, action.y);
    if (target == nullptr || !target->IsEmpty() || target->IsLock) {
        target = board.GetPutValidCell();
    }
    if (target == nullptr) {
        board.ShowMessage("no_empty_cell", board.transform().position());
        GameSound::PlayEffect("full", 0.5f);
        return false;
    }
    // The gold the sale paid goes back first; a wallet that no longer holds it keeps the sale.
    auto* wallet = UserController::Instance();
    if (wallet == nullptr || !wallet->AddGold(-static_cast<int64_t>(action.gold), true)) {
        return false;
    }
    auto* item = board.GenerateItemOnCell(target->X(), target->Y(), action.itemProp.group,
                                          action.itemProp.value, true);
    if (item != nullptr) {
        item->transform().SetLocalScale({0, 0, 1});
        engine::Tweens::Scale(item->transform(), 1.f, 0.3f).SetEase(engine::Ease::OutBack);
    }
    GameSound::Vibrate(GameSound::VibeOptions::Pop);
    action_.reset();
    return true;
}

} // namespace game
