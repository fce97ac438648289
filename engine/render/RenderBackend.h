#pragma once
// What a drawing back end provides: textures, executing a frame's draw list, font metrics and
// rasterising, and reading the last frame back. The SDL back end implements it for windows
// and --headless; NullRenderBackend serves tests that draw nothing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"

namespace engine {

struct FontStyle {
    int pixelSize = 24;
    bool bold = false;
    bool operator==(const FontStyle&) const = default;
};

// Text metrics and glyph rasterising, with a fallback chain of fonts for scripts the first
// font lacks (Korean, Japanese, Chinese).
class IFontBackend {
public:
    virtual ~IFontBackend() = default;
    // Height of one line, and the distance from its top to the baseline.
    virtual float LineHeight(const FontStyle& style) = 0;
    virtual float Ascent(const FontStyle& style) = 0;
    // Horizontal advance of one code point.
    virtual float Advance(char32_t codepoint, const FontStyle& style) = 0;
    // One line of text in white with coverage in alpha; LineHeight tall.
    virtual Bitmap RasterizeLine(std::u32string_view text, const FontStyle& style) = 0;
};

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual uint32_t CreateTexture(const Bitmap& bitmap) = 0;
    virtual void UpdateTexture(uint32_t id, const Bitmap& bitmap) = 0;
    virtual void DestroyTexture(uint32_t id) = 0;
    // Clears to the colour and draws the list onto the game view.
    virtual void Draw(const DrawList& list, Color clear) = 0;
    // Shows the drawn frame (a no-op without a window).
    virtual void Present() = 0;
    // The last drawn frame of the game view.
    virtual Bitmap ReadPixels() = 0;
    virtual IFontBackend& fonts() = 0;
    // Image files: decoding (PNG and the other formats the back end knows) and writing PNG.
    // A back end without a decoder draws placeholders for every picture.
    virtual bool DecodesImages() const { return true; }
    virtual bool LoadImage(const std::filesystem::path& file, Bitmap& out) = 0;
    virtual bool SavePng(const Bitmap& bitmap, const std::filesystem::path& file) = 0;
};

// Approximate metrics and blank images: lets the game and its tests run without SDL.
class NullFontBackend : public IFontBackend {
public:
    float LineHeight(const FontStyle& style) override;
    float Ascent(const FontStyle& style) override;
    float Advance(char32_t codepoint, const FontStyle& style) override;
    Bitmap RasterizeLine(std::u32string_view text, const FontStyle& style) override;
};

class NullRenderBackend : public IRenderBackend {
public:
    uint32_t CreateTexture(const Bitmap& bitmap) override { return nextId_++; }
    void UpdateTexture(uint32_t id, const Bitmap& bitmap) override {}
    void DestroyTexture(uint32_t id) override {}
    void Draw(const DrawList& list, Color clear) override { lastCommandCount_ = list.size(); }
    void Present() override {}
    Bitmap ReadPixels() override { return {}; }
    IFontBackend& fonts() override { return fonts_; }
    bool DecodesImages() const override { return false; }
    bool LoadImage(const std::filesystem::path& file, Bitmap& out) override { return false; }
    bool SavePng(const Bitmap& bitmap, const std::filesystem::path& file) override { return false; }
    size_t lastCommandCount() const { return lastCommandCount_; }

private:
    uint32_t nextId_ = 1;
    size_t lastCommandCount_ = 0;
    NullFontBackend fonts_;
};

} // namespace engine
