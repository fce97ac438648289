#include <gtest/gtest.h>

#include "engine/render/RenderBackend.h"
#include "engine/ui/TextLayout.h"

using namespace engine;

namespace {

// At size 20 the null font backend gives Latin 11 px, spaces 6 px, CJK 20 px, lines 24 px.
std::vector<std::string> Lines(std::string_view text, float width, int size = 20,
                               bool rich = false) {
    NullFontBackend fonts;
    TextSettings s;
    s.fontSize = size;
    s.extents = {width, 1000};
    auto layout = TextLayout::Layout(TextLayout::Parse(text, rich), s, fonts);
    std::vector<std::string> out;
    for (const auto& l : layout.lines) {
        out.push_back(TextLayout::Encode(l.Characters()));
    }
    return out;
}

using V = std::vector<std::string>;

TEST(TextLayoutTest, RichTextTagsBecomeStyledRuns) {
    auto runs =
        TextLayout::Parse("a<b>b<color=#FF000080>c</color></b><size=30>d</size><br>e", true);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, U"a");
    EXPECT_FALSE(runs[0].bold);
    EXPECT_EQ(runs[1].text, U"b");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[2].text, U"c");
    EXPECT_TRUE(runs[2].bold);
    ASSERT_TRUE(runs[2].hasColor);
    EXPECT_FLOAT_EQ(runs[2].color.r, 1.f);
    EXPECT_NEAR(runs[2].color.a, 128 / 255.f, 1e-4);
    EXPECT_EQ(runs[3].text, U"d");
    EXPECT_EQ(runs[3].size, 30);
    EXPECT_EQ(runs[4].text, U"\ne");
    EXPECT_EQ(runs[4].size, 0);
}

TEST(TextLayoutTest, MalformedOrUnknownTagsStayAsWritten) {
    struct Case {
        const char* input;
        const char* shown;
    } cases[] = {
        {"<i>x</i>", "<i>x</i>"},
        {"</b>x", "</b>x"},
        {"<color=red>x</color>", "<color=red>x</color>"},
        {"<color=#FFF>x", "<color=#FFF>x"},
        {"<size=abc>x", "<size=abc>x"},
        {"a < b", "a < b"},
        {"<b>open", "open"},
        {"<b>x</color>", "x</color>"},
    };
    for (const auto& c : cases) {
        std::u32string shown;
        for (const auto& r : TextLayout::Parse(c.input, true)) {
            shown += r.text;
        }
        EXPECT_EQ(TextLayout::Encode(shown), c.shown) << c.input;
    }
    // Without rich text every tag is text.
    EXPECT_EQ(TextLayout::Parse("<b>x</b>", false).at(0).text, U"<b>x</b>");
}

TEST(TextLayoutTest, WrapsEnglishAtSpacesAndKeepsWordsWhole) {
    // "hello" is 55 px, a space 6 px: two words need 116 px.
    EXPECT_EQ(Lines("hello world", 116), (V{"hello world"}));
    EXPECT_EQ(Lines("hello world", 115), (V{"hello", "world"}));
    EXPECT_EQ(Lines("hello big world", 130), (V{"hello big", "world"}));
    // A word wider than the line breaks between letters.
    EXPECT_EQ(Lines("abcdefgh", 50), (V{"abcd", "efgh"}));
    // Explicit breaks, from text and from <br>.
    EXPECT_EQ(Lines("ab\ncd", 500), (V{"ab", "cd"}));
    EXPECT_EQ(Lines("ab\r\ncd", 500), (V{"ab", "cd"}));
    EXPECT_EQ(Lines("ab<br>cd", 500, 20, true), (V{"ab", "cd"}));
}

TEST(TextLayoutTest, BreaksKoreanAndJapaneseBetweenCharacters) {
    // Hangul syllables are 20 px: three fit in 60 px.
    EXPECT_EQ(Lines("안녕하세요", 60), (V{"안녕하", "세요"}));
    // Japanese breaks anywhere except before closing marks, which stay with the character
    // before them.
    EXPECT_EQ(Lines("こんにちは", 40), (V{"こん", "にち", "は"}));
    EXPECT_EQ(Lines("あい。う", 40), (V{"あい。", "う"}));
    // Mixed: the Latin word stays whole next to CJK.
    EXPECT_EQ(Lines("漢字hello", 70), (V{"漢字", "hello"}));
}

TEST(TextLayoutTest, ClosingMarksHangPastTheEdgeAndCutWordsDoNotFit) {
    NullFontBackend fonts;
    struct Case {
        const char* text;
        float width;
        V lines;
        bool fits;
    } cases[] = {
        // A closing mark after a CJK character hangs past the edge instead of taking the
        // character down with it ("か?" alone on the last line).
        {"ますか?", 60, {"ますか?"}, true},
        {"ますか？次", 60, {"ますか？", "次"}, true},
        {"あい?」う", 40, {"あい?」", "う"}, true},
        // Latin text keeps breaking before its word.
        {"ab cd.", 50, {"ab", "cd."}, true},
        // A word wider than the line is cut, and a cut word does not fit.
        {"abcdefgh", 50, {"abcd", "efgh"}, false},
        {"hello world", 115, {"hello", "world"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextSettings s;
        s.fontSize = 20;
        s.extents = {c.width, 1000};
        auto layout = TextLayout::Layout(TextLayout::Parse(c.text, false), s, fonts);
        V lines;
        for (const auto& l : layout.lines) {
            lines.push_back(TextLayout::Encode(l.Characters()));
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(layout.fits, c.fits);
    }
}

TEST(TextLayoutTest, AlignmentTruncationAndLineSpacing) {
    NullFontBackend fonts;
    TextSettings s;
    s.fontSize = 20;
    s.extents = {200, 50};
    s.alignment = TextAnchor::UpperRight;
    auto runs = TextLayout::Parse("ab\nabcd\nx", false);
    auto layout = TextLayout::Layout(runs, s, fonts);
    // Two 24 px lines fit in 50 px; the third is dropped.
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_TRUE(layout.truncated);
    EXPECT_FLOAT_EQ(layout.width, 44);
    EXPECT_FLOAT_EQ(layout.lines[0].pieces[0].x, 22); // right-aligned in the block
    EXPECT_FLOAT_EQ(layout.lines[1].pieces[0].x, 0);

    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.lineSpacing = 1.5f;
    layout = TextLayout::Layout(runs, s, fonts);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_FLOAT_EQ(layout.lines[2].top, 72);
    EXPECT_FLOAT_EQ(layout.height, 96);
    EXPECT_FALSE(layout.fits);
}

} // namespace
