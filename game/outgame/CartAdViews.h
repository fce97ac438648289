#pragma once
// The rewarded-ad cart's count of the ads it paid today, kept in the save record's log store.
// The cart (MovingCart) reads it and counts through here.

namespace game {

class CartAdViews {
public:
    static constexpr const char* kKey = "MovingCartAdview/count";

    static int Count();
    static void Reset();
    // Counts one more paid ad; false, and nothing counted, once `cap` were counted.
    static bool CountOne(int cap);
};

} // namespace game
