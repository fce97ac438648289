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

constexpr int kCopyEvery = 60;     // frames between sweeps of the sized copies
constexpr int kCopyIdle = 120;     // frames a copy may go unused before it is dropped
constexpr int kCopyMaxSide = 2048; // larger quads are drawn scaled

// Bitmaps are 0xRRGGBBAA; the renderer's native format is 0xAARRGGBB.
uint32_t ToArgb(uint32_t rgba) {
    return (rgba >> 8) | (rgba << 24);
}

uint8_t To8(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

int Round(float v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Window* window, SdlRenderOptions options)
    : window_(window), width_(options.width), height_(options.height), fonts_(options.fontDirs) {
    if (window_) {
        if (!options.software) {
            renderer_ = SDL_CreateRenderer(window_, -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            if (!renderer_) {
                Log::Info("SdlRenderBackend", "no accelerated renderer ({}); drawing in software",
                          SDL_GetError());
            }
        }
        if (!renderer_) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_) {
            throw std::runtime_error(std::string("no renderer: ") + SDL_GetError());
        }
        SDL_RenderSetLogicalSize(renderer_, width_, height_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   width_, height_);
        if (!frame_) {
            SDL_DestroyRenderer(renderer_);
            throw std::runtime_error(std::string("no frame texture: ") + SDL_GetError());
        }
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    } else {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) {
            SDL_FreeSurface(surface_);
            throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
        }
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || !window_;
        Log::Info("SdlRenderBackend", "renderer {} at {}x{}", info.name, width_, height_);
    }
    Bitmap white(1, 1, 0xFFFFFFFFu);
    white_ = MakeTexture(white);
}

SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [key, copy] : cache_) {
        SDL_DestroyTexture(copy.texture);
    }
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
    SDL_DestroyRenderer(renderer_);
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
}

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
    // Scaling in software is drawn nearest (a tween's in-between frames); the sized copies
    // are made with linear filtering. Hardware filters linearly for free.
    SDL_SetTextureScaleMode(t, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return t;
}

uint32_t SdlRenderBackend::CreateTexture(const Bitmap& bitmap) {
    uint32_t id = nextId_++;
    textures_[id] = Tex{MakeTexture(bitmap), bitmap.width, bitmap.height};
    return id;
}

void SdlRenderBackend::UpdateTexture(uint32_t id, const Bitmap& bitmap) {
    auto it = textures_.find(id);
    if (it == textures_.end()) {
        return;
    }
    DropCopies(id);
    Tex& tex = it->second;
    if (tex.texture && tex.width == bitmap.width && tex.height == bitmap.height) {
        scratch_.resize(bitmap.pixels.size());
        std::transform(bitmap.pixels.begin(), bitmap.pixels.end(), scratch_.begin(), ToArgb);
        SDL_UpdateTexture(tex.texture, nullptr, scratch_.data(), bitmap.width * 4);
        return;
    }
    if (tex.texture) {
        SDL_DestroyTexture(tex.texture);
    }
    tex = Tex{MakeTexture(bitmap), bitmap.width, bitmap.height};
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

void SdlRenderBackend::DropCopies(uint32_t id) {
    auto first = cache_.lower_bound(
        CopyKey{id, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN});
    auto last = first;
    while (last != cache_.end() && std::get<0>(last->first) == id) {
        SDL_DestroyTexture(last->second.texture);
        ++last;
    }
    cache_.erase(first, last);
}

void SdlRenderBackend::EvictStaleCopies() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.lastFrame + kCopyIdle < frameNumber_) {
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t SdlRenderBackend::cachedCopies() const {
    return static_cast<size_t>(std::count_if(cache_.begin(), cache_.end(),
                                             [](const auto& kv) { return kv.second.texture; }));
}

void SdlRenderBackend::BindFrameTarget() {
    SDL_SetRenderTarget(renderer_, frame_);
}

SDL_Texture* SdlRenderBackend::SizedCopy(uint32_t id, const Tex& tex, const int src[4], int w,
                                         int h, int flip) {
    CopyKey key{id, src[0], src[1], src[2], src[3], w, h, flip};
    Copy& copy = cache_[key];
    if (copy.lastFrame + 1 < frameNumber_) {
        copy.framesSeen = 0;
    }
    if (copy.lastFrame != frameNumber_) {
        copy.framesSeen += 1;
        copy.lastFrame = frameNumber_;
    }
    if (copy.texture || copy.framesSeen < 2) {
        return copy.texture;
    }
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) {
        return nullptr;
    }
    SDL_SetRenderTarget(renderer_, t);
    targetSwitched_ = true;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex.texture, 255);
    SDL_SetTextureScaleMode(tex.texture, SDL_ScaleModeLinear);
    SDL_Rect s{src[0], src[1], src[2], src[3]};
    SDL_Rect d{0, 0, w, h};
    SDL_RenderCopyEx(renderer_, tex.texture, &s, &d, 0, nullptr,
                     static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureScaleMode(tex.texture, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
    BindFrameTarget();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    copy.texture = t;
    return t;
}

void SdlRenderBackend::Draw(const DrawList& list, Color clear) {
    ++frameNumber_;
    if (frameNumber_ % kCopyEvery == 0) {
        EvictStaleCopies();
    }
    BindFrameTarget();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, To8(clear.r), To8(clear.g), To8(clear.b), 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    bool clipping = false;
    SDL_Rect clipRect{};
    for (const auto& c : list.commands()) {
        if (c.tint.a <= 0) {
            continue;
        }
        if (c.clipped) {
            SDL_Rect r{Round(c.clip.x), Round(c.clip.y), Round(c.clip.width), Round(c.clip.height)};
            if (r.w <= 0 || r.h <= 0) {
                continue;
            }
            if (!clipping || !SDL_RectEquals(&r, &clipRect)) {
                SDL_RenderSetClipRect(renderer_, &r);
                clipping = true;
                clipRect = r;
            }
        } else if (clipping) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipping = false;
        }
        targetSwitched_ = false;
        DrawCommand(c);
        // Making a sized copy switches render targets, which forgets the clip.
        if (clipping && targetSwitched_) {
            SDL_RenderSetClipRect(renderer_, &clipRect);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderFlush(renderer_);
}

void SdlRenderBackend::DrawCommand(const struct DrawCommand& c) {
    SDL_Rect d{Round(c.dest.x), Round(c.dest.y), Round(c.dest.width), Round(c.dest.height)};
    if (d.w <= 0 || d.h <= 0) {
        return;
    }
    int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_Point center{Round(c.pivot.x * static_cast<float>(d.w)),
                     Round(c.pivot.y * static_cast<float>(d.h))};
    if (!c.texture) {
        SDL_SetRenderDrawColor(renderer_, To8(c.tint.r), To8(c.tint.g), To8(c.tint.b),
                               To8(c.tint.a));
        if (c.rotation == 0) {
            SDL_RenderFillRect(renderer_, &d);
        } else if (white_) {
            SDL_SetTextureColorMod(white_, To8(c.tint.r), To8(c.tint.g), To8(c.tint.b));
            SDL_SetTextureAlphaMod(white_, To8(c.tint.a));
            SDL_RenderCopyEx(renderer_, white_, nullptr, &d, c.rotation, &center, SDL_FLIP_NONE);
        }
        return;
    }
    auto it = textures_.find(c.texture->id());
    if (it == textures_.end() || !it->second.texture) {
        return;
    }
    const Tex& tex = it->second;
    int src[4] = {Round(c.source.x), Round(c.source.y), Round(c.source.width),
                  Round(c.source.height)};
    if (src[2] <= 0 || src[3] <= 0) {
        src[0] = 0;
        src[1] = 0;
        src[2] = tex.width;
        src[3] = tex.height;
    }
    SDL_Texture* drawn = tex.texture;
    SDL_Rect s{src[0], src[1], src[2], src[3]};
    const SDL_Rect* sp = &s;
    bool resized = d.w != src[2] || d.h != src[3];
    if (software_ && (resized || flip != 0) && d.w <= kCopyMaxSide && d.h <= kCopyMaxSide) {
        if (SDL_Texture* copy = SizedCopy(it->first, tex, src, d.w, d.h, flip)) {
            drawn = copy;
            sp = nullptr;
            flip = 0;
        }
    }
    SDL_SetTextureColorMod(drawn, To8(c.tint.r), To8(c.tint.g), To8(c.tint.b));
    SDL_SetTextureAlphaMod(drawn, To8(c.tint.a));
    if (c.rotation == 0 && flip == 0) {
        SDL_RenderCopy(renderer_, drawn, sp, &d);
    } else {
        SDL_RenderCopyEx(renderer_, drawn, sp, &d, c.rotation, &center,
                         static_cast<SDL_RendererFlip>(flip));
    }
}

void SdlRenderBackend::Present() {
    if (!window_) {
        return;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

Bitmap SdlRenderBackend::ReadPixels() {
    BindFrameTarget();
    Bitmap out(width_, height_);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888, out.pixels.data(),
                             width_ * 4) != 0) {
        Log::Error("SdlRenderBackend", "the frame could not be read: {}", SDL_GetError());
        return {};
    }
    return out;
}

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
