/*
 * Measures and draws lines of text with SDL_ttf, using a regular and a bold chain of font files
 * found once at construction. GlyphFor picks the first face in the chain that has a code point and
 * remembers its advance; Advance and RasterizeLine both use that result, so measured and drawn
 * widths agree. Open, MetricsFor and GlyphFor fill their caches on first use, and the fonts stay
 * open until the destructor. With no face in the chain, sizes come from estimate_ and lines are
 * blank.
 */
#include "engine/sdl/SdlFontBackend.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Finds a file by name in the folders, each searched to any depth, first folder first.
fs::path FindFont(const std::vector<fs::path>& dirs, const std::string& name) {
    for (const auto& dir : dirs) {
        // Errors go to ec instead of being thrown, so a missing or unreadable folder only moves
        // the search on to the next one.
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            continue;
        }
        // A file directly in the folder is found without walking the tree below it.
        if (fs::exists(dir / name, ec)) {
            return dir / name;
        }
        for (fs::recursive_directory_iterator
                 it(dir, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec)) {
            if (it->path().filename() == name) {
                return it->path();
            }
        }
    }
    // An empty path means the font was not found; the constructor tests for it.
    return {};
}

// Encodes each code point in one to four bytes, six bits to each trailing byte: U+00E9 becomes C3
// A9, and U+D55C becomes ED 95 9C.
std::string ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Packs the code point into bits 0 to 20 (the highest, 0x10FFFF, fits), the size into bits 21 to
// 36 and bold into bit 40. 'A' at size 32, not bold, gives 0x41 + (32 << 21) = 0x4000041.
uint64_t GlyphKey(char32_t cp, const FontStyle& style) {
    return static_cast<uint64_t>(cp) | (static_cast<uint64_t>(style.pixelSize & 0xFFFF) << 21) |
           (static_cast<uint64_t>(style.bold) << 40);
}

} // namespace

// The order is the priority, since FindFont takes the first match: the caller's folders, the
// environment's, the user's, then the system's. The narrow system folders come before their
// parents, so a usual install is found before the large trees are walked.
std::vector<fs::path> SdlFontBackend::SearchDirs(const std::vector<fs::path>& extraDirs) {
    std::vector<fs::path> dirs = extraDirs;
    if (const char* env = std::getenv("QUILLORY_FONT_DIR"); env && *env) {
        dirs.emplace_back(env);
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        dirs.push_back(fs::path(home) / ".local/share/fonts");
    }
    for (const char* d :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/wqy",
          "/usr/share/fonts/truetype", "/usr/share/fonts", "/usr/local/share/fonts"}) {
        dirs.emplace_back(d);
    }
    return dirs;
}

SdlFontBackend::SdlFontBackend(std::vector<fs::path> extraDirs) {
    auto dirs = SearchDirs(extraDirs);
    fs::path sans = FindFont(dirs, "DejaVuSans.ttf");
    fs::path sansBold = FindFont(dirs, "DejaVuSans-Bold.ttf");
    fs::path cjk = FindFont(dirs, "wqy-microhei.ttc");
    if (!sans.empty()) {
        // The order of the pushes is the fallback order: GlyphFor tries these faces from the
        // front, and face 0 also sets the line metrics.
        regular_.push_back({sans, false});
    }
    if (!sansBold.empty()) {
        bold_.push_back({sansBold, false});
    } else if (!sans.empty()) {
        // Without a real bold file, the regular one stands in and Open has SDL_ttf thicken it.
        bold_.push_back({sans, true});
    }
    if (!cjk.empty()) {
        regular_.push_back({cjk, false});
        bold_.push_back({cjk, true});
    } else {
        Log::Warn("SdlFontBackend", "no font for Korean, Japanese and Chinese was found "
                                    "(install fonts-wqy-microhei)");
    }
    if (regular_.empty()) {
        Log::Error("SdlFontBackend", "no font file was found (install fonts-dejavu-core or set "
                                     "QUILLORY_FONT_DIR); text is drawn blank");
    }
}

SdlFontBackend::~SdlFontBackend() {
    // Fonts can be closed only while SDL_ttf is running. Entries may be null, because Open also
    // stores failures.
    if (TTF_WasInit()) {
        for (auto& [key, font] : open_) {
            if (font) {
                TTF_CloseFont(font);
            }
        }
    }
}

std::vector<fs::path> SdlFontBackend::Chain(bool bold) const {
    std::vector<fs::path> out;
    for (const auto& f : bold ? bold_ : regular_) {
        out.push_back(f.file);
    }
    return out;
}

const std::vector<SdlFontBackend::Face>& SdlFontBackend::FacesFor(const FontStyle& style) const {
    return style.bold ? bold_ : regular_;
}

// face is an index into FacesFor(style), so that chain must not be empty; callers check this
// first. Sizes below 1 are opened as 1.
TTF_Font* SdlFontBackend::Open(const FontStyle& style, int face) {
    int size = std::max(1, style.pixelSize);
    auto key = std::make_tuple(style.bold, face, size);
    auto it = open_.find(key);
    if (it != open_.end()) {
        return it->second;
    }
    const Face& f = FacesFor(style)[static_cast<size_t>(face)];
    TTF_Font* font = TTF_OpenFont(f.file.c_str(), size);
    if (!font) {
        Log::Error("SdlFontBackend", "cannot open the font {}: {}", f.file.string(),
                   TTF_GetError());
    } else {
        // Advances are summed per code point, so the drawn line must not kern.
        TTF_SetFontKerning(font, 0);
        if (f.synthesizeBold) {
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        }
    }
    // A failed open is stored as null too, so the file is not tried, or the error logged, again
    // for this key.
    open_.emplace(key, font);
    return font;
}

const SdlFontBackend::Metrics& SdlFontBackend::MetricsFor(const FontStyle& style) {
    auto key = std::make_pair(style.pixelSize, style.bold);
    auto it = metrics_.find(key);
    if (it != metrics_.end()) {
        return it->second;
    }
    Metrics m;
    // The first face sets the line so that a fallback glyph never moves the baseline.
    if (TTF_Font* font = FacesFor(style).empty() ? nullptr : Open(style, 0)) {
        m.ascent = TTF_FontAscent(font);
        m.lineHeight = TTF_FontHeight(font);
    } else {
        // Reached when the chain is empty or its first face could not be opened.
        m.ascent = static_cast<int>(estimate_.Ascent(style));
        m.lineHeight = static_cast<int>(estimate_.LineHeight(style));
    }
    return metrics_.emplace(key, m).first->second;
}

const SdlFontBackend::Glyph& SdlFontBackend::GlyphFor(char32_t cp, const FontStyle& style) {
    uint64_t key = GlyphKey(cp, style);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) {
        return it->second;
    }
    Glyph g;
    const auto& faces = FacesFor(style);
    // Control characters take no room; RasterizeLine also leaves them out of what it draws, so the
    // pen stays in step.
    if (cp < 0x20) {
        g.advance = 0;
    } else if (faces.empty()) {
        g.advance = static_cast<int>(estimate_.Advance(cp, style));
    } else {
        // The first face that has the glyph, else the first face's replacement box.
        g.face = 0;
        for (int i = 0; i < static_cast<int>(faces.size()); ++i) {
            // Faces are opened only as far as the search goes, so a later font file is not loaded
            // until a character needs it.
            TTF_Font* font = Open(style, i);
            if (font && TTF_GlyphIsProvided32(font, cp)) {
                g.face = i;
                break;
            }
        }
        int minx, maxx, miny, maxy, advance = 0;
        TTF_Font* font = Open(style, g.face);
        if (font && TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) {
            g.advance = advance;
        }
    }
    return glyphs_.emplace(key, g).first->second;
}

float SdlFontBackend::LineHeight(const FontStyle& style) {
    return static_cast<float>(MetricsFor(style).lineHeight);
}

float SdlFontBackend::Ascent(const FontStyle& style) {
    return static_cast<float>(MetricsFor(style).ascent);
}

float SdlFontBackend::Advance(char32_t codepoint, const FontStyle& style) {
    return static_cast<float>(GlyphFor(codepoint, style).advance);
}

Bitmap SdlFontBackend::RasterizeLine(std::u32string_view text, const FontStyle& style) {
    const Metrics& m = MetricsFor(style);
    int width = 0;
    for (char32_t c : text) {
        width += GlyphFor(c, style).advance;
    }
    // Pixels are RGBA with alpha in the low byte: the line starts as fully transparent white, and
    // drawing changes alpha alone. Empty text still gives a bitmap one pixel wide.
    Bitmap out(std::max(1, width), std::max(1, m.lineHeight), 0xFFFFFF00u);
    if (FacesFor(style).empty()) {
        return out;
    }
    // Runs of code points that share a face are drawn in one go, each at its pen position.
    int pen = 0;
    size_t i = 0;
    // For two Latin letters with advances 20 and 18 from face 0 and a Korean one with 32 from face
    // 1, the first run is drawn at pen 0 and the second at pen 38, in a bitmap 70 wide.
    while (i < text.size()) {
        int face = GlyphFor(text[i], style).face;
        size_t j = i;
        int runAdvance = 0;
        while (j < text.size() && GlyphFor(text[j], style).face == face) {
            runAdvance += GlyphFor(text[j], style).advance;
            ++j;
        }
        std::u32string run;
        for (size_t k = i; k < j; ++k) {
            if (text[k] >= 0x20) {
                run += text[k];
            }
        }
        TTF_Font* font = Open(style, face);
        if (font && !run.empty()) {
            SDL_Surface* s =
                TTF_RenderUTF8_Blended(font, ToUtf8(run).c_str(), {255, 255, 255, 255});
            // SDL_ttf draws blended text in ARGB8888 already: a copy would change nothing.
            SDL_Surface* argb =
                s && s->format->format == SDL_PIXELFORMAT_ARGB8888
                    ? s
                    : (s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr);
            if (argb) {
                // Shifts the run so that its baseline meets the line's: with a line ascent of 30
                // and a face ascent of 26, it starts 4 rows down. A taller face gives a negative
                // shift, and the rows that fall outside are skipped.
                int top = m.ascent - TTF_FontAscent(font);
                SDL_LockSurface(argb);
                for (int y = 0; y < argb->h; ++y) {
                    int dy = y + top;
                    if (dy < 0 || dy >= out.height) {
                        continue;
                    }
                    // Rows are pitch bytes apart, which may be more than four times the width.
                    const auto* row = reinterpret_cast<const uint32_t*>(
                        static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
                    for (int x = 0; x < argb->w; ++x) {
                        int dx = x + pen;
                        if (dx < 0 || dx >= out.width) {
                            continue;
                        }
                        uint32_t a = row[x] >> 24;
                        uint32_t& dst = out.at(dx, dy);
                        // A run's surface can be wider than its advances and reach into the next
                        // one, so the stronger alpha stays: 90 drawn over 200 leaves 200.
                        dst = 0xFFFFFF00u | std::max(a, dst & 0xFFu);
                    }
                }
                SDL_UnlockSurface(argb);
            } else {
                Log::Warn("SdlFontBackend", "a line could not be drawn: {}", TTF_GetError());
            }
            // Without a conversion both pointers name the same surface, which must be freed once.
            if (argb != s) {
                SDL_FreeSurface(argb);
            }
            SDL_FreeSurface(s);
        }
        // The pen moves by the summed advances, not the surface width, and does so even when the
        // run could not be drawn, so later runs keep their places.
        pen += runAdvance;
        i = j;
    }
    return out;
}

} // namespace engine
