#include "game/board/BoardItemClickHandler.h"

#include <optional>

#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameLog.h"
#include "game/shell/GameContents.h"
#include "game/shell/GameSound.h"

namespace game {

namespace {

constexpr int32_t kQuestGoldValue = 5;

// What collecting a currency item pays, or none for other kinds.
std::optional<ItemType> RewardOf(MergeItemType kind) {
    switch (kind) {
    case MergeItemType::Energy:
        return ItemType::Energy;
    case MergeItemType::Star:
        return ItemType::Star;
    case MergeItemType::Gold:
        return ItemType::Gold;
    case MergeItemType::Dia:
        return ItemType::Dia;
    default:
        return std::nullopt;
    }
}

} // namespace

void BoardItemClickHandler::Click(BoardItemBehaviour& item) {
    if (item.IsBubble()) {
        board_.ShowMessage("ShowBubbleItem", item.transform().position());
    }
    if (board_.onDescribe) {
        board_.onDescribe(&item);
    }
}

void BoardItemClickHandler::DoubleClick(BoardItemBehaviour& item) {
    // An item already collected (or never placed) pays nothing.
    auto* cell = item.WrappedCell.get();
    auto reward = RewardOf(item.Prop().mergeItemType);
    if (cell == nullptr || cell->Item() != &item || !reward || item.IsBubble()) {
        return;
    }
    GameItemProvider::Params from;
    from.ThrowStartPos = item.transform().position();
    if (!GameItemProvider::Provide(*reward, item.Prop().reward, from)) {
        return;
    }
    if (item.Prop().mergeItemType == MergeItemType::Gold && item.Value() == kQuestGoldValue) {
        if (auto* contents = GameContents::Instance(); contents && contents->Quest()) {
            contents->Quest()->SetDailyQuestProgress(GameActionType::Merge_BOARD_GOLD_ITEM, 1);
        }
    }
    cell->RemoveItem();
    if (board_.onDescribe) {
        board_.onDescribe(nullptr);
    }
    GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
    GameSound::PlayEffect("pop", 0.5f);
    GameLog::UseContent("consume_merge_item");
}

} // namespace game
