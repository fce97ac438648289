/*
 * Turns taps into text, payouts and new items. A first tap only shows messages and descriptions; a
 * second tap either hands a finished quest item to the bottom bar or pays out a currency item and
 * removes it from its cell. Spawning asks the generator's rules for a chain and a level, then has
 * the board controller throw the result. The handler keeps no state beyond its reference to that
 * controller, so each call judges the item afresh.
 */
#include "game/board/BoardItemClickHandler.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardManager.h"
#include "game/board/BoardOriginItem.h"
#include "game/board/UIGameBottom.h"
#include "game/data/BoardLinks.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameLog.h"
#include "game/data/GameSound.h"

namespace game {

namespace {

// Compared with the item's level in its chain, not with the amount of gold it pays.
constexpr int32_t kQuestGoldValue = 5;

// What collecting a currency item pays, or none for other kinds.
std::optional<ItemType> RewardOf(MergeItemType kind) {
    // The empty result doubles as the test for "not collectable" in DoubleClick, so a new currency
    // kind needs a case here or its second tap does nothing.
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
    // A quest item at the top of its chain ends here even when the bar shows another item. One
    // that can still be upgraded falls through and, having no reward kind, does nothing.
    if (cell != nullptr && cell->Item() == &item && !item.IsBubble() &&
        item.Prop().mergeItemType == MergeItemType::CustomerQuest && !item.IsUpgradePossible()) {
        if (auto* bottom = UIGameBottom::Current(); bottom && bottom->SelectedItem() == &item) {
            bottom->OnClickCustomerQuest();
        }
        return;
    }
    auto reward = RewardOf(item.Prop().mergeItemType);
    if (cell == nullptr || cell->Item() != &item || !reward || item.IsBubble()) {
        return;
    }
    GameItemProvider::Params from;
    from.ThrowStartPos = item.transform().position();
    // Payment comes before removal: if it is refused, the item stays on its cell and can be tapped
    // again.
    if (!GameItemProvider::Provide(*reward, item.Prop().reward, from)) {
        return;
    }
    if (item.Prop().mergeItemType == MergeItemType::Gold && item.Value() == kQuestGoldValue) {
        if (auto* links = IBoardLinks::Current()) {
            links->SetDailyQuestProgress(GameActionType::Merge_BOARD_GOLD_ITEM, 1);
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

bool BoardItemClickHandler::SpawnItem(BoardItemBehaviour& item, bool powerMode) {
    if (!item.IsOrigin()) {
        return false;
    }
    // The free cell is found before the generator's rules run, so a full board never uses up a
    // pick.
    BoardCellBehaviour* cell = board_.GetPutValidCell();
    if (cell == nullptr) {
        board_.ShowMessage("no_empty_cell", item.transform().position());
        GameSound::PlayEffect("full", 0.5f);
        return false;
    }
    auto& mgr = board_.Mgr();
    BoardOriginItem* origin = mgr.GetOriginItem(item.Group());
    if (origin == nullptr) {
        return false;
    }
    // The order and the quest group are passed as callbacks, so they are looked up only if the
    // rules ask. Without board links both stay unset.
    SpawnSources sources;
    if (auto* links = IBoardLinks::Current()) {
        sources.firstOpenOrder = [links] { return links->FirstOpenOrder(); };
        sources.customQuestGroup = [links] { return links->CurrentCustomQuestGroup(); };
    }
    auto pick = origin->Spawn(item.Prop(), BoardController::PlayerLevel(), powerMode,
                              engine::Engine::Current().random(), sources);
    if (!pick) {
        return false;
    }
    int32_t top = mgr.GetLastValueInProps(pick->group);
    if (top == 0) {
        engine::Log::Error("BoardItemClickHandler",
                           "generator {} picked chain {}, which has no "
                           "items; nothing spawns",
                           ItemIdentity::Text(item.Group(), item.Value()), pick->group);
        return false;
    }
    // The pick is capped at the chain's last level: a pick of 7 in a chain ending at 5 throws a 5.
    int32_t value = std::min(pick->value, top);
    engine::Vec3 from = item.transform().position();
    from.y += 0.3f;
    BoardCellBehaviour* landed = board_.ThrowItem(pick->group, value, 0, from, cell);
    if (landed == nullptr || landed->Item() == nullptr) {
        return false;
    }
    landed->Item()->SetEventPass(false, true);
    GameLog::Spawn();
    GameSound::PlayEffect("spawn", 0.5f);
    return true;
}

} // namespace game
