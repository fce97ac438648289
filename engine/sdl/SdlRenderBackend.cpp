/*
 * Draws lists of quads into one frame of fixed size and then shows that frame in a window, hands
 * it back as pixels, or both. The constructor settles on the GPU or software path once, and
 * software_ steers the later calls: textures are kept as SDL textures or as canvas images, and the
 * frame is a target texture or a surface in memory. Draw runs first and leaves a finished frame,
 * which Present and ReadPixels then use without changing it. In software, resized or mirrored
 * quads go through a cache of resampled copies timed by frameNumber_, so changing or destroying a
 * texture must also drop its copies.
 */
#include "engine/sdl/SdlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kCopyEvery = 60;     // frames between sweeps of the resampled copies
constexpr int kCopyIdle = 120;     // frames a copy may go unused before it is dropped
constexpr int kCopyMaxSide = 2048; // larger quads are drawn nearest-sampled

// Bitmaps are 0xRRGGBBAA; SDL's frame and textures are 0xAARRGGBB.
uint32_t ToArgb(uint32_t rgba) {
    // Moves alpha from the lowest byte to the highest and the colours down by one: 0x11223344
    // becomes 0x44112233.
    return (rgba >> 8) | (rgba << 24);
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Positions and sizes are rounded
// separately, so a quad's width does not change as its position moves by fractions.
int Round(float v) {
    return static_cast<int>(std::lround(v));
}

// The clamp comes before the cast, so a value outside 0 to 1 saturates instead of wrapping. For
// example, 0.5 becomes 127.5 and then 128, and 1.2 becomes 255.
uint8_t To8(float v) {
    return static_cast<uint8_t>(Round(std::clamp(v, 0.f, 1.f) * 255.f));
}

// The channels are converted one by one; colour is not multiplied by alpha here.
SoftwareCanvas::Tint ToTint(const Color& c) {
    return {To8(c.r), To8(c.g), To8(c.b), To8(c.a)};
}

} // namespace

// A constructor that throws never reaches the destructor, so each failure below releases by hand
// what was made before it. The window itself is only borrowed and is not destroyed here or in the
// destructor.
SdlRenderBackend::SdlRenderBackend(SDL_Window* window, SdlRenderOptions options)
    : window_(window), width_(options.width), height_(options.height), fonts_(options.fontDirs) {
    SDL_Renderer* windowRenderer = nullptr;
    if (window_) {
        if (!options.software) {
            windowRenderer = SDL_CreateRenderer(
                window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            if (!windowRenderer) {
                Log::Info("SdlRenderBackend", "no accelerated renderer ({}); drawing in software",
                          SDL_GetError());
            }
        }
        if (!windowRenderer) {
            windowRenderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!windowRenderer) {
            throw std::runtime_error(std::string("no renderer: ") + SDL_GetError());
        }
        SDL_RenderSetLogicalSize(windowRenderer, width_, height_);
        SDL_RendererInfo info;
        // The renderer SDL actually gave decides the path, not the option alone. A failed query
        // also counts as software, which needs no target textures.
        software_ = SDL_GetRendererInfo(windowRenderer, &info) != 0 ||
                    (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    } else {
        software_ = true;
    }

    if (software_) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) {
            if (windowRenderer) {
                SDL_DestroyRenderer(windowRenderer);
            }
            throw std::runtime_error(std::string("no frame surface: ") + SDL_GetError());
        }
        // SDL gives the pitch in bytes while the canvas counts in 32-bit pixels, hence the
        // division by 4. The canvas draws straight into the surface, so surface_ has to live as
        // long as drawing goes on.
        canvas_.Bind(static_cast<uint32_t*>(surface_->pixels), width_, height_,
                     surface_->pitch / 4);
        // Without a window neither presenter_ nor frame_ is made, and Present returns early.
        if (windowRenderer) {
            presenter_ = windowRenderer;
            frame_ = SDL_CreateTexture(presenter_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, width_, height_);
        }
    } else {
        renderer_ = windowRenderer;
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   width_, height_);
    }
    if (window_ && !frame_) {
        // The message is copied before the clean-up, since further SDL calls may replace the
        // stored error.
        std::string error = SDL_GetError();
        if (renderer_) {
            SDL_DestroyRenderer(renderer_);
        }
        if (presenter_) {
            SDL_DestroyRenderer(presenter_);
        }
        SDL_FreeSurface(surface_);
        throw std::runtime_error("no frame texture: " + error);
    }
    if (frame_) {
        // The frame must replace what lies under it whatever its alpha bytes hold. In software the
        // clear colour is built with a zero top byte, which blending would treat as transparent.
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    }
    Log::Info("SdlRenderBackend", "drawing {} at {}x{}{}", software_ ? "in software" : "on the GPU",
              width_, height_, window_ ? "" : ", no window");
    if (!software_) {
        // This has to follow the assignment of renderer_, which MakeTexture uses. If it fails,
        // white_ stays null and DrawThroughSdl skips rotated solids.
        white_ = MakeTexture(Bitmap(1, 1, 0xFFFFFFFFu));
    }
}

SdlRenderBackend::~SdlRenderBackend() {
    // Textures go before the renderers because destroying an SDL renderer frees its textures too,
    // and their handles would then dangle. In software these handles are null.
    for (auto& [id, tex] : textures_) {
        if (tex.texture) {
            SDL_DestroyTexture(tex.texture);
        }
    }
    if (white_) {
        SDL_DestroyTexture(white_);
    }
    if (frame_) {
        SDL_DestroyTexture(frame_);
    }
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (presenter_) {
        SDL_DestroyRenderer(presenter_);
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
}

// Makes a GPU texture from a bitmap, converting its pixels through scratch_, which keeps its
// storage between calls. It returns nullptr for an empty bitmap or when SDL fails; the caller owns
// the result.
SDL_Texture* SdlRenderBackend::MakeTexture(const Bitmap& bitmap) {
    if (bitmap.empty()) {
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, bitmap.width, bitmap.height);
    if (!t) {
        Log::Error("SdlRenderBackend", "a {}x{} texture could not be made: {}", bitmap.width,
                   bitmap.height, SDL_GetError());
        return nullptr;
    }
    scratch_.resize(bitmap.pixels.size());
    std::transform(bitmap.pixels.begin(), bitmap.pixels.end(), scratch_.begin(), ToArgb);
    SDL_UpdateTexture(t, nullptr, scratch_.data(), bitmap.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// Ids count up from 1 and are not reused after DestroyTexture. An empty bitmap still gets an id
// and an entry, so it can be filled later by UpdateTexture; until then its quads are skipped.
uint32_t SdlRenderBackend::CreateTexture(const Bitmap& bitmap) {
    uint32_t id = nextId_++;
    Tex& tex = textures_[id];
    tex.width = bitmap.width;
    tex.height = bitmap.height;
    if (software_) {
        tex.image = SoftwareCanvas::FromBitmap(bitmap);
    } else {
        tex.texture = MakeTexture(bitmap);
    }
    return id;
}

void SdlRenderBackend::UpdateTexture(uint32_t id, const Bitmap& bitmap) {
    auto it = textures_.find(id);
    if (it == textures_.end()) {
        return;
    }
    // The copies were resampled from the old pixels and would go on being drawn if they stayed. An
    // unknown id has already returned.
    DropCopies(id);
    Tex& tex = it->second;
    if (software_) {
        // A label that changes every frame comes here every frame: its pixels are reused.
        SoftwareCanvas::FromBitmap(bitmap, tex.image);
        tex.width = bitmap.width;
        tex.height = bitmap.height;
        return;
    }
    // With the size unchanged, the pixels are replaced in place. An SDL texture cannot change its
    // size, so any other case destroys it and makes a new one.
    if (tex.texture && tex.width == bitmap.width && tex.height == bitmap.height) {
        scratch_.resize(bitmap.pixels.size());
        std::transform(bitmap.pixels.begin(), bitmap.pixels.end(), scratch_.begin(), ToArgb);
        SDL_UpdateTexture(tex.texture, nullptr, scratch_.data(), bitmap.width * 4);
        return;
    }
    if (tex.texture) {
        SDL_DestroyTexture(tex.texture);
    }
    tex.texture = MakeTexture(bitmap);
    tex.width = bitmap.width;
    tex.height = bitmap.height;
}

void SdlRenderBackend::DestroyTexture(uint32_t id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) {
        return;
    }
    DropCopies(id);
    if (it->second.texture) {
        SDL_DestroyTexture(it->second.texture);
    }
    textures_.erase(it);
}

// The result is nullptr on the GPU path or for an unknown id. The pointer leads into textures_,
// whose elements do not move when others are added, so it holds until this texture is destroyed.
const SoftwareCanvas::Image* SdlRenderBackend::softwareImage(uint32_t id) const {
    auto it = textures_.find(id);
    return software_ && it != textures_.end() ? &it->second.image : nullptr;
}

// Entries that have been seen but not yet resampled are also in the cache, so only those marked
// made are counted.
size_t SdlRenderBackend::cachedCopies() const {
    return static_cast<size_t>(
        std::count_if(cache_.begin(), cache_.end(), [](const auto& kv) { return kv.second.made; }));
}

// Tuples are ordered by their first field, the texture id, so one texture's entries lie side by
// side. The search key with the lowest value in the other fields lands on the first of them, and
// the loop ends at the next id.
void SdlRenderBackend::DropCopies(uint32_t id) {
    auto first = cache_.lower_bound(
        CopyKey{id, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN});
    auto last = first;
    while (last != cache_.end() && std::get<0>(last->first) == id) {
        ++last;
    }
    cache_.erase(first, last);
}

// An entry last used in frame 100 survives the sweep at 180, since 220 is not below 180, and goes
// at 240. Unused entries may thus outlive kCopyIdle by up to one sweep interval.
void SdlRenderBackend::EvictStaleCopies() {
    std::erase_if(
        cache_, [this](const auto& kv) { return kv.second.lastFrame + kCopyIdle < frameNumber_; });
}

// Returns the copy for this exact source, size and flip, or nullptr while it is not worth making.
// Drawn first in frame 10, an entry counts 1; a second quad in frame 10 adds nothing; frame 11
// counts 2 and makes the copy. Had the next use been frame 12, the count would have restarted at
// 1. The pointer leads into cache_ and holds until the entry is erased.
const SoftwareCanvas::Image* SdlRenderBackend::SizedCopy(uint32_t id, const Tex& tex,
                                                         const SoftwareCanvas::IntRect& src, int w,
                                                         int h, bool flipX, bool flipY) {
    CopyKey key{id, src.x, src.y, src.w, src.h, w, h, (flipX ? 1 : 0) | (flipY ? 2 : 0)};
    Copy& copy = cache_[key];
    // A gap of a frame or more restarts the count but leaves made alone, so a finished copy is
    // still used after a pause until it is evicted.
    if (copy.lastFrame + 1 < frameNumber_) {
        copy.framesSeen = 0;
    }
    if (copy.lastFrame != frameNumber_) {
        copy.framesSeen += 1;
        copy.lastFrame = frameNumber_;
    }
    if (!copy.made && copy.framesSeen >= 2) {
        copy.image = SoftwareCanvas::Resample(tex.image, src, w, h, flipX, flipY);
        copy.made = true;
    }
    return copy.made ? &copy.image : nullptr;
}

// Applies a command's clip only when it differs from the one in force, which clipping_ and clip_
// record. Whoever changes the real clip elsewhere must keep those two in step, as Draw does at its
// start.
void SdlRenderBackend::SetClip(const DrawCommand& c, bool& visible) {
    visible = true;
    if (!c.clipped) {
        if (clipping_) {
            clipping_ = false;
            if (software_) {
                canvas_.SetClip(nullptr);
            } else {
                SDL_RenderSetClipRect(renderer_, nullptr);
            }
        }
        return;
    }
    SoftwareCanvas::IntRect r{Round(c.clip.x), Round(c.clip.y), Round(c.clip.width),
                              Round(c.clip.height)};
    // An empty clip hides the command. The clip in force and its record are both left as they
    // were, so the next command still compares against the truth.
    if (r.w <= 0 || r.h <= 0) {
        visible = false;
        return;
    }
    if (clipping_ && r.x == clip_.x && r.y == clip_.y && r.w == clip_.w && r.h == clip_.h) {
        return;
    }
    clipping_ = true;
    clip_ = r;
    if (software_) {
        canvas_.SetClip(&r);
    } else {
        SDL_Rect sr{r.x, r.y, r.w, r.h};
        SDL_RenderSetClipRect(renderer_, &sr);
    }
}

void SdlRenderBackend::Draw(const DrawList& list, Color clear) {
    ++frameNumber_;
    // The sweep runs before any quad is drawn, so no pointer from SizedCopy is in use when entries
    // are erased.
    if (frameNumber_ % kCopyEvery == 0) {
        EvictStaleCopies();
    }
    // Both paths below lift the real clip as well. Without this reset, a first command with last
    // frame's clip would be taken as already applied and drawn unclipped.
    clipping_ = false;
    // In software, what a later opaque quad hides across the whole frame (a full-screen opaque
    // screen over the board) is neither cleared nor drawn.
    size_t first = 0;
    if (software_) {
        canvas_.SetClip(nullptr);
        SoftwareCanvas::IntRect cover = OpaqueCover(list, first);
        canvas_.Clear((uint32_t(To8(clear.r)) << 16) | (uint32_t(To8(clear.g)) << 8) | To8(clear.b),
                      &cover);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderTarget(renderer_, frame_);
        SDL_SetRenderDrawColor(renderer_, To8(clear.r), To8(clear.g), To8(clear.b), 255);
        SDL_RenderClear(renderer_);
        // SDL fills rectangles without blending by default, so translucent solids would overwrite
        // what is under them.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    const auto& commands = list.commands();
    for (size_t i = first; i < commands.size(); ++i) {
        const auto& c = commands[i];
        bool visible = true;
        SetClip(c, visible);
        if (!visible || c.tint.a <= 0) {
            continue;
        }
        if (software_) {
            DrawSoftware(c);
        } else {
            DrawAccelerated(c);
        }
    }
    if (!software_) {
        // The clip is lifted and the queued commands are submitted, so the frame texture is
        // complete when Draw returns. It stays the render target until Present or ReadPixels
        // switches away.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderFlush(renderer_);
    }
}

// Works out which frame pixels a command surely overwrites, with an empty result whenever that is
// not simple to tell. Alpha is tested after rounding to a byte, so 0.999 counts as opaque because
// it is drawn as 255.
SoftwareCanvas::IntRect SdlRenderBackend::OpaqueRect(const DrawCommand& c) const {
    if (c.rotation != 0 || To8(c.tint.a) != 255) {
        return {};
    }
    int x0 = Round(c.dest.x), y0 = Round(c.dest.y);
    int x1 = x0 + Round(c.dest.width), y1 = y0 + Round(c.dest.height);
    if (c.texture) {
        auto it = textures_.find(c.texture->id());
        if (it == textures_.end() || it->second.image.pixels.empty()) {
            return {};
        }
        // An image opaque but for its rim (rounded corners) covers its inside.
        const auto& image = it->second.image;
        SoftwareCanvas::IntRect src{Round(c.source.x), Round(c.source.y), Round(c.source.width),
                                    Round(c.source.height)};
        if (src.w <= 0 || src.h <= 0) {
            src = {0, 0, image.width, image.height};
        }
        auto inside = SoftwareCanvas::OpaqueInside(image, src, {x0, y0, x1 - x0, y1 - y0});
        if (inside.w <= 0 || inside.h <= 0) {
            return {};
        }
        x0 = inside.x;
        y0 = inside.y;
        x1 = inside.x + inside.w;
        y1 = inside.y + inside.h;
    }
    if (c.clipped) {
        int cx = Round(c.clip.x), cy = Round(c.clip.y);
        x0 = std::max(x0, cx);
        y0 = std::max(y0, cy);
        x1 = std::min(x1, cx + Round(c.clip.width));
        y1 = std::min(y1, cy + Round(c.clip.height));
    }
    // Cutting to the frame lets OpaqueCover recognise a full cover by size alone: on a 720-wide
    // frame, a quad from -10 to 730 becomes 0 to 720.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1) {
        return {};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Finds the area that needs no clearing and the command to start from. If command 4 of 10 is the
// last to cover the whole frame, first is 4 and the result is the whole frame. With no full cover,
// first stays 0, so the command behind the returned rectangle is still drawn.
SoftwareCanvas::IntRect SdlRenderBackend::OpaqueCover(const DrawList& list, size_t& first) const {
    SoftwareCanvas::IntRect best{0, 0, 0, 0};
    first = 0;
    const auto& commands = list.commands();
    for (size_t i = 0; i < commands.size(); ++i) {
        auto r = OpaqueRect(commands[i]);
        // The areas are multiplied in 64 bits so that large sides cannot overflow an int.
        if (int64_t(r.w) * r.h > int64_t(best.w) * best.h) {
            best = r;
        }
        if (r.w == width_ && r.h == height_) {
            first = i;
        }
    }
    return best;
}

void SdlRenderBackend::DrawThroughSdl(const DrawCommand& c, const Tex* tex) {
    SDL_Rect d{Round(c.dest.x), Round(c.dest.y), Round(c.dest.width), Round(c.dest.height)};
    // The pivot is a fraction of the drawn size, while SDL wants pixels from the quad's corner:
    // 0.5 of a width of 100 gives 50.
    SDL_Point center{Round(c.pivot.x * static_cast<float>(d.w)),
                     Round(c.pivot.y * static_cast<float>(d.h))};
    int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_Texture* t = tex ? tex->texture : white_;
    if (!t) {
        return;
    }
    SDL_Rect s{Round(c.source.x), Round(c.source.y), Round(c.source.width), Round(c.source.height)};
    // A null source means the whole texture. That serves an unset source rectangle and the
    // one-pixel white_ alike.
    const SDL_Rect* sp = tex && s.w > 0 && s.h > 0 ? &s : nullptr;
    // The tint is state kept on the texture, so it is set for each quad; otherwise the last quad's
    // tint would carry over. For solids it is what colours white_.
    SDL_SetTextureColorMod(t, To8(c.tint.r), To8(c.tint.g), To8(c.tint.b));
    SDL_SetTextureAlphaMod(t, To8(c.tint.a));
    if (c.rotation == 0 && flip == 0) {
        SDL_RenderCopy(renderer_, t, sp, &d);
    } else {
        SDL_RenderCopyEx(renderer_, t, sp, &d, c.rotation, &center,
                         static_cast<SDL_RendererFlip>(flip));
    }
}

void SdlRenderBackend::DrawAccelerated(const DrawCommand& c) {
    if (c.dest.width <= 0 || c.dest.height <= 0) {
        return;
    }
    if (!c.texture) {
        // SDL's rectangle fill takes no angle, so a turned solid is drawn as the stretched white
        // texture instead.
        if (c.rotation == 0) {
            SDL_Rect d{Round(c.dest.x), Round(c.dest.y), Round(c.dest.width), Round(c.dest.height)};
            SDL_SetRenderDrawColor(renderer_, To8(c.tint.r), To8(c.tint.g), To8(c.tint.b),
                                   To8(c.tint.a));
            SDL_RenderFillRect(renderer_, &d);
        } else {
            DrawThroughSdl(c, nullptr);
        }
        return;
    }
    auto it = textures_.find(c.texture->id());
    if (it != textures_.end() && it->second.texture) {
        DrawThroughSdl(c, &it->second);
    }
}

// Picks the cheapest canvas call that fits: a turned blit for rotation, a fill for solids, a plain
// blit of a ready copy, and otherwise a blit from the original image. Rotated quads do not use the
// copy cache.
void SdlRenderBackend::DrawSoftware(const DrawCommand& c) {
    SoftwareCanvas::IntRect d{Round(c.dest.x), Round(c.dest.y), Round(c.dest.width),
                              Round(c.dest.height)};
    if (d.w <= 0 || d.h <= 0) {
        return;
    }
    const Tex* tex = nullptr;
    if (c.texture) {
        auto it = textures_.find(c.texture->id());
        if (it == textures_.end() || it->second.image.pixels.empty()) {
            return;
        }
        tex = &it->second;
    }
    SoftwareCanvas::Tint tint = ToTint(c.tint);
    SoftwareCanvas::IntRect src{0, 0, d.w, d.h};
    if (tex) {
        src = {Round(c.source.x), Round(c.source.y), Round(c.source.width), Round(c.source.height)};
        if (src.w <= 0 || src.h <= 0) {
            src = {0, 0, tex->width, tex->height};
        }
        // Keeps the source inside the image; the corner is fixed first because the size limits
        // depend on it. In an image 64 wide, x 60 with width 10 is cut to width 4. The drawn size
        // stays as asked, so the smaller part is stretched over it.
        src.x = std::clamp(src.x, 0, tex->width - 1);
        src.y = std::clamp(src.y, 0, tex->height - 1);
        src.w = std::min(src.w, tex->width - src.x);
        src.h = std::min(src.h, tex->height - src.y);
    }
    if (c.rotation != 0) {
        canvas_.BlitTurned(tex ? &tex->image : nullptr, src, d, c.rotation, c.pivot.x, c.pivot.y,
                           c.flipX, c.flipY, tint);
        return;
    }
    if (!tex) {
        canvas_.Fill(d, tint);
        return;
    }
    bool resized = d.w != src.w || d.h != src.h;
    if ((resized || c.flipX || c.flipY) && d.w <= kCopyMaxSide && d.h <= kCopyMaxSide) {
        // A ready copy already has the drawn size and the flips baked in, so it is blitted whole.
        // While there is none, the code below draws from the original.
        if (const auto* copy = SizedCopy(c.texture->id(), *tex, src, d.w, d.h, c.flipX, c.flipY)) {
            canvas_.Blit(*copy, {0, 0, copy->width, copy->height}, d, tint);
            return;
        }
    }
    // The plain blit takes no flips, so a mirrored quad without a copy goes through the turned
    // blit at angle 0.
    if (c.flipX || c.flipY) {
        canvas_.BlitTurned(&tex->image, src, d, 0, 0.5f, 0.5f, c.flipX, c.flipY, tint);
        return;
    }
    canvas_.Blit(tex->image, src, d, tint);
}

void SdlRenderBackend::Present() {
    if (!window_) {
        return;
    }
    SDL_Renderer* shown = presenter_ ? presenter_ : renderer_;
    // In software the finished surface is uploaded to the streaming texture first; on the GPU path
    // frame_ already holds the picture.
    if (presenter_) {
        SDL_UpdateTexture(frame_, nullptr, surface_->pixels, surface_->pitch);
    }
    // Drawing goes back to the window, whose black clear also paints the bars around the view. The
    // copy without rectangles then fills the logical size.
    SDL_SetRenderTarget(shown, nullptr);
    SDL_SetRenderDrawColor(shown, 0, 0, 0, 255);
    SDL_RenderClear(shown);
    SDL_RenderCopy(shown, frame_, nullptr, nullptr);
    SDL_RenderPresent(shown);
}

// Reads the frame itself, not the window, so it works headless too. An empty bitmap means that the
// GPU read failed.
Bitmap SdlRenderBackend::ReadPixels() {
    Bitmap out(width_, height_);
    if (software_) {
        for (int y = 0; y < height_; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
            for (int x = 0; x < width_; ++x) {
                // The shift pushes out the surface's top byte, and full alpha takes the low one:
                // 0x00112233 becomes 0x112233FF.
                out.at(x, y) = (row[x] << 8) | 0xFFu;
            }
        }
        return out;
    }
    SDL_SetRenderTarget(renderer_, frame_);
    bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888,
                                     out.pixels.data(), width_ * 4) == 0;
    // Back to the window, whose logical size also maps the mouse into the view.
    SDL_SetRenderTarget(renderer_, nullptr);
    if (!read) {
        Log::Error("SdlRenderBackend", "the frame could not be read: {}", SDL_GetError());
        return {};
    }
    return out;
}

// A path that is not a regular file returns false without a log line, while a file that cannot be
// decoded is logged. In both cases out is left untouched.
bool SdlRenderBackend::LoadImage(const std::filesystem::path& file, Bitmap& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return false;
    }
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Warn("SdlRenderBackend", "cannot read the image {}: {}", file.string(),
                  IMG_GetError());
        return false;
    }
    out = Bitmap(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // SDL may pad its rows, so each is found through the pitch, while the bitmap's rows are packed
    // at the image's width. The converted format already has the bitmap's 0xRRGGBBAA layout.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
        std::copy(row, row + rgba->w, out.pixels.begin() + static_cast<ptrdiff_t>(y) * rgba->w);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool SdlRenderBackend::SavePng(const Bitmap& bitmap, const std::filesystem::path& file) {
    if (bitmap.empty()) {
        Log::Warn("SdlRenderBackend", "an empty image was not saved to {}", file.string());
        return false;
    }
    // The surface borrows the bitmap's pixels without copying them, and freeing it leaves them
    // alone. The cast is there because SDL takes a non-const pointer.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(bitmap.pixels.data()),
                                                        bitmap.width, bitmap.height, 32,
                                                        bitmap.width * 4, SDL_PIXELFORMAT_RGBA8888);
    bool ok = s && IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok) {
        Log::Warn("SdlRenderBackend", "cannot write the image {}: {}", file.string(),
                  IMG_GetError());
    }
    SDL_FreeSurface(s);
    return ok;
}

} // namespace engine
