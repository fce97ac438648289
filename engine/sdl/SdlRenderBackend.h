#pragma once
// The SDL renderer behind engine::IRenderBackend. Every frame is drawn into an image of the
// game view's size: with a window, into a target texture that Present letterboxes into the
// window; headless, straight into a software surface. So ReadPixels always returns the game
// view at its own size, whatever the window's.
//
// The software renderer is several times slower when it scales, so a textured quad drawn at a
// size (or flip) other than its source's gets a cached copy of that size once the same size
// was drawn on two frames running; a size that changes every frame (a tween) is drawn scaled.

#include <cstdint>
#include <filesystem>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/sdl/SdlFontBackend.h"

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

    // What was made: the software renderer or an accelerated one, and how many sized copies
    // are cached now.
    bool software() const { return software_; }
    size_t cachedCopies() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Tex {
        SDL_Texture* texture = nullptr; // nullptr for an empty bitmap
        int width = 0;
        int height = 0;
    };
    // A sized copy: texture, source rectangle, drawn size and flips.
    using CopyKey = std::tuple<uint32_t, int, int, int, int, int, int, int>;
    struct Copy {
        SDL_Texture* texture = nullptr;
        uint64_t lastFrame = 0;
        int framesSeen = 0;
    };

    void DrawCommand(const struct DrawCommand& c);
    SDL_Texture* SizedCopy(uint32_t id, const Tex& tex, const int src[4], int w, int h, int flip);
    void DropCopies(uint32_t id);
    void EvictStaleCopies();
    SDL_Texture* MakeTexture(const Bitmap& bitmap);
    void BindFrameTarget();

    SDL_Window* window_;
    int width_;
    int height_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // headless frame
    SDL_Texture* frame_ = nullptr;   // windowed frame
    SDL_Texture* white_ = nullptr;   // 1x1, for rotated solids
    bool software_ = false;
    std::unordered_map<uint32_t, Tex> textures_;
    uint32_t nextId_ = 1;
    std::map<CopyKey, Copy> cache_;
    uint64_t frameNumber_ = 0;
    bool targetSwitched_ = false;
    std::vector<uint32_t> scratch_;
    SdlFontBackend fonts_;
};

} // namespace engine
