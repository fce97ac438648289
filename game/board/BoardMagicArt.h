#pragma once
// The magic pot's and tools' own placeholder pictures while there is no art: the dark pill
// under the pot's gauge, the sparkle a tool leaves on its target, and the characters of the
// small board labels ("12/48", "+6", "LV.3"), with the helper that lays such a label out.

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace game {

class BoardMagicArt {
public:
    static void Register();

    static constexpr std::string_view kGaugeBack = "Img/Board/Magic/GaugeBack";
    static constexpr std::string_view kSparkle = "Img/Board/Magic/Sparkle";
    // One label character: digits, letters, '/', '+' and '.'.
    static std::string Glyph(char c);

    // Replaces the holder's label with `text`, centred, one sprite per character.
    static void SetLabel(engine::GameObject& holder, std::string_view text, float glyphWidth,
                         float glyphHeight, int order);
};

} // namespace game
