/*
 * Settles what happens when a dragged item is let go over a cell: it goes home, casts, feeds a
 * pot, merges, displaces the resting item or moves. In a merge the carried item survives and
 * levels up, while the one resting on the target is consumed. The merged item then opens
 * neighbouring boxes and may roll for bonuses, which land on free cells or fly to the event stock.
 * Draws use the engine's shared random generator, and board changes are recorded through the
 * controller's SaveData.
 */
#include "game/board/BoardItemCollisionHandler.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/time/TimeSpan.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardMagicPotItemBehaviour.h"
#include "game/board/BoardMagicTool.h"
#include "game/board/BoardManager.h"
#include "game/board/BoardOriginItemBehaviour.h"
#include "game/board/EventStockLinks.h"
#include "game/data/BoardLinks.h"
#include "game/data/GameAnalytics.h"
#include "game/data/GameEffect.h"
#include "game/data/GameEvents.h"
#include "game/data/GameLog.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameSound.h"
#include "game/data/RandomPicker.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/data/tables/GameTables.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIMessagePopup.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

constexpr const char* kSource = "BoardItemCollisionHandler";
// Together these limit the analytics to merges 5, 10, 15 and so on up to 500, at most one hundred
// events for a running count.
constexpr int64_t kMergeEventEvery = 5;
constexpr int64_t kMergeEventLast = 500;

// Callers give up when the draw is above their chance, so a chance of 0.05 passes about one time
// in twenty and a chance of 1 always passes.
float Draw() {
    return std::uniform_real_distribution<float>(0.f, 1.f)(engine::Engine::Current().random());
}

void PlayPin() {
    GameSound::PlayEffect("pin", 0.5f);
}

} // namespace

// Listening to this event lets a top-level item earn its reward offer without being merged here.
// The callback captures nothing, so it does not depend on this handler's own state.
BoardItemCollisionHandler::BoardItemCollisionHandler(BoardController& board)
    : board_(board), gotItem_(GameEvents::OnGetBoardItem().Subscribe(
                         [](BoardItemBehaviour& item) { CheckHighLevelReward(item); })) {}

// Both items must have the same group and level and a next level to grow into: two items of level
// 3 in one chain pass, a 3 and a 4 do not. The base IsMergeable tests box and bubble but not
// freeze, so a frozen item can be the target of a merge although it cannot be dragged. Comparing
// the pointers stops an item from merging with itself.
bool BoardItemCollisionHandler::CheckMergeAvailable(const BoardCellBehaviour& a,
                                                    const BoardCellBehaviour& b) const {
    auto* x = a.Item();
    auto* y = b.Item();
    return x != nullptr && y != nullptr && x != y && x->IsMergeable() && y->IsMergeable() &&
           x->IsUpgradePossible() && y->IsUpgradePossible() && x->Group() == y->Group() &&
           x->Value() == y->Value() && !x->UnLocking && !y->UnLocking;
}

// The source cell still holds the item during the drag, so going home is simply a pin to that same
// cell. The caller chooses whether the cell is also saved.
void BoardItemCollisionHandler::SendBack(BoardCellBehaviour& cell, bool fast, bool record) {
    cell.PinItem(cell.Item(), fast, {});
    if (record) {
        board_.SaveData(cell.X(), cell.Y(), false);
    }
}

// The order of the tests is the rule book: lock, forced target, own cell, tool, pot, merge, swap,
// and last the plain move to an empty cell. Each branch returns, so one drop has one outcome.
// Moving a test changes which rule wins when several apply.
void BoardItemCollisionHandler::HandlePutCollide(BoardCellBehaviour* cell,
                                                 BoardCellBehaviour* targetCell) {
    if (cell == nullptr || targetCell == nullptr || cell->Item() == nullptr) {
        return;
    }
    auto* item = cell->Item();
    if (targetCell->IsLock) {
        SendBack(*cell, true, true);
        PlayPin();
        return;
    }
    // While a forced target is set, any other cell refuses the item, even an empty one. This has
    // to come before the test for a resting item, or the plain move would slip past it.
    if (cell->ForceMergeTarget && targetCell != cell->ForceMergeTarget.get()) {
        SendBack(*cell, false, false);
        return;
    }
    if (auto* target = targetCell->Item()) {
        // Without this test the item would meet itself as target: the merge check refuses that,
        // and the swap would then run with one cell in both roles.
        if (targetCell == cell) {
            SendBack(*cell, false, true);
            return;
        }
        // Two equal tools or two equal pots do not count as a cast or a feed; they go on to the
        // merge check like ordinary items.
        bool differs = target->Group() != item->Group() || target->Value() != item->Value();
        if ((item->IsMagicToolItem() || target->IsMagicPot()) && differs) {
            // The hover glow would stay behind: a cast or a feed takes the item off the board.
            targetCell->VisibleMergeEffect(false);
        }
        // The tool test stands before the pot test, so a tool dropped on a pot is handled as a
        // cast, which refuses pots, and is never fed to it.
        if (item->IsMagicToolItem() && differs) {
            HandleMagicToolCollide(*cell, *target);
            GameSound::Vibrate(GameSound::VibeOptions::Peek);
            return;
        }
        if (target->IsMagicPot() && differs) {
            HandleMagicPotCollide(*cell, *target);
            return;
        }
        if (CheckMergeAvailable(*cell, *targetCell)) {
            // The chime is chosen from the level before the merge, so it must be played before
            // Merge raises it.
            GameSound::Merge(item->Value());
            GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
            Merge(*cell, *targetCell);
            return;
        }
        // Only an item that could itself be dragged gives way. A boxed, frozen or bubbled one
        // keeps its cell, and the carried item goes home.
        if (target->IsDraggable() && !target->IsBubble()) {
            CrossChange(*cell, *targetCell);
            PlayPin();
            GameEvents::OnMovedBoardItem().Raise(*item);
            return;
        }
        SendBack(*cell, false, true);
        PlayPin();
        return;
    }
    cell->ReleaseItem();
    targetCell->PinItem(item, false, {});
    board_.SaveData(targetCell->X(), targetCell->Y(), false);
    PlayPin();
    GameEvents::OnMovedBoardItem().Raise(*item);
}

void BoardItemCollisionHandler::HandleMagicToolCollide(BoardCellBehaviour& cell,
                                                       BoardItemBehaviour& target) {
    auto* tool = cell.Item() ? cell.Item()->MagicTool() : nullptr;
    // Casting stands last because it is the step that acts; the earlier tests must have passed
    // before it runs. If any of them fails, or the cast itself returns false, the tool goes home
    // and the daily quest does not advance.
    if (tool != nullptr && target.Activate && target.IsDraggable() && !target.IsMagicPot() &&
        tool->Casting(target)) {
        if (auto* links = IBoardLinks::Current()) {
            links->SetDailyQuestProgress(GameActionType::USE_MAGIC_ITEM, 1);
        }
        return;
    }
    SendBack(cell, false, false);
}

void BoardItemCollisionHandler::HandleMagicPotCollide(BoardCellBehaviour& cell,
                                                      BoardItemBehaviour& target) {
    auto* potItem = dynamic_cast<BoardMagicPotItemBehaviour*>(&target);
    auto* item = cell.Item();
    // A pot without rules takes nothing; the item goes home rather than stay where it was let go.
    if (potItem == nullptr || potItem->Pot() == nullptr || item == nullptr) {
        SendBack(cell, false, false);
        return;
    }
    auto* pot = potItem->Pot();
    if (!pot->IsPotMergeable(*item)) {
        GameSound::PlayEffect("full", 0.5f);
        board_.ShowMessage("unavailable_pot_item",
                           target.transform().position() + engine::Vec3{0, 0.1f, 0});
        SendBack(cell, false, false);
        GameSound::Vibrate(GameSound::VibeOptions::Peek);
        return;
    }
    // Generators of level 1 and 2 are fed at once; from level 3 the player is asked first. If the
    // popup view is missing, the generator has already gone home and nothing is fed.
    if (item->IsOrigin() && item->Value() >= 3) {
        // A generator is worth asking about: it waits at home while the player decides.
        SendBack(cell, false, false);
        auto* views = UIViews::Instance();
        if (views == nullptr || !views->messagePopup) {
            return;
        }
        engine::Ref<BoardItemBehaviour> fed(item);
        engine::Ref<BoardMagicPotItemBehaviour> into(potItem);
        auto& popup = *views->messagePopup;
        popup.SetMessage(StringTables::Current().Get("alert_magic_pot")).SetTwoButton();
        // The answer comes later, when either item may have left the board or the pot may accept
        // something else. All the conditions are therefore tested again here, and if one fails the
        // confirmation does nothing.
        popup.SetConfirmAction([fed, into] {
            if (fed && into && into->Pot() && fed->WrappedCell && into->WrappedCell &&
                into->Pot()->IsPotMergeable(*fed)) {
                into->Pot()->HandleCastingPot(*fed);
                GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
            }
        });
        popup.SetCancelAction([] { GameSound::Vibrate(GameSound::VibeOptions::Peek); });
        popup.Open();
        return;
    }
    pot->HandleCastingPot(*item);
    GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
}

// The drop has played the merge chime already: one merge, one chime.
void BoardItemCollisionHandler::Merge(BoardCellBehaviour& cell, BoardCellBehaviour& targetCell) {
    // The resting item is read before the pin puts the carried one in its place. Read afterwards,
    // both pointers could name the same item, and PerformMerge would destroy the one it is about
    // to level up.
    auto* item = cell.Item();
    cell.ReleaseItem();
    auto* exist = targetCell.Item();
    targetCell.PinItem(item, false, {});
    PerformMerge(item, exist, &targetCell);
}

// Expects the carried item to be pinned to the target cell already, with existItem no longer that
// cell's item. It collects what the consumed item still owes, destroys it, levels up the survivor,
// and only then gives out progress and bonuses. An exception is logged and passed on to the
// caller.
void BoardItemCollisionHandler::PerformMerge(BoardItemBehaviour* item,
                                             BoardItemBehaviour* existItem,
                                             BoardCellBehaviour* targetCell) {
    if (item == nullptr || existItem == nullptr || targetCell == nullptr) {
        engine::Log::Warn(kSource, "PerformMerge called with invalid references");
        return;
    }
    try {
        if (existItem->IsFreeze) {
            GameLog::UseContent("merge_unfreeze");
        }
        // Event-pass rewards of both items are collected first, while the consumed one still
        // exists and the other has its old level.
        item->GetEventPassReward();
        existItem->GetEventPassReward();
        // Two pots merge into one that keeps the fuller gauge.
        int32_t consumedPotPoints = -1;
        // The gauge is read before the consumed pot is destroyed, and its stored points are erased
        // because its id goes with it. The starting value of -1 means no pot was consumed, so the
        // top-up below is skipped.
        if (auto* consumedPot = dynamic_cast<BoardMagicPotItemBehaviour*>(existItem);
            consumedPot && consumedPot->Pot()) {
            consumedPotPoints = consumedPot->Pot()->CurrentPoint();
            UserAPI::GetBoardData().hasMagicPotPoint.erase(
                BoardMagicPot::PointKey(consumedPot->OriginId));
        }
        // The target cell now belongs to the carried item, so the consumed one gives up its link
        // to that cell before it is destroyed.
        existItem->WrappedCell.reset();
        engine::GameObject::Destroy(&existItem->gameObject());

        item->LevelUp();
        // Gauges are not summed: a carried pot at 30 that consumes one at 50 gets 20 points and
        // ends at 50, while one at 60 stays at 60.
        if (auto* mergedPot = dynamic_cast<BoardMagicPotItemBehaviour*>(item);
            mergedPot && mergedPot->Pot() && mergedPot->Pot()->CurrentPoint() < consumedPotPoints) {
            mergedPot->Pot()->AddPoint(consumedPotPoints - mergedPot->Pot()->CurrentPoint());
        }
        if (!item->IsOrigin()) {
            GameLog::UseContent("first_merge_object");
        } else if (auto* generator = dynamic_cast<BoardOriginItemBehaviour*>(item);
                   generator && generator->Battery()) {
            // A merged generator comes out charged, as after a bought charge.
            generator->Battery()->Charge(false);
        }
        GameEvents::OnMerged().Raise(item->Group());
        const auto& near = targetCell->Nearby;
        // Only the four side neighbours are opened, not the diagonal ones, and a side without a
        // cell is skipped. Saving waits for a second loop, so all four have been cleared before
        // the first is recorded.
        for (const auto* side : {&near.left, &near.right, &near.top, &near.bottom}) {
            if (auto* neighbour = side->get()) {
                neighbour->ClearBox();
            }
        }
        for (const auto* side : {&near.left, &near.right, &near.top, &near.bottom}) {
            if (auto* neighbour = side->get()) {
                board_.SaveData(neighbour->X(), neighbour->Y(), false);
            }
        }
        // Only ordinary objects roll for bonuses and raise the pass's merge count. The rolls are
        // independent, so one merge can win several; those that need a free cell take it in this
        // order, and a later one may find the board full.
        if (item->Prop().mergeItemType == MergeItemType::Object) {
            BonusDoubleItem(*item);
            BonusBubbleItem(*item);
            BonusConsumeItem(*item);
            BonusEventItem(*item);
            engine::Log::Debug(kSource, ":::: Perform Merge");
            UserAPI::GetPassData().mergeCount += 1;
        }
        CheckHighLevelReward(*item);
        if (auto* links = IBoardLinks::Current()) {
            links->SetDailyQuestProgress(GameActionType::MERGE, 1);
            // Chains 9000 to 9999 advance the daily quest but not the season pass.
            if (item->Group() < 9000 || item->Group() > 9999) {
                links->AddSeasonPassQuestProgress(GameActionType::MERGE, 1);
            }
        }
        board_.SaveData(targetCell->X(), targetCell->Y(), false);
        // The stored count is from before this merge: a stored 4 becomes 5 and sends the event
        // ending in n5, while 505 is past the limit and sends none.
        int64_t merges = UserAPI::GetLogData("Quilly_merge", 0) + 1;
        UserAPI::UpdateLogData("Quilly_merge", merges);
        if (merges % kMergeEventEvery == 0 && merges <= kMergeEventLast) {
            GameAnalytics::CustomEvent("Quilly_merge_n" + std::to_string(merges), false);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "Exception in PerformMerge: {}", e.what());
        throw;
    }
}

// The carried item gets the target cell, and the displaced one moves to the nearest empty cell.
// Only when there is none do the two items truly swap cells.
void BoardItemCollisionHandler::CrossChange(BoardCellBehaviour& cell,
                                            BoardCellBehaviour& targetCell) {
    auto* carried = cell.Item();
    auto* displaced = targetCell.Item();
    // The search runs before the source cell is released, so that cell does not count as empty and
    // is used only as the fallback.
    BoardCellBehaviour* destination = targetCell.SearchNearestEmptyCell();
    if (destination == nullptr) {
        destination = &cell;
    }
    // In a true swap the source cell is not released, because the displaced item is pinned there
    // two steps later.
    if (destination != &cell) {
        cell.ReleaseItem();
    }
    targetCell.PinItem(carried, false, {});
    destination->PinItem(displaced, false, {});
    board_.SaveData(targetCell.X(), targetCell.Y(), false);
    board_.SaveData(destination->X(), destination->Y(), false);
    PlayPin();
}

// --- bonuses ---------------------------------------------------------------------------------

BoardItemBehaviour* BoardItemCollisionHandler::ThrowBonus(BoardItemBehaviour& from, int32_t group,
                                                          int32_t value) {
    // A full board costs the player the bonus without a message; callers take a null result as no
    // bonus.
    auto* cell = board_.GetPutValidCell();
    if (cell == nullptr) {
        return nullptr;
    }
    engine::Vec3 start = from.transform().position() + engine::Vec3{0, 0.3f, 0};
    auto* landed = board_.ThrowItem(group, value, 0, start, cell);
    return landed ? landed->Item() : nullptr;
}

// A draw of up to 0.3 gives type 1, but only if the merged level is below the limit; otherwise the
// type is 0. The finish is a moment on the game clock, not a duration, so the seconds are turned
// into ticks and added to the present time.
void BoardItemCollisionHandler::MakeBonusBubble(BoardItemBehaviour& bonus, int32_t mergedValue) {
    int32_t type = Draw() <= 0.3f && mergedValue < kAdBubbleBelowValue ? 1 : 0;
    int64_t finish =
        TimeProvider::Now().Ticks() + kBonusBubbleSeconds * engine::TimeSpan::TicksPerSecond;
    bonus.SetBubble(finish, type);
}

// Offers a reward only for the last item of a chain, outside the special groups, and not if it was
// already received. Both merges and the item event lead here, so the same item may be checked more
// than once; this method itself marks nothing as received.
void BoardItemCollisionHandler::CheckHighLevelReward(const BoardItemBehaviour& item) {
    const int32_t group = item.Group();
    if (item.IsUpgradePossible() ||
        std::find(std::begin(SpecialItems), std::end(SpecialItems), group) !=
            std::end(SpecialItems) ||
        GameLog::IsReceivedHighLevelReward(group, item.Value())) {
        return;
    }
    if (auto* links = IBoardLinks::Current()) {
        links->OfferHighLevelReward(group, item.Value());
    }
}

// Two draws decide the outcome: the first whether a copy appears, the second whether that copy
// sits in a bubble. The lucky message is shown in both cases, but not if the copy found no cell.
void BoardItemCollisionHandler::BonusDoubleItem(BoardItemBehaviour& item) {
    const auto& prop = item.Prop();
    if (prop.value < 5) {
        return;
    }
    // The chain leads to its generator's row, and that row's group to the generator's rules, which
    // hold the doubling level. A gap anywhere on this path counts as level 0, meaning no doubling.
    const auto* originProp = board_.Mgr().GetOriginItemProp(prop.group);
    const auto* origin = originProp ? board_.Mgr().GetOriginItem(originProp->group) : nullptr;
    int32_t level = origin ? origin->GetDoublingLevel() : 0;
    if (level <= 0) {
        return;
    }
    const auto* rates = GameTables::Get().doubleUpgradeData.RatesOfLevel(level);
    // The rates start at level 5: a merged 5 reads entry 0 and a 7 reads entry 2, where a rate of
    // 20 passes draws up to 0.20. The early return for lower levels keeps the index from going
    // negative and wrapping to a huge number.
    auto index = static_cast<size_t>(prop.value - 5);
    // A level beyond the row's last entry doubles nothing.
    if (rates == nullptr || index >= rates->values.size() ||
        Draw() > rates->values[index] / 100.f) {
        return;
    }
    auto* copy = ThrowBonus(item, prop.group, prop.value);
    if (copy == nullptr) {
        return;
    }
    if (Draw() <= static_cast<float>(prop.bubbleRate) / 100.f) {
        MakeBonusBubble(*copy, prop.value);
    }
    board_.ShowMessage("Lucky", item.transform().position() + engine::Vec3{0, 0.3f, -2});
}

// From level 4, and only for chains with a generator, the item's own bubble rate may win a copy.
// Unlike the doubling bonus, this copy always comes in a bubble.
void BoardItemCollisionHandler::BonusBubbleItem(BoardItemBehaviour& item) {
    const auto& prop = item.Prop();
    if (prop.value < 4) {
        return;
    }
    const auto* originProp = board_.Mgr().GetOriginItemProp(prop.group);
    if (originProp == nullptr || board_.Mgr().GetOriginItem(originProp->group) == nullptr) {
        return;
    }
    if (Draw() > static_cast<float>(prop.bubbleRate) / 100.f) {
        return;
    }
    if (auto* copy = ThrowBonus(item, prop.group, prop.value)) {
        MakeBonusBubble(*copy, prop.value);
    }
}

void BoardItemCollisionHandler::BonusConsumeItem(BoardItemBehaviour& item) {
    int32_t value = item.Prop().value;
    if (value < 4) {
        return;
    }
    // The chance is 5 percent at level 4, 7 percent at level 5 and 10 percent from level 6 on.
    float chance = value == 4 ? 0.05f : value == 5 ? 0.07f : 0.10f;
    if (Draw() > chance) {
        return;
    }
    auto& random = engine::Engine::Current().random();
    // Kinds and weights are paired by position, so both lists must keep the same order. At level 4
    // a Dia item comes from about 0.05 times 0.03 of merges, or 15 in 10,000.
    RandomPicker<MergeItemType> kinds(
        {MergeItemType::Star, MergeItemType::Energy, MergeItemType::Gold, MergeItemType::Dia},
        {0.45f, 0.07f, 0.45f, 0.03f});
    const auto* row = board_.Mgr().GetItemPropAtMergeItemType(kinds.PickRandomValue(random));
    if (row == nullptr || row->group == 0) {
        return;
    }
    // The level of the thrown item does not depend on the merged one: four in five are level 1,
    // and one in twenty is level 3.
    RandomPicker<int32_t> levels({1, 2, 3}, {0.80f, 0.15f, 0.05f});
    ThrowBonus(item, row->group, levels.PickRandomValue(random));
}

// A merge on the main board may send level-1 items of the running season event to its stock:
// the icons fly to the event's button and each one that lands adds one item.
void BoardItemCollisionHandler::BonusEventItem(BoardItemBehaviour& item) {
    // Errors are logged and stopped here, so a failed event effect cannot keep PerformMerge from
    // saving the merged cell afterwards.
    try {
        auto* links = IEventStockLinks::Current();
        int32_t group = links ? links->FeedingEventGroup() : 0;
        if (group == 0 || item.Prop().mergeItemType != MergeItemType::Object) {
            return;
        }
        auto* target = links->StockTarget();
        auto sprite = GameResLoader::BoardItem(group, 1);
        if (target == nullptr || !sprite) {
            return;
        }
        // The number of icons depends on the level after the merge; a level without a row, or with
        // a quantity under 1, sends none.
        const auto* row = board_.Mgr().GetEventItemSpawn(item.Value());
        if (row == nullptr || row->spawnQty < 1) {
            return;
        }
        engine::Vec3 end = target->position();
        // For a UI element the icons aim at the middle of its area: with x 100 and width 60 they
        // fly to 130. Other targets use their plain position.
        if (auto* rect = target->rectTransform()) {
            auto area = rect->worldRect();
            end = {area.x + area.width / 2, area.y + area.height / 2, 0};
        }
        engine::Vec3 start = GameEffect::WorldToScreen(item.transform().position());
        // Each icon carries one item and starts one gap after the one before: with a quantity of 3
        // they leave after 0, 1 and 2 gaps.
        for (int32_t i = 0; i < row->spawnQty; ++i) {
            GameEffect::ExecuteWithDelay(
                [sprite, start, end, group] {
                    GameEffect::Throw(sprite, start, end, 1, kEventIconScale, kEventIconSpeed,
                                      [group] {
                                          // The stock is looked up again on landing because it may
                                          // have gone during the flight; in that case nothing is
                                          // added.
                                          if (auto* stock = IEventStockLinks::Current()) {
                                              stock->AddStockItem(group, 1, 1);
                                          }
                                      });
                },
                kEventIconGap * static_cast<float>(i));
        }
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "Collision Handler :: {}", e.what());
    }
}

} // namespace game
