#pragma once
// The weighted pick that every random table of the game goes through. Weights are any
// non-negative scale (the tables use percentages). The random stream is the caller's: the
// game's own seeded generator, so a seeded run repeats its picks.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace game {

template <class T>
class RandomPicker {
public:
    // Construction: values with one weight each, or weights alone for picks by index.
    RandomPicker(std::vector<T> values, std::vector<float> probabilities)
        : values_(std::move(values)), probabilities_(std::move(probabilities)) {
        if (values_.size() != probabilities_.size()) {
            engine::Log::Info("RandomPicker",
                              "The number of values must be equal to the number of probabilities.");
        }
    }
    explicit RandomPicker(std::vector<float> probabilities)
        : probabilities_(std::move(probabilities)) {}

    // The value whose running weight first reaches a draw in [0, total]; the last value when
    // none does or when there are no weights at all. Needs at least one value.
    template <class Random>
    T PickRandomValue(Random& random) const {
        if (probabilities_.empty()) {
            return values_.back();
        }
        float r = Draw(random);
        float sum = 0;
        for (size_t i = 0; i < values_.size(); ++i) {
            sum += i < probabilities_.size() ? probabilities_[i] : 0.f;
            if (r <= sum) {
                return values_[i];
            }
        }
        return values_.back();
    }

    // The same walk over the weights alone; -1 without weights.
    template <class Random>
    int PickRandomIndex(Random& random) const {
        if (probabilities_.empty()) {
            return -1;
        }
        float r = Draw(random);
        float sum = 0;
        for (size_t i = 0; i < probabilities_.size(); ++i) {
            sum += probabilities_[i];
            if (r <= sum) {
                return static_cast<int>(i);
            }
        }
        return static_cast<int>(probabilities_.size()) - 1;
    }

    const std::vector<T>& values() const { return values_; }
    const std::vector<float>& probabilities() const { return probabilities_; }

private:
    // Uniform in [0, total] with both ends reachable, straight from the stream's output so a
    // seed gives the same picks with every standard library.
    template <class Random>
    float Draw(Random& random) const {
        float total = 0;
        for (float p : probabilities_) {
            total += p;
        }
        auto span = static_cast<double>(Random::max() - Random::min());
        double u = static_cast<double>(random() - Random::min()) / span;
        return static_cast<float>(total * u);
    }

    std::vector<T> values_;
    std::vector<float> probabilities_;
};

} // namespace game
