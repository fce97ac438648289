/*
 * Turns the stored level into a copy of one weight row and, for generator levels, moves weight
 * along it by luck; the pot tables are read as they stand. The getters take no arguments, so
 * SetLevel and SetLuckyLevel have to come before a read: the starting level 1 has no generator
 * row.
 */
#include "game/board/BoardSpawnRates.h"

#include <cstddef>

namespace game {

namespace {

// Rows for generator levels 3 to 8; entry i weighs value i + 1, each row sums to 100.
const std::vector<std::vector<float>> kBaseRates = {
    {99, 1},           {95, 4, 1},           {85, 10, 4, 1},
    {80, 10, 6, 3, 1}, {70, 8, 10, 7, 4, 1}, {60, 5, 15, 10, 6, 3, 1},
};

// By pot level 1 to 3.
const std::vector<std::vector<float>> kPortalMagicItemRates = {
    {80, 20, 0}, {0, 78.5f, 21.5f}, {0, 50, 50}};
const std::vector<std::vector<float>> kPortalRewardBoxRates = {
    {100, 0, 0}, {30, 70, 0}, {0, 60, 40}};

// Levels count from 1 and rows from 0, so level 3 reads row 2, while level 0 or 4 gives an empty
// array.
std::vector<float> PotRow(const std::vector<std::vector<float>>& table, int32_t level) {
    if (level < 1 || level > static_cast<int32_t>(table.size())) {
        return {};
    }
    return table[static_cast<std::size_t>(level - 1)];
}

} // namespace

std::vector<float> BoardSpawnRates::GetRates() const {
    if (level_ < kMinLevel || level_ > kMaxLevel) {
        return {};
    }
    std::vector<float> rates = kBaseRates[static_cast<std::size_t>(level_ - kMinLevel)];
    const float shift = kLuckShift * static_cast<float>(luckyLevel_);
    auto less = [&](std::size_t i) { rates[i] -= shift; };
    auto more = [&](std::size_t i) { rates[i] += shift; };
    const std::size_t n = rates.size();
    // Whatever is taken is given back elsewhere, so the sum holds: level 5 at luck 10 shifts 1,
    // and 85, 10, 4, 1 becomes 84, 9, 5, 2. Level 3 needs its own case because with two entries
    // the default would take from and give to the same pair.
    switch (level_) {
    case 3:
        less(0);
        more(1);
        break;
    case 4:
        less(0);
        more(2);
        break;
    case 8:
        less(1);
        less(2);
        more(5);
        more(6);
        break;
    default:
        less(0);
        less(1);
        more(n - 2);
        more(n - 1);
        break;
    }
    return rates;
}

std::vector<float> BoardSpawnRates::GetMagicItemRates() const {
    return PotRow(kPortalMagicItemRates, level_);
}

std::vector<float> BoardSpawnRates::GetRewardBoxRates() const {
    return PotRow(kPortalRewardBoxRates, level_);
}

} // namespace game
