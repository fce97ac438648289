#pragma once
// The SDL renderer behind engine::IRenderBackend. Every frame is drawn at the game view's own
// size, so ReadPixels returns the view whatever the window's size; a window shows it
// letterboxed (the renderer's logical size).
//
// With an accelerated renderer the frame is a target texture drawn by the GPU. In software
// (always headless) the frame is a surface in memory drawn by SoftwareCanvas alone, which
// blends several times faster than SDL's own blitter, turned quads included; textures then
// live only as SoftwareCanvas images. A textured quad drawn at a size (or flip) other than its
// source's gets a resampled copy of that size once the same size was drawn on two frames
// running; a size that changes every frame (a tween) is drawn nearest-sampled.

#include <cstdint>
#include <filesystem>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/sdl/SdlFontBackend.h"
#include "engine/sdl/SoftwareCanvas.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

struct SdlRenderOptions {
    int width = 720;
    int height = 1280;
    // The software renderer even with a window (headless always uses it).
    bool software = false;
    std::vector<std::filesystem::path> fontDirs;
};

class SdlRenderBackend : public IRenderBackend {
public:
    // window: nullptr for headless. Throws std::runtime_error when no renderer can be made.
    SdlRenderBackend(SDL_Window* window, SdlRenderOptions options = {});
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // IRenderBackend
    uint32_t CreateTexture(const Bitmap& bitmap) override;
    void UpdateTexture(uint32_t id, const Bitmap& bitmap) override;
    void DestroyTexture(uint32_t id) override;
    void Draw(const DrawList& list, Color clear) override;
    void Present() override;
    Bitmap ReadPixels() override;
    IFontBackend& fonts() override { return fonts_; }
    bool LoadImage(const std::filesystem::path& file, Bitmap& out) override;
    bool SavePng(const Bitmap& bitmap, const std::filesystem::path& file) override;

    // Whether frames are drawn in software, and how many resampled copies are kept now.
    bool software() const { return software_; }
    size_t cachedCopies() const;
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels software drawing keeps of a texture (premultiplied), or nullptr.
    const SoftwareCanvas::Image* softwareImage(uint32_t id) const;

private:
    // A texture: an SDL texture on the GPU, an image in software.
    struct Tex {
        SDL_Texture* texture = nullptr; // GPU only; nullptr for an empty bitmap
        int width = 0;
        int height = 0;
        SoftwareCanvas::Image image; // software only
    };
    // A resampled copy: texture, source rectangle, drawn size and flips.
    using CopyKey = std::tuple<uint32_t, int, int, int, int, int, int, int>;
    struct Copy {
        SoftwareCanvas::Image image;
        bool made = false;
        uint64_t lastFrame = 0;
        int framesSeen = 0;
    };

    // Drawing one command on either path.
    void DrawAccelerated(const DrawCommand& c);
    void DrawSoftware(const DrawCommand& c);
    // A textured or solid quad through SDL's renderer, turned and mirrored as asked.
    void DrawThroughSdl(const DrawCommand& c, const Tex* tex);
    const SoftwareCanvas::Image* SizedCopy(uint32_t id, const Tex& tex,
                                           const SoftwareCanvas::IntRect& src, int w, int h,
                                           bool flipX, bool flipY);
    // The largest rectangle that the list paints with opaque pixels: no clear is needed there.
    // The part of the frame a command leaves opaque (empty if none), the largest such part of
    // the list, and the last command that covers the whole frame (0 if none).
    SoftwareCanvas::IntRect OpaqueRect(const DrawCommand& c) const;
    SoftwareCanvas::IntRect OpaqueCover(const DrawList& list, size_t& first) const;
    // Upkeep of copies, textures and the clip.
    void DropCopies(uint32_t id);
    void EvictStaleCopies();
    SDL_Texture* MakeTexture(const Bitmap& bitmap);
    void SetClip(const DrawCommand& c, bool& visible);

    // The view and how it is drawn.
    SDL_Window* window_;
    int width_;
    int height_;
    bool software_ = false;
    // The window's accelerated renderer (nullptr in software).
    SDL_Renderer* renderer_ = nullptr;
    // Software with a window: the window's own renderer, which only shows surface_.
    SDL_Renderer* presenter_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* frame_ = nullptr; // the GPU frame, or the streaming texture presenter_ shows
    SDL_Texture* white_ = nullptr; // 1x1, for rotated solids
    SoftwareCanvas canvas_;
    bool clipping_ = false;
    SoftwareCanvas::IntRect clip_;
    // Textures by id, and the resampled copies.
    std::unordered_map<uint32_t, Tex> textures_;
    uint32_t nextId_ = 1;
    std::map<CopyKey, Copy> cache_;
    uint64_t frameNumber_ = 0;
    std::vector<uint32_t> scratch_;
    SdlFontBackend fonts_;
};

} // namespace engine
