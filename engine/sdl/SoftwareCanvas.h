#pragma once
// Fast drawing into an opaque 0xAARRGGBB frame in memory: solid fills and blits of
// premultiplied images with a tint and a clip. SDL's own software blitter spends several
// nanoseconds a pixel on alpha; this one keeps the common cases (one-to-one copies, opaque
// rows, fully transparent pixels) cheap. Images drawn at another size are resampled once into
// a copy of that size (bilinear), or drawn nearest when the size keeps changing. Turned and
// mirrored quads are sampled nearest, one span of each row at a time.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

class SoftwareCanvas {
public:
    // A rectangle in whole pixels, origin top-left.
    struct IntRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    // A premultiplied 0xAARRGGBB image; `opaque` when every alpha is 255. `opaqueInset`: the
    // image less this many pixels on each side is opaque (0 for an opaque image, -1 when no
    // small inset is), as a panel with rounded corners is.
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        bool opaque = false;
        int opaqueInset = -1;
    };
    // A straight-alpha colour the source is multiplied by.
    struct Tint {
        uint8_t r = 255, g = 255, b = 255, a = 255;
        bool identity() const { return r == 255 && g == 255 && b == 255 && a == 255; }
    };

    // The frame drawn into: pitch in pixels.
    void Bind(uint32_t* pixels, int width, int height, int pitch);
    // Limits drawing to the rectangle (nullptr: the whole frame).
    void SetClip(const IntRect* clip);

    // Drawing: the frame in one colour (all of it but `keep`, which the frame's drawing is
    // known to cover), a solid rectangle, an image.
    void Clear(uint32_t argb, const IntRect* keep = nullptr);
    void Fill(IntRect dest, Tint colour);
    // Draws the source rectangle of the image into dest, nearest-sampled when sizes differ.
    void Blit(const Image& image, IntRect source, IntRect dest, Tint tint);
    // Draws the source rectangle onto dest turned `degrees` clockwise about the pivot
    // (normalised inside dest), mirrored as asked, nearest-sampled; without an image, a
    // solid quad of the tint.
    void BlitTurned(const Image* image, IntRect source, IntRect dest, float degrees, float pivotX,
                    float pivotY, bool flipX, bool flipY, Tint tint);

    // The part of `dest` that drawing the whole of `image` there leaves opaque, or an empty
    // rectangle: what a frame's clear may skip.
    static IntRect OpaqueInside(const Image& image, IntRect source, IntRect dest);
    // From a straight-alpha 0xRRGGBBAA bitmap; the second form reuses the image's pixels.
    static Image FromBitmap(const Bitmap& bitmap);
    static void FromBitmap(const Bitmap& bitmap, Image& into);
    // The source rectangle resampled to w x h (bilinear), mirrored as asked.
    static Image Resample(const Image& image, IntRect source, int w, int h, bool flipX, bool flipY);

private:
    // The part of dest that is inside the frame and the clip.
    IntRect Visible(IntRect dest) const;

    // The bound frame and the clip in force.
    uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    IntRect clip_;
};

} // namespace engine
