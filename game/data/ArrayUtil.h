#pragma once
// Shuffling with the game's random stream: each element draws one key and the elements are
// ordered by key, equal keys keeping their order, into a new array.

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace game {

class ArrayUtil {
public:
    template <class T, class Random>
    static std::vector<T> Shuffle(const std::vector<T>& array, Random& random) {
        std::uniform_int_distribution<int32_t> keyOf(0, INT32_MAX);
        std::vector<std::pair<int32_t, size_t>> keyed;
        keyed.reserve(array.size());
        for (size_t i = 0; i < array.size(); ++i) {
            keyed.emplace_back(keyOf(random), i);
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        out.reserve(array.size());
        for (const auto& [key, index] : keyed) {
            out.push_back(array[index]);
        }
        return out;
    }
};

} // namespace game
