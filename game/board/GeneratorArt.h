#pragma once
// Placeholder pictures of a generator's own views while there is no art: the battery gauge
// (its track, fill and over-charge fill), the padlock of a timed box, the power-mode badge, the
// glow of a generator ready to spawn, and the characters of its small countdown text.

#include <string>
#include <string_view>

namespace game {

class GeneratorArt {
public:
    static void Register();

    static constexpr std::string_view kGaugeTrack = "Img/Board/Generator/GaugeTrack";
    static constexpr std::string_view kGaugeFill = "Img/Board/Generator/GaugeFill";
    static constexpr std::string_view kGaugeOver = "Img/Board/Generator/GaugeOver";
    static constexpr std::string_view kLock = "Img/Board/Generator/Lock";
    static constexpr std::string_view kPower = "Img/Board/Generator/Power";
    static constexpr std::string_view kActive = "Img/Board/Generator/Active";
    static constexpr std::string_view kTextBack = "Img/Board/Generator/TextBack";
    // One character of a countdown ("0" to "9" and ":").
    static std::string Glyph(char c);
};

} // namespace game
