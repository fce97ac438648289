#pragma once
// The order engine's draws from the game's seeded stream, read from its raw output so that a
// seed gives the same orders with every standard library.

#include <cstdint>
#include <random>

namespace game::order_random {

// Uniform in [lo, hi], both ends included; lo when the range is empty.
inline int32_t Between(std::mt19937_64& random, int32_t lo, int32_t hi) {
    if (hi <= lo) {
        return lo;
    }
    auto span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    return static_cast<int32_t>(lo + static_cast<int64_t>(random() % span));
}

// A roll from 1 to 100.
inline int32_t Percent(std::mt19937_64& random) {
    return Between(random, 1, 100);
}

} // namespace game::order_random
