/*
 * Shows the message only when one was given, but plays the sound either way, so a full board is
 * still heard.
 */
#include "game/board/CommandShowNoEmptyCell.h"

#include "game/board/InGameMessage.h"
#include "game/data/GameSound.h"

namespace game {

void CommandShowNoEmptyCell::Execute(int sortingOrder, const std::string&, bool) {
    if (message_) {
        message_->ShowNotEmptyCell(sortingOrder, kSortingLayer);
    }
    GameSound::PlayEffect(kEffect, kEffectVolume);
}

} // namespace game
