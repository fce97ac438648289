#pragma once
// Orders item kinds for the inventory's sorting: generators first or ordinary items first
// under a descending sort, the other kinds by their number.

#include <cstdint>

#include "game/data/MergeItemType.h"

namespace game {

class MergeItemComparer {
public:
    enum class SortMode : int32_t { OriginFirst = 0, ObjectFirst = 1 };

    explicit MergeItemComparer(SortMode mode) : mode_(mode) {}

    // -1, 0 or 1.
    int Compare(MergeItemType x, MergeItemType y) const;

private:
    SortMode mode_;
};

} // namespace game
