#pragma once
// Turns a label's text into styled runs (the rich-text subset <color=#RRGGBB[AA]>, <b>,
// <size=N>, <br>) and lays the runs out in lines: breaks at spaces and explicit line breaks,
// between any two CJK characters, never inside a Latin word unless it alone is too wide.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A stretch of text in one style; '\n' inside marks a line break.
struct TextRun {
    std::u32string text;
    bool bold = false;
    int size = 0; // 0: the label's own size
    bool hasColor = false;
    Color color;
    bool operator==(const TextRun&) const = default;
};

struct TextSettings {
    int fontSize = 24;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    Vec2 extents; // the rect's size
};

// A piece of a line in one run's style, placed from the line's left edge.
struct TextPiece {
    size_t run = 0;
    std::u32string text;
    float x = 0;
    float width = 0;
    int size = 0;
    bool bold = false;
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0;
    float height = 0; // the tallest piece's line height
    float ascent = 0;
    float top = 0; // distance from the block's top
    // The line's characters, for tests and measuring.
    std::u32string Characters() const;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float width = 0;  // the widest line
    float height = 0; // from the first line's top to the last line's bottom
    // Whether every line fits the extents (best fit shrinks until it does).
    bool fits = true;
    bool truncated = false;
};

class TextLayout {
public:
    // Plain text becomes one run; with rich text the tags are taken out. Unknown or malformed
    // tags stay in the text as they were written.
    static std::vector<TextRun> Parse(std::string_view utf8, bool richText);
    static std::u32string Decode(std::string_view utf8);
    static std::string Encode(std::u32string_view text);

    static TextLayoutResult Layout(const std::vector<TextRun>& runs, const TextSettings& settings,
                                   IFontBackend& fonts);

    // Whether a line may break between these two characters without a space.
    static bool CanBreakBetween(char32_t before, char32_t after);
    static bool IsCjk(char32_t c);
};

} // namespace engine
