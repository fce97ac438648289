#pragma once
// Text through SDL_ttf with a fallback chain: DejaVu Sans (or its bold face) first, then
// WenQuanYi Micro Hei for Korean, Japanese and Chinese. The font files are found at run time
// in the usual Debian folders; QUILLORY_FONT_DIR or the folders given to the constructor are
// searched first. Glyph metrics are cached per code point and style.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

struct _TTF_Font;

namespace engine {

class SdlFontBackend : public IFontBackend {
public:
    explicit SdlFontBackend(std::vector<std::filesystem::path> extraDirs = {});
    ~SdlFontBackend() override;
    SdlFontBackend(const SdlFontBackend&) = delete;
    SdlFontBackend& operator=(const SdlFontBackend&) = delete;

    float LineHeight(const FontStyle& style) override;
    float Ascent(const FontStyle& style) override;
    float Advance(char32_t codepoint, const FontStyle& style) override;
    Bitmap RasterizeLine(std::u32string_view text, const FontStyle& style) override;

    // False when no font file was found; text then has estimated metrics and blank images.
    bool available() const { return !regular_.empty(); }
    // The files of the chain for a style, first to last.
    std::vector<std::filesystem::path> Chain(bool bold) const;

    // The folders searched, in order: extra ones, QUILLORY_FONT_DIR, the system's.
    static std::vector<std::filesystem::path>
    SearchDirs(const std::vector<std::filesystem::path>& extraDirs);

private:
    // One face of the chain; a face without a bold file is emboldened by the library.
    struct Face {
        std::filesystem::path file;
        bool synthesizeBold = false;
    };
    // Line metrics of a style, and one code point's advance and face.
    struct Metrics {
        int ascent = 0;
        int lineHeight = 0;
    };
    struct Glyph {
        int advance = 0;
        int face = 0; // index in the chain
    };

    // Lookups, each cached on first use.
    const std::vector<Face>& FacesFor(const FontStyle& style) const;
    _TTF_Font* Open(const FontStyle& style, int face);
    const Metrics& MetricsFor(const FontStyle& style);
    const Glyph& GlyphFor(char32_t codepoint, const FontStyle& style);

    // The chains for regular and bold text.
    std::vector<Face> regular_;
    std::vector<Face> bold_;
    // Open fonts by (bold, face index, pixel size); nullptr when a file failed to open.
    std::map<std::tuple<bool, int, int>, _TTF_Font*> open_;
    std::map<std::pair<int, bool>, Metrics> metrics_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    // Estimated metrics when no font file was found.
    NullFontBackend estimate_;
};

} // namespace engine
