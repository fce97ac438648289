#pragma once
// The drop rules of a season event's small board, shared with the main board's: a drop onto
// its own cell puts the item back, onto an equal item that may still level up merges, onto
// another item swaps (the displaced item goes to a free neighbour or to the dragged item's old
// cell) and onto an empty cell moves. Each outcome records the cells it touched through the
// event board, and a merge rolls the two event merge bonuses. The event board lives above the
// main board, so it hands its own cell type in:
//   Cell: Item(), IsEmpty(), X(), Y(), Nearby {left, right, top, bottom}, PinItem(item),
//         ReleaseItem(), SearchNearestEmptyCell(), Board() with SaveData(x, y, all),
//         DestroyItem(item), ThrowBonus(from, group, value) and Mgr();
//   its Item: Group(), Value(), IsUpgradePossible(), LevelUp(), Prop().

#include <cstdint>
#include <random>

#include "engine/core/Engine.h"
#include "game/board/BoardManager.h"
#include "game/data/GameSound.h"
#include "game/data/RandomPicker.h"
#include "game/data/tables/GameTables.h"

namespace game {

template <class Cell>
class EventDropResolver {
public:
    // The merge bonuses' levels and chance.
    static constexpr int32_t kBonusFirstValue = 2;
    static constexpr int32_t kBonusLastValue = 7;
    static constexpr float kBonusChance = 0.01f;

    // Both cells hold items of one identity that can still level up.
    static bool CheckEventMergeAvailable(const Cell& a, const Cell& b) {
        auto* x = a.Item();
        auto* y = b.Item();
        return x != nullptr && y != nullptr && x != y && x->IsUpgradePossible() &&
               y->IsUpgradePossible() && x->Group() == y->Group() && x->Value() == y->Value();
    }

    // Resolves a release of the item of `cell` over `targetCell` (none: outside the board).
    // False tells the caller to put the item back; a second drop while one is resolved is
    // refused.
    bool HandleEventPutCollide(Cell* cell, Cell* targetCell) {
        if (processing_ || cell == nullptr || cell->Item() == nullptr || targetCell == nullptr) {
            return false;
        }
        processing_ = true;
        auto& board = cell->Board();
        auto* item = cell->Item();
        if (targetCell == cell) {
            cell->PinItem(item);
            board.SaveData(cell->X(), cell->Y(), false);
        } else if (!targetCell->IsEmpty() && CheckEventMergeAvailable(*cell, *targetCell)) {
            GameSound::Merge(item->Value());
            cell->ReleaseItem();
            auto* existing = targetCell->Item();
            targetCell->PinItem(item);
            EventMerge(board, *item, existing, *targetCell);
        } else if (!targetCell->IsEmpty()) {
            auto* displaced = targetCell->Item();
            Cell* destination = targetCell->SearchNearestEmptyCell();
            if (destination == nullptr) {
                destination = cell;
            }
            if (destination != cell) {
                cell->ReleaseItem();
            }
            targetCell->PinItem(item);
            destination->PinItem(displaced);
            board.SaveData(targetCell->X(), targetCell->Y(), false);
            board.SaveData(destination->X(), destination->Y(), false);
            GameSound::PlayEffect("pin", 0.5f);
        } else {
            cell->ReleaseItem();
            targetCell->PinItem(item);
            board.SaveData(targetCell->X(), targetCell->Y(), false);
            GameSound::PlayEffect("pin", 0.5f);
        }
        processing_ = false;
        return true;
    }

private:
    template <class Board, class Item>
    void EventMerge(Board& board, Item& item, Item* existing, Cell& target) {
        if (existing != nullptr) {
            board.DestroyItem(existing);
        }
        item.LevelUp();
        const auto& near = target.Nearby;
        for (const auto* side : {&near.left, &near.right, &near.top, &near.bottom}) {
            if (auto* neighbour = side->get()) {
                board.SaveData(neighbour->X(), neighbour->Y(), false);
            }
        }
        BonusEventDoubleItem(board, item);
        BonusEventConsumeItem(board, item);
        board.SaveData(target.X(), target.Y(), false);
    }

    static float Draw() {
        return std::uniform_real_distribution<float>(0.f, 1.f)(engine::Engine::Current().random());
    }

    template <class Board, class Item>
    void BonusEventDoubleItem(Board& board, Item& item) {
        int32_t value = item.Value();
        if (value < kBonusFirstValue || value > kBonusLastValue) {
            return;
        }
        const auto* originProp = board.Mgr().GetOriginItemProp(item.Group());
        const auto* origin = originProp ? board.Mgr().GetOriginItem(originProp->group) : nullptr;
        if (origin == nullptr || origin->GetDoublingLevel() <= 0 ||
            board.GetPutValidCell() == nullptr || Draw() > kBonusChance) {
            return;
        }
        board.ThrowBonus(item, item.Group(), value, true);
    }

    template <class Board, class Item>
    void BonusEventConsumeItem(Board& board, Item& item) {
        int32_t value = item.Value();
        if (value < kBonusFirstValue || value > kBonusLastValue ||
            board.GetPutValidCell() == nullptr || Draw() > kBonusChance) {
            return;
        }
        auto& random = engine::Engine::Current().random();
        RandomPicker<MergeItemType> kinds({MergeItemType::Energy, MergeItemType::Dia},
                                          {0.07f, 0.03f});
        const auto* row = board.Mgr().GetItemPropAtMergeItemType(kinds.PickRandomValue(random));
        if (row == nullptr || row->group == 0) {
            return;
        }
        RandomPicker<int32_t> levels({1, 2, 3}, {0.80f, 0.15f, 0.05f});
        board.ThrowBonus(item, row->group, levels.PickRandomValue(random), false);
    }

    bool processing_ = false;
};

} // namespace game
