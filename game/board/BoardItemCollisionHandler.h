#pragma once
// The board's rules for a drop: in a fixed order it sends the item back, casts a magic tool,
// feeds a magic pot, moves the item, swaps it or merges it, and a merge does its bookkeeping and
// rolls the four merge bonuses. One instance serves every item of the main board.

#include <cstdint>

#include "engine/event/Event.h"

namespace game {

class BoardCellBehaviour;
class BoardController;
class BoardItemBehaviour;

class BoardItemCollisionHandler {
public:
    // Chains that never get a top-level reward.
    static constexpr int32_t SpecialItems[] = {9000, 20203, 20204, 20205, 20206, 20207, 20208};
    // The bubble a merge bonus makes lasts this long; an ad bubble is offered below this level.
    static constexpr int64_t kBonusBubbleSeconds = 60;
    static constexpr int32_t kAdBubbleBelowValue = 8;
    // The season event's fed icons: their scale, speed (units per second) and spacing (s).
    static constexpr float kEventIconScale = 0.4f;
    static constexpr float kEventIconSpeed = 9;
    static constexpr float kEventIconGap = 0.1f;

    // Every item that gets its row is checked for the one-time top-level reward, whether a
    // merge made it or not (a spawn, a bonus, a load, the inventory).
    explicit BoardItemCollisionHandler(BoardController& board);
    virtual ~BoardItemCollisionHandler() = default;

    // Both cells hold mergeable items of one identity that can still level up.
    bool CheckMergeAvailable(const BoardCellBehaviour& a, const BoardCellBehaviour& b) const;
    // Resolves a release: `cell` is the item's own cell, `targetCell` where it was dropped.
    virtual void HandlePutCollide(BoardCellBehaviour* cell, BoardCellBehaviour* targetCell);

protected:
    void Merge(BoardCellBehaviour& cell, BoardCellBehaviour& targetCell);
    void PerformMerge(BoardItemBehaviour* item, BoardItemBehaviour* existItem,
                      BoardCellBehaviour* targetCell);
    void CrossChange(BoardCellBehaviour& cell, BoardCellBehaviour& targetCell);
    void HandleMagicToolCollide(BoardCellBehaviour& cell, BoardItemBehaviour& target);
    void HandleMagicPotCollide(BoardCellBehaviour& cell, BoardItemBehaviour& target);
    void SendBack(BoardCellBehaviour& cell, bool fast, bool record);

    // The merge bonuses, each on its own.
    void BonusDoubleItem(BoardItemBehaviour& item);
    void BonusBubbleItem(BoardItemBehaviour& item);
    void BonusConsumeItem(BoardItemBehaviour& item);
    void BonusEventItem(BoardItemBehaviour& item);
    BoardItemBehaviour* ThrowBonus(BoardItemBehaviour& from, int32_t group, int32_t value);
    void MakeBonusBubble(BoardItemBehaviour& bonus, int32_t mergedValue);
    // The first top item of a chain the player makes is offered its one-time reward.
    static void CheckHighLevelReward(const BoardItemBehaviour& item);

    BoardController& board_;
    engine::Subscription gotItem_;
};

} // namespace game
