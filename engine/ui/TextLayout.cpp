/*
 * Turns UTF-8 text into positioned lines for a label. Parse decodes the bytes and splits them into
 * runs of one style, reading a few tags; Layout flattens the runs into measured glyphs, cuts them
 * into line ranges, builds pieces per run and line, then truncates and aligns. The break rules for
 * Chinese, Japanese and Korean sit in small character tests that the line breaker consults. No
 * state is kept between calls, and a piece points back to its run by index, so the caller must
 * keep the run list it passed in.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

// The high bits of the first byte give the sequence length, and each following byte adds six bits.
// E2 82 AC starts with 2, becomes 0x82, then 0x20AC, the euro sign. Malformed input yields U+FFFD
// in place of an error.
std::u32string TextLayout::Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        char32_t cp;
        size_t len;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if ((b >> 5) == 0x6) {
            cp = b & 0x1F;
            len = 2;
        } else if ((b >> 4) == 0xE) {
            cp = b & 0x0F;
            len = 3;
        } else if ((b >> 3) == 0x1E) {
            cp = b & 0x07;
            len = 4;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Checked before the loop below reads ahead, which would otherwise run past the end of the
        // view. A sequence cut off by the end gives one replacement character and ends the
        // decoding.
        if (i + len > s.size()) {
            out.push_back(U'\uFFFD');
            break;
        }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 0x2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only the lead byte is skipped, so the byte that broke the sequence is read afresh:
            // C3 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The reverse of Decode: the size of the code point picks one to four bytes, six bits in each byte
// after the first. 0x20AC gives E2 82 AC. The reserve is a lower bound, exact for plain ASCII.
std::string TextLayout::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

namespace {
// The style in force at a point in the text. A size of 0 means the label's font size, and without
// hasColor the label's colour is used.
struct Style {
    bool bold = false;
    int size = 0;
    bool hasColor = false;
    Color color;
};

enum class TagKind { None, Color, ColorEnd, Bold, BoldEnd, Size, SizeEnd, Break };

// Reads a tag starting at '<'; returns its kind and length, or None when it is not one.
TagKind ReadTag(std::u32string_view s, size_t at, size_t& length, Color& color, int& size) {
    // The first '>' ahead ends the candidate, however far away it is. In "a < b <b>x" the first
    // '<' yields the body " b <b", which matches nothing, so it stays as text and the second '<'
    // is then read as a tag.
    size_t close = s.find(U'>', at);
    if (close == std::u32string_view::npos) {
        return TagKind::None;
    }
    std::string body;
    for (size_t i = at + 1; i < close; ++i) {
        // Tag bodies are ASCII, and a larger code point would be mangled by the cast below.
        if (s[i] > 0x7F) {
            return TagKind::None;
        }
        body.push_back(static_cast<char>(s[i]));
    }
    // Counts both brackets, so "<b>" gives 3. It is set before the tag is recognised, so it means
    // something only when the returned kind is not None.
    length = close - at + 1;
    if (body == "b") {
        return TagKind::Bold;
    }
    if (body == "/b") {
        return TagKind::BoldEnd;
    }
    if (body == "/color") {
        return TagKind::ColorEnd;
    }
    if (body == "/size") {
        return TagKind::SizeEnd;
    }
    if (body == "br" || body == "br/" || body == "br /") {
        return TagKind::Break;
    }
    if (body.rfind("color=", 0) == 0) {
        std::string value = body.substr(6);
        // Quotes are optional but must come as a pair; the length test keeps a lone quote from
        // counting as both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        // Room for '#' and six or eight digits. Short names such as "red" are refused, and the tag
        // then shows as text.
        if (value.size() != 7 && value.size() != 9) {
            return TagKind::None;
        }
        return Color::TryParseHtml(value.c_str(), color) ? TagKind::Color : TagKind::None;
    }
    if (body.rfind("size=", 0) == 0) {
        const char* b = body.data() + 5;
        const char* e = body.data() + body.size();
        auto [p, ec] = std::from_chars(b, e, size);
        // The number must fill the whole value and lie from 1 to 1000, so "size=20px" and "size=0"
        // are shown as typed.
        if (ec != std::errc() || p != e || size <= 0 || size > 1000) {
            return TagKind::None;
        }
        return TagKind::Size;
    }
    return TagKind::None;
}
} // namespace

// Walks the characters with a stack of styles: an opening tag pushes a changed copy of the current
// style and a matching closing tag pops it. Tags that are not recognised or do not match stay in
// the text as written. An opening tag left unclosed applies to the end of the text.
std::vector<TextRun> TextLayout::Parse(std::string_view utf8, bool richText) {
    std::u32string s = Decode(utf8);
    std::vector<TextRun> runs;
    if (!richText) {
        if (!s.empty()) {
            runs.push_back(TextRun{std::move(s)});
        }
        return runs;
    }
    // The plain style at the bottom is never popped, since closes() pops only when an opener is on
    // record; the style stack thus stays one deeper than the opener stack.
    std::vector<Style> stack{Style{}};
    std::vector<TagKind> open;
    auto emit = [&](char32_t c) {
        const Style& st = stack.back();
        // A run starts when a character arrives in a new style, not when a tag is read, so
        // "<b></b>" leaves no empty run behind.
        if (runs.empty() || runs.back().bold != st.bold || runs.back().size != st.size ||
            runs.back().hasColor != st.hasColor || !(runs.back().color == st.color)) {
            TextRun r;
            r.bold = st.bold;
            r.size = st.size;
            r.hasColor = st.hasColor;
            r.color = st.color;
            runs.push_back(std::move(r));
        }
        runs.back().text.push_back(c);
    };
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == U'<') {
            size_t len = 0;
            Color color;
            int size = 0;
            TagKind k = ReadTag(s, i, len, color, size);
            auto closes = [&](TagKind opener) {
                // Only the innermost open tag can be closed. In "<b><size=30>x</b>" the "</b>"
                // does not match the open size, so it is shown as text and both styles stay on.
                if (open.empty() || open.back() != opener) {
                    return false;
                }
                open.pop_back();
                stack.pop_back();
                return true;
            };
            bool taken = true;
            switch (k) {
            case TagKind::Bold: {
                Style st = stack.back();
                st.bold = true;
                stack.push_back(st);
                open.push_back(k);
                break;
            }
            case TagKind::Color: {
                Style st = stack.back();
                st.hasColor = true;
                st.color = color;
                stack.push_back(st);
                open.push_back(k);
                break;
            }
            case TagKind::Size: {
                Style st = stack.back();
                st.size = size;
                stack.push_back(st);
                open.push_back(k);
                break;
            }
            case TagKind::BoldEnd:
                taken = closes(TagKind::Bold);
                break;
            case TagKind::ColorEnd:
                taken = closes(TagKind::Color);
                break;
            case TagKind::SizeEnd:
                taken = closes(TagKind::Size);
                break;
            case TagKind::Break:
                emit(U'\n');
                break;
            case TagKind::None:
                taken = false;
                break;
            }
            if (taken) {
                // The loop's own increment adds the last step: "<b>" at index 0 moves i to 2, and
                // reading goes on at 3.
                i += len - 1;
                continue;
            }
        }
        emit(s[i]);
    }
    return runs;
}

std::u32string TextLine::Characters() const {
    std::u32string s;
    for (const auto& p : pieces) {
        s += p.text;
    }
    return s;
}

// Ranges include both ends. Full-width punctuation counts as well, so a break beside it is allowed
// here and then held back by the opening and closing mark lists.
bool TextLayout::IsCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || // Hangul Jamo
           (c >= 0x2E80 && c <= 0x2FDF) || // CJK radicals
           (c >= 0x3000 && c <= 0x30FF) || // CJK punctuation, Hiragana, Katakana
           (c >= 0x3130 && c <= 0x318F) || // Hangul compatibility Jamo
           (c >= 0x31F0 && c <= 0x31FF) || // Katakana extensions
           (c >= 0x3400 && c <= 0x4DBF) || // CJK extension A
           (c >= 0x4E00 && c <= 0x9FFF) || // CJK unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) || // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) || // CJK compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) || // full-width forms
           (c >= 0x20000 && c <= 0x2FFFF); // CJK extensions B and on
}

namespace {
// Characters that may not begin a line (closing marks, small kana, the prolonged sound mark).
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"、。，．！？）」』】〕〉》〙〗”’：；ー…・々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
        U"！），．：；？］｝｡｣､･ｰ";
    static constexpr std::u32string_view kAsciiClosing = U".,!?;:)]}%";
    return kClosing.find(c) != std::u32string_view::npos ||
           kAsciiClosing.find(c) != std::u32string_view::npos;
}

// Closing punctuation, which may hang past a line's edge after a CJK character.
bool HangsAtEdge(char32_t c) {
    // Narrower than the list above: small kana, the prolonged sound mark and '%' may not begin a
    // line, yet they do not hang past the edge either.
    static constexpr std::u32string_view kHanging =
        U"、。，．！？）」』】〕〉》”’：；…｡｣､.,!?;:)]}";
    return kHanging.find(c) != std::u32string_view::npos;
}

// Characters that may not end a line (opening marks).
bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（「『【〔〈《〘〖“‘（［｛｢([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}
} // namespace

// One CJK neighbour is enough to allow a break, so a line may split between "字" and "A" but not
// between "A" and "b". Closing marks hold on to the character before them and opening marks to the
// one after, so neither "か？" nor "（字" is split.
bool TextLayout::CanBreakBetween(char32_t before, char32_t after) {
    if (IsSpace(before) || IsSpace(after)) {
        return false; // spaces are break points of their own
    }
    if (!IsCjk(before) && !IsCjk(after)) {
        return false;
    }
    return !NoBreakBefore(after) && !NoBreakAfter(before);
}

TextLayoutResult TextLayout::Layout(const std::vector<TextRun>& runs, const TextSettings& settings,
                                    IFontBackend& fonts) {
    // Flatten to characters with their run and advance.
    struct Glyph {
        char32_t c;
        size_t run;
        float advance;
    };
    std::vector<Glyph> glyphs;
    for (size_t r = 0; r < runs.size(); ++r) {
        // A run's own size replaces the label's, while bold from either one is enough. styleOf
        // below must follow the same rule, or pieces would be drawn in a style other than the one
        // measured.
        FontStyle style{runs[r].size > 0 ? runs[r].size : settings.fontSize,
                        runs[r].bold || settings.bold};
        for (char32_t c : runs[r].text) {
            if (c == U'\r') {
                continue; // "\r\n" from a text file breaks the line once
            }
            // A newline stays in the list as a glyph without width, because the line breaker looks
            // for it there.
            float adv = c == U'\n' ? 0.f : fonts.Advance(c, style);
            glyphs.push_back({c, r, adv});
        }
    }
    auto styleOf = [&](size_t run) {
        return FontStyle{runs[run].size > 0 ? runs[run].size : settings.fontSize,
                         runs[run].bold || settings.bold};
    };
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    const float maxWidth = settings.extents.x;

    // Line ranges [begin, end) over glyphs, trailing spaces left out.
    struct Range {
        size_t begin, end;
    };
    std::vector<Range> ranges;
    size_t n = glyphs.size();
    size_t lineStart = 0;
    size_t i = 0;
    auto trimEnd = [&](size_t b, size_t e) {
        while (e > b && IsSpace(glyphs[e - 1].c)) {
            --e;
        }
        return e;
    };
    auto skipSpaces = [&](size_t k) {
        while (k < n && IsSpace(glyphs[k].c)) {
            ++k;
        }
        return k;
    };
    float width = 0;
    size_t lastBreak = 0; // a glyph index a line may start at, or 0 for none
    bool brokeWord = false;
    float hanging = 0;      // how far hanging closing marks reach past the edge
    bool hangsHere = false; // the line has marks hanging past its edge
    while (i < n) {
        const Glyph& g = glyphs[i];
        if (g.c == U'\n') {
            // The newline itself belongs to no line. Unlike the hanging flag, the reach in hanging
            // is kept across lines, since it is the largest over the whole block.
            ranges.push_back({lineStart, trimEnd(lineStart, i)});
            lineStart = i + 1;
            i = lineStart;
            width = 0;
            lastBreak = 0;
            hangsHere = false;
            continue;
        }
        // Noted before the width test, so the glyph that overflows can itself begin the next line.
        if (i > lineStart && !IsSpace(g.c)) {
            char32_t prev = glyphs[i - 1].c;
            if (IsSpace(prev) || CanBreakBetween(prev, g.c)) {
                lastBreak = i;
            }
        }
        // Spaces never trigger a wrap, as they are trimmed at a line's end. Requiring i >
        // lineStart puts at least one glyph on each wrapped line, so the loop moves on even when a
        // glyph is wider than the box. The small margin absorbs rounding in the summed advances.
        if (wrap && !IsSpace(g.c) && i > lineStart && width + g.advance > maxWidth + 0.01f) {
            // A closing mark hangs past the edge rather than taking the character before it
            // down to a line of its own ("か?" alone).
            if (HangsAtEdge(g.c) && (IsCjk(glyphs[i - 1].c) || hangsHere)) {
                hangsHere = true;
                // With a limit of 50 and a line already 50 wide, a mark of 10 reaches 10 past the
                // edge. The fit test below allows for that much.
                hanging = std::max(hanging, width + g.advance - maxWidth);
                width += g.advance;
                ++i;
                continue;
            }
            // With advances of 10 and a limit of 50, "abc defg" overflows at "e" (index 5). The
            // last break is at "d" (index 4), so the first line is "abc" with its space trimmed,
            // and "defg" is measured again from "d".
            size_t breakAt = lastBreak > lineStart ? lastBreak : i;
            if (breakAt == i && !IsSpace(glyphs[i - 1].c) &&
                !CanBreakBetween(glyphs[i - 1].c, g.c)) {
                brokeWord = true; // no break point on the line: the word is cut
            }
            size_t end = trimEnd(lineStart, breakAt);
            if (end == lineStart) {
                end = breakAt; // nothing but spaces before: never an empty line
            }
            ranges.push_back({lineStart, end});
            lineStart = skipSpaces(breakAt);
            i = lineStart;
            width = 0;
            lastBreak = 0;
            hangsHere = false;
            continue;
        }
        width += g.advance;
        ++i;
    }
    // Adds the last line. Empty text still gets one empty line, so it has a height, and a final
    // newline opens an empty line after it: "a" with a newline gives two.
    if (lineStart < n || ranges.empty() || (n > 0 && glyphs[n - 1].c == U'\n')) {
        ranges.push_back({lineStart, trimEnd(lineStart, n)});
    }

    TextLayoutResult result;
    FontStyle base{settings.fontSize, settings.bold};
    float y = 0;
    for (const Range& r : ranges) {
        TextLine line;
        // Starting from the label's own font keeps empty lines, and lines of smaller runs, at the
        // normal height; larger runs raise it below.
        line.height = fonts.LineHeight(base);
        line.ascent = fonts.Ascent(base);
        float x = 0;
        for (size_t k = r.begin; k < r.end; ++k) {
            const Glyph& g = glyphs[k];
            // Each change of run starts a new piece, whose x is where the line has got to so far;
            // the alignment step at the end shifts it.
            if (line.pieces.empty() || line.pieces.back().run != g.run) {
                TextPiece p;
                p.run = g.run;
                p.x = x;
                FontStyle st = styleOf(g.run);
                p.size = st.pixelSize;
                p.bold = st.bold;
                line.pieces.push_back(std::move(p));
                line.height = std::max(line.height, fonts.LineHeight(st));
                line.ascent = std::max(line.ascent, fonts.Ascent(st));
            }
            line.pieces.back().text.push_back(g.c);
            line.pieces.back().width += g.advance;
            x += g.advance;
        }
        line.width = x;
        line.top = y;
        // Spacing scales the step between lines but not the height of the last one. Two lines of
        // 30 at a spacing of 1.5 have tops 0 and 45 and a block height of 75.
        y += line.height * settings.lineSpacing;
        result.lines.push_back(std::move(line));
    }
    if (!result.lines.empty()) {
        const TextLine& last = result.lines.back();
        result.height = last.top + last.height;
    }
    for (const TextLine& l : result.lines) {
        result.width = std::max(result.width, l.width);
    }
    // Judged before any line is dropped, so truncated text still reports that it does not fit,
    // which best fit depends on. Width counts only when wrapping; there the width test also
    // catches a single glyph wider than the box, which is not recorded as a cut word.
    result.fits = result.height <= settings.extents.y + 0.01f &&
                  (!wrap || (!brokeWord && result.width <= maxWidth + hanging + 0.01f));
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        // Lines that do not fit are dropped; the first line always shows.
        size_t keep = result.lines.size();
        // Lines go from the bottom up until one ends inside the rect. With three lines of 30 in a
        // height of 70, the third ends at 90 and is dropped, and the second ends at 60 and stays.
        while (keep > 1) {
            const TextLine& l = result.lines[keep - 1];
            if (l.top + l.height <= settings.extents.y + 0.01f) {
                break;
            }
            --keep;
        }
        if (keep < result.lines.size()) {
            result.lines.resize(keep);
            result.truncated = true;
            result.height = result.lines.back().top + result.lines.back().height;
            // The widest line may be among those dropped, and the alignment below measures against
            // this width.
            result.width = 0;
            for (const TextLine& l : result.lines) {
                result.width = std::max(result.width, l.width);
            }
        }
    }
    // Lines aligned inside the block.
    float align = static_cast<float>(static_cast<int>(settings.alignment) % 3) * 0.5f;
    for (TextLine& l : result.lines) {
        // Lines are aligned to the widest line, not to the rect; placing the block in the rect is
        // left to the caller. A centred line of 60 in a block of 100 moves by 20, and rounding
        // keeps the shift on whole pixels.
        float offset = std::round((result.width - l.width) * align);
        for (TextPiece& p : l.pieces) {
            p.x += offset;
        }
    }
    return result;
}

} // namespace engine
