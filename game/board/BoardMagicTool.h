#pragma once
// The rules of a magic tool: a single-use item dragged onto a target. The wand copies the
// target, the scissors cut it into three of the level below, the battery over-charges a
// generator, the joker levels the target up, the opener starts and shortens a generator's timed
// unlock and the dart pops a bubble. Each tool level acts on targets up to its scope; a tool
// that is cast leaves the board, one that refuses its target changes nothing.

#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "game/data/MergeItemType.h"

namespace game {

class BoardCellBehaviour;
class BoardController;
class BoardItemBehaviour;

class BoardMagicTool {
public:
    // A battery tool's over-charge and an opener's shortening (minutes), by tool level.
    static constexpr std::array<int32_t, 3> kBatteryChargeValues = {50, 110, 250};
    static constexpr std::array<int32_t, 3> kOpenerMinutes = {5, 15, 40};
    static constexpr float kThrowRise = 0.3f;

    BoardMagicTool(BoardItemBehaviour& item, MergeItemType mergeItemType, int32_t level);

    // The highest target value each tool level acts on.
    static std::array<int32_t, 3> LevelScope(MergeItemType mergeItemType);
    // The scope of this tool's level (a level past the table uses its last entry).
    int32_t GetCastingLevelScope() const;
    int32_t MaxLevel() const { return GetCastingLevelScope(); }
    int32_t BatterChargeValue() const;
    MergeItemType Kind() const { return mergeItemType_; }
    int32_t Level() const { return level_; }

    // Whether the tool may act on `target`: the drag display greys every item that fails it.
    // An equal tool passes too, since it merges.
    bool IsTarget(const BoardItemBehaviour& target) const;
    // Acts on the target; false, with the board unchanged, when the tool refuses it.
    bool Casting(BoardItemBehaviour& target);
    // The sparkle at a world position.
    void ShowEffect(engine::Vec3 position);

private:
    bool CastWand(BoardItemBehaviour& target);
    bool CastScissor(BoardItemBehaviour& target);
    bool CastBattery(BoardItemBehaviour& target);
    bool CastJoker(BoardItemBehaviour& target);
    bool CastOpener(BoardItemBehaviour& target);
    bool CastDart(BoardItemBehaviour& target);
    // The tool leaves its cell for good.
    void Leave();
    size_t LevelIndex() const;

    BoardItemBehaviour& item_;
    BoardController* ctr_;
    MergeItemType mergeItemType_;
    int32_t level_;
    std::array<int32_t, 3> levelScope_;
    bool effectShown_ = false;
};

} // namespace game
