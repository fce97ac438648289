#pragma once
// The built-in weight tables of the spawn rules: which level a generator of a level throws
// (shifted by the luck of an out-game work item), and the two tables of the magic pot. Every
// read returns a fresh array; the tables themselves never change.

#include <cstdint>
#include <vector>

namespace game {

class BoardSpawnRates {
public:
    // Generator levels with a row of level weights.
    static constexpr int32_t kMinLevel = 3;
    static constexpr int32_t kMaxLevel = 8;
    // How far one luck level moves weight from the low values to the high ones.
    static constexpr float kLuckShift = 0.1f;

    // The weights of values 1, 2, ... for `level`, shifted by `luckyLevel`; empty for a level
    // without a row.
    std::vector<float> GetRates() const;
    // The magic pot's tables for a pot level 1 to 3 (`level`); empty beyond them.
    std::vector<float> GetMagicItemRates() const;
    std::vector<float> GetRewardBoxRates() const;

    void SetLevel(int32_t level) { level_ = level; }
    void SetLuckyLevel(int32_t luckyLevel) { luckyLevel_ = luckyLevel; }
    int32_t level() const { return level_; }
    int32_t luckyLevel() const { return luckyLevel_; }

private:
    int32_t level_ = 1;
    int32_t luckyLevel_ = 0;
};

} // namespace game
