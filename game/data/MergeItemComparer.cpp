/*
 * Orders item types by mode: OriginFirst ranks Origin above the rest, while the other mode ranks
 * it lowest and Object highest.
 */
#include "game/data/MergeItemComparer.h"

namespace game {

int MergeItemComparer::Compare(MergeItemType x, MergeItemType y) const {
    bool xOrigin = x == MergeItemType::Origin;
    bool yOrigin = y == MergeItemType::Origin;
    if (mode_ == SortMode::OriginFirst) {
        if (xOrigin != yOrigin) {
            return xOrigin ? 1 : -1;
        }
    } else {
        if (xOrigin != yOrigin) {
            return xOrigin ? -1 : 1;
        }
        bool xObject = x == MergeItemType::Object;
        bool yObject = y == MergeItemType::Object;
        if (xObject != yObject) {
            return xObject ? 1 : -1;
        }
    }
    // Types the mode does not separate fall back to their numeric values; comparing instead of
    // subtracting cannot overflow.
    auto a = static_cast<int32_t>(x);
    auto b = static_cast<int32_t>(y);
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace game
