#pragma once
// Shuffling with the game's random stream: each element draws one key and the elements are
// ordered by key, equal keys keeping their order, into a new array.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace game {

class ArrayUtil {
public:
    template <class T, class Random>
    static std::vector<T> Shuffle(const std::vector<T>& array, Random& random) {
        // The stream's raw output is the key: no distribution, so a seed shuffles alike with
        // every standard library.
        std::vector<std::pair<uint64_t, size_t>> keyed;
        keyed.reserve(array.size());
        for (size_t i = 0; i < array.size(); ++i) {
            keyed.emplace_back(static_cast<uint64_t>(random() - Random::min()), i);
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
