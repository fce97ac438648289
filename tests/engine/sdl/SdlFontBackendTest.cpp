/*
 * Measures and rasterizes text with the fonts installed on the machine, through a chain of font
 * files that are tried in turn. The tests tie three things together: the advance of single
 * characters, the size of a rasterized line and the ink found in it. The SDL context is created
 * first in each test, so it outlives the font back ends. Exact widths depend on the installed
 * fonts, so the checks use ratios and sums instead of fixed numbers.
 */
#include <gtest/gtest.h>

#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlFontBackend.h"
#include "engine/testing/TempDir.h"

using namespace engine;

namespace {

// A column counts once, at its first pixel with more than half coverage; the inner loop then
// stops.
int InkedColumns(const Bitmap& b) {
    int count = 0;
    for (int x = 0; x < b.width; ++x) {
        for (int y = 0; y < b.height; ++y) {
            if ((b.at(x, y) & 0xFF) > 128) {
                ++count;
                break;
            }
        }
    }
    return count;
}

} // namespace

TEST(SdlFontBackend, FallsBackForKoreanJapaneseAndChinese) {
    SdlContext context{true};
    SdlFontBackend fonts;
    ASSERT_TRUE(fonts.available());
    // One font for Latin text and at least one fallback behind it.
    ASSERT_GE(fonts.Chain(false).size(), 2u) << "the system's CJK font was not found";
    FontStyle style{32, false};
    for (std::u32string text :
         {std::u32string(U"퀼로리 상점"), std::u32string(U"こんにちは"), std::u32string(U"商店")}) {
        float width = 0;
        for (char32_t c : text) {
            width += fonts.Advance(c, style);
        }
        // These glyphs are about as wide as the font size. One character is left out of the count
        // to allow for the narrow space, and a fifth is taken off as margin: the six Korean
        // characters must exceed 32 * 5 * 0.8 = 128.
        EXPECT_GT(width, 32.f * static_cast<float>(text.size() - 1) * 0.8f);
        Bitmap line = fonts.RasterizeLine(text, style);
        // The bitmap is exactly as wide as the summed advances, cut to a whole number, so text can
        // be laid out from Advance alone.
        EXPECT_EQ(line.width, static_cast<int>(width));
        EXPECT_EQ(line.height, static_cast<int>(fonts.LineHeight(style)));
        EXPECT_GT(InkedColumns(line), line.width / 3) << "glyphs drawn, not blank boxes";
    }
}

// The sizes differ by a factor of 3, and 2.5 leaves room for rounding in the line heights. A
// newline takes no width.
TEST(SdlFontBackend, MetricsFollowTheStyleAndMixedLinesShareOneBaseline) {
    SdlContext context{true};
    SdlFontBackend fonts;
    FontStyle small{16, false};
    FontStyle big{48, false};
    FontStyle bold{48, true};
    EXPECT_GT(fonts.LineHeight(big), fonts.LineHeight(small) * 2.5f);
    EXPECT_GT(fonts.Ascent(big), 0);
    EXPECT_LT(fonts.Ascent(big), fonts.LineHeight(big));
    EXPECT_GE(fonts.Advance(U'W', bold), fonts.Advance(U'W', big));
    EXPECT_EQ(fonts.Advance(U'\n', big), 0);
    EXPECT_EQ(fonts.Advance(U'a', big), fonts.Advance(U'a', big)) << "cached and stable";

    Bitmap mixed = fonts.RasterizeLine(U"Shop 상점", big);
    float expected = 0;
    for (char32_t c : std::u32string_view(U"Shop 상점")) {
        expected += fonts.Advance(c, big);
    }
    EXPECT_EQ(mixed.width, static_cast<int>(expected));
    EXPECT_EQ(mixed.height, static_cast<int>(fonts.LineHeight(big)));
    // Every pixel is white; only the coverage varies.
    for (uint32_t p : mixed.pixels) {
        // Setting the alpha byte to full leaves red, green and blue to be compared, so all three
        // must be 255.
        ASSERT_EQ(p | 0xFFu, 0xFFFFFFFFu);
    }
    EXPECT_EQ(fonts.RasterizeLine(U"", big).width, 1);
}

// The linked file is the front of the other chain, so a different width for "m" proves that the
// folder's file is really used and not merely listed. The end of the chain stays the same, which
// keeps the system's fallbacks.
TEST(SdlFontBackend, AFolderGivenFirstOverridesTheSystemFonts) {
    SdlContext context{true};
    engine::testing::TempDir temp;
    const auto& dir = temp.path;
    SdlFontBackend system;
    ASSERT_TRUE(system.available());
    // Any font file under the expected name stands in for the regular face.
    std::filesystem::path serif = system.Chain(true).front();
    std::filesystem::create_symlink(serif, dir / "DejaVuSans.ttf");
    SdlFontBackend overridden({dir});
    EXPECT_EQ(overridden.Chain(false).front(), dir / "DejaVuSans.ttf");
    EXPECT_EQ(overridden.Chain(false).back(), system.Chain(false).back())
        << "the rest of the chain still comes from the system";
    FontStyle style{40, false};
    EXPECT_NE(overridden.Advance(U'm', style), system.Advance(U'm', style));
}
