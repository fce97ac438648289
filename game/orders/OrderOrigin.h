#pragma once
// A generator chain that issues customer orders, with the number of its latest order.

#include <cstdint>

namespace game {

class OrderOrigin {
public:
    explicit OrderOrigin(int32_t group) : Group(group) {}

    // The chain, and the number of the latest order it issued (0 before the first).
    int32_t Group = 0;
    int32_t OrderNums = 0;
};

} // namespace game
