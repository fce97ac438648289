#pragma once
// The dump's "textFit": every label on screen whose text does not show whole in its box (after
// its own shrinking and wrapping), with its path, the language and the text, so that a script
// or test run in each language finds a cut line without looking at pictures.

#include <nlohmann/json.hpp>

#include "engine/event/Event.h"

namespace game {

class TextFitReport {
public:
    // The labels that do not fit, parents before children.
    static nlohmann::ordered_json Collect();
    // Adds the section to the running engine's report for as long as the handle lives.
    [[nodiscard]] static engine::Subscription Add();
};

} // namespace game
