/*
 * Compares SoftwareCanvas::Resample with a slow floating-point reference, pixel by pixel and
 * channel by channel, on repeatable noise. The cases enlarge, shrink, distort, crop and mirror the
 * source. A difference of one step per channel is allowed for rounding, but a colour channel above
 * its alpha is not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/sdl/SoftwareCanvas.h"

using namespace engine;

namespace {

// The resampling as defined: a box of bilinear taps per output pixel, in floating point.
uint32_t Expected(const SoftwareCanvas::Image& img, SoftwareCanvas::IntRect s, int w, int h, int x,
                  int y) {
    double fx = static_cast<double>(s.w) / w, fy = static_cast<double>(s.h) / h;
    // The larger of the two scales sets the taps for both directions. Shrinking 64x48 to 12x9
    // takes 5.33 source pixels per output pixel; half of that rounded up gives 3, so 3x3 taps are
    // averaged. Enlarging gives a single tap.
    int taps = std::max(1, static_cast<int>(std::ceil(std::max(fx, fy) / 2)));
    // Channel 0 is the top byte, alpha. Coordinates are clamped to the source rectangle rather
    // than the image, so pixels just outside a cropped part never bleed into its edges.
    auto at = [&](int px, int py, int c) {
        px = std::clamp(px, s.x, s.x + s.w - 1);
        py = std::clamp(py, s.y, s.y + s.h - 1);
        return static_cast<double>(
            (img.pixels[static_cast<size_t>(py * img.width + px)] >> (24 - 8 * c)) & 0xFF);
    };
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        double acc = 0;
        for (int ty = 0; ty < taps; ++ty) {
            for (int tx = 0; tx < taps; ++tx) {
                // Pixel centres lie at half positions, hence the 0.5 taken off to get back to
                // pixel indices. Going from 64 to 88 wide, output pixel 0 lands at 0.5 * 0.727 -
                // 0.5 = -0.136.
                double u = s.x + (x + (tx + 0.5) / taps) * fx - 0.5;
                double v = s.y + (y + (ty + 0.5) / taps) * fy - 0.5;
                // The cast alone would round -0.136 up to 0 and make the weight negative. With
                // floor, x0 is -1 and ax is 0.864, and clamping turns x0 into the first column.
                int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
                double ax = u - x0, ay = v - y0;
                acc += (1 - ax) * (1 - ay) * at(x0, y0, c) + ax * (1 - ay) * at(x0 + 1, y0, c) +
                       (1 - ax) * ay * at(x0, y0 + 1, c) + ax * ay * at(x0 + 1, y0 + 1, c);
            }
        }
        out |= static_cast<uint32_t>(std::lround(acc / (taps * taps))) << (24 - 8 * c);
    }
    return out;
}

} // namespace

TEST(SoftwareCanvasTest, ResampledCopiesMatchTheFilterTheyStandFor) {
    // Premultiplied noise with every alpha, so no channel stays flat.
    SoftwareCanvas::Image img;
    img.width = 64;
    img.height = 48;
    // A fixed seed gives the same noise on every run, and unsigned arithmetic may wrap without
    // harm.
    uint32_t seed = 12345;
    for (int i = 0; i < img.width * img.height; ++i) {
        seed = seed * 1103515245u + 12345u;
        uint32_t a = (seed >> 24) & 0xFF;
        // Scaling by alpha keeps each colour at or below it, which the check on the output relies
        // on.
        uint32_t r = ((seed >> 16) & 0xFF) * a / 255, g = ((seed >> 8) & 0xFF) * a / 255;
        uint32_t b = ((seed >> 4) & 0xFF) * a / 255;
        img.pixels.push_back((a << 24) | (r << 16) | (g << 8) | b);
    }
    struct Case {
        const char* what;
        SoftwareCanvas::IntRect source;
        int w, h;
        bool flipX, flipY;
    };
    const Case cases[] = {
        {"enlarged, as board items are", {0, 0, 64, 48}, 88, 66, false, false},
        {"shrunk a little", {0, 0, 64, 48}, 40, 30, false, false},
        {"shrunk by five, with a box of taps", {0, 0, 64, 48}, 12, 9, false, false},
        {"stretched one way, squeezed the other", {0, 0, 64, 48}, 150, 7, false, false},
        {"part of the image, mirrored both ways", {10, 5, 20, 30}, 33, 17, true, true},
        {"one pixel", {7, 7, 1, 1}, 5, 3, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SoftwareCanvas::Image out =
            SoftwareCanvas::Resample(img, c.source, c.w, c.h, c.flipX, c.flipY);
        ASSERT_EQ(out.width, c.w);
        ASSERT_EQ(out.height, c.h);
        int worst = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                uint32_t want = Expected(img, c.source, c.w, c.h, x, y);
                // The reference knows nothing of mirroring, so its pixel is looked up at the
                // mirrored place: in a copy 33 wide, x = 0 is found in column 32.
                int ox = c.flipX ? c.w - 1 - x : x, oy = c.flipY ? c.h - 1 - y : y;
                uint32_t got = out.pixels[static_cast<size_t>(oy * c.w + ox)];
                for (int shift : {24, 16, 8, 0}) {
                    worst = std::max(worst, std::abs(static_cast<int>((got >> shift) & 0xFF) -
                                                     static_cast<int>((want >> shift) & 0xFF)));
                }
                // Premultiplied: no colour channel above alpha.
                for (int shift : {16, 8, 0}) {
                    ASSERT_LE((got >> shift) & 0xFF, got >> 24);
                }
            }
        }
        EXPECT_LE(worst, 1);
    }
}
