/*
 * Replays a DrawList in software and times it, so that an engine benchmark has a lower bound to
 * compare with. Prepare() must have seen a list before Draw() gets it: it fills the cache of
 * resized images that Draw() only reads. Draw() first looks for opaque cover, clears what that
 * leaves open and then blends the commands in list order. Pixels are 0xAARRGGBB with colour
 * premultiplied by alpha, and the frame itself stays opaque, which the blending code relies on.
 * CheckPicture() then ties the result to the engine's frame.
 */
#pragma once
// The floor a frame benchmark measures itself against: the frame's own draw list and texture
// pixels, drawn into a frame of its own by the plainest fast code there is. No engine, no
// caches to keep up: every resized image is made at its drawn size beforehand (not timed),
// sampled as the engine samples its copies (bilinear); opaque rows are copied, the others and
// translucent fills blended four pixels at a time; rotated quads are sampled nearest in fixed
// point over their bounds. The frame is cleared as the engine clears it: all but the largest
// opaque quad, which covers its part anyway. DifferingShare() compares the picture with the
// engine's, so a floor that skips work the engine must do shows.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include <emmintrin.h>

#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"
#include "engine/sdl/SoftwareCanvas.h"

namespace bench {

class BareReplay {
public:
    using Image = engine::SoftwareCanvas::Image;
    // The software pixels of a texture id, or nullptr.
    using Lookup = std::function<const Image*(uint32_t)>;

    BareReplay(int width, int height, Lookup images)
        : width_(width), height_(height), frame_(static_cast<size_t>(width) * height),
          images_(std::move(images)) {}

    // Makes the sized copies the list needs; not part of the floor.
    void Prepare(const engine::DrawList& list) {
        for (const auto& c : list.commands()) {
            Quad q;
            // Copies are made just for unturned quads whose size or direction differs from the
            // source. Rotated quads sample the original image, and solid fills leave Resolve()
            // with direct still true.
            if (Resolve(c, q) && !q.direct && c.rotation == 0) {
                auto& copy = sized_[q.key];
                // An empty entry means the copy has not been made yet. Copies are kept for the
                // object's life, so the pixels behind a texture id must not change between lists.
                if (copy.empty()) {
                    copy = Sized(*q.image, q);
                }
            }
        }
    }

    // Draws the list and returns the time it took in milliseconds.
    double Draw(const engine::DrawList& list, uint32_t clearArgb) {
        auto t0 = std::chrono::steady_clock::now();
        int kx0, ky0, kx1, ky1;
        // Has to run before the clear and the loop below, since it sets both the rectangle to
        // leave uncleared and firstShown_.
        OpaqueCover(list, kx0, ky0, kx1, ky1);
        for (int y = 0; y < height_; ++y) {
            // Inside the covered rows just the two sides are cleared: on a 720 wide frame with
            // cover from 100 to 620, that is 100 pixels left and 100 right. Without any cover all
            // four bounds are 0, no row matches and every row is cleared whole.
            if (y >= ky0 && y < ky1) {
                Store(Row(y), kx0, clearArgb | 0xFF000000u);
                Store(Row(y) + kx1, width_ - kx1, clearArgb | 0xFF000000u);
            } else {
                // Alpha is forced to 255 because the blend functions assume an opaque destination.
                Store(Row(y), width_, clearArgb | 0xFF000000u);
            }
        }
        const auto& commands = list.commands();
        for (size_t i = firstShown_; i < commands.size(); ++i) {
            DrawOne(commands[i]);
        }
        auto t1 = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::milli>(t1 - t0).count();
    }

    // The reference stays tied to this object, and the next Draw() overwrites its pixels.
    const std::vector<uint32_t>& frame() const { return frame_; }

    // The share of pixels (0 to 1) where the last Draw and the engine's frame (0xRRGGBBAA, as
    // ReadPixels gives it) differ by more than `tolerance` in a channel.
    double DifferingShare(const engine::Bitmap& engineFrame, int tolerance = 8) const {
        // Frames of another size cannot be compared pixel by pixel, so they count as wholly
        // different.
        if (engineFrame.width != width_ || engineFrame.height != height_) {
            return 1;
        }
        size_t differ = 0;
        for (size_t i = 0; i < frame_.size(); ++i) {
            // Shifting out the engine's alpha lines both pixels up as RRGGBB in the low 24 bits.
            // Alpha is not compared.
            uint32_t a = frame_[i], b = engineFrame.pixels[i] >> 8;
            for (int shift : {0, 8, 16}) {
                int d =
                    static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
                // The limit itself is still accepted: with a tolerance of 8, a difference of 8
                // passes and 9 counts.
                if (d > tolerance || d < -tolerance) {
                    ++differ;
                    // One channel is enough, and leaving here keeps a pixel from being counted up
                    // to three times.
                    break;
                }
            }
        }
        return static_cast<double>(differ) / static_cast<double>(frame_.size());
    }

private:
    using Key = std::tuple<uint32_t, int, int, int, int, int, int, int>;
    // A draw command reduced to whole pixels: the s fields are the source rectangle in the image,
    // the d fields the place in the frame. A null image means a solid fill, and direct means that
    // source pixels map one to one onto the frame.
    struct Quad {
        const Image* image = nullptr;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        int dx = 0, dy = 0, dw = 0, dh = 0;
        bool direct = true;
        // Identifies a resized copy by texture, source rectangle, drawn size and flips. The
        // position is left out, so the same picture drawn in ten places shares one copy.
        Key key;
    };

    // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    static int Round(float v) { return static_cast<int>(std::lround(v)); }
    static uint32_t To8(float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    }
    // x * a / 255 rounded to nearest without a division, for inputs of 0 to 255. For 128 and 128:
    // 16384 + 128 = 16512, plus 64 is 16576, and shifted by 8 gives 64. Two 255s give 255 again.
    static uint32_t Mul(uint32_t x, uint32_t a) {
        uint32_t t = x * a + 128;
        return (t + (t >> 8)) >> 8;
    }
    // Source plus destination times the source's missing alpha. Half-transparent red 0x80800000
    // over white leaves red at 128 + 127 = 255 and green at 127. The sums fit a byte only while
    // the source's colour is no larger than its alpha.
    static uint32_t Over(uint32_t s, uint32_t d) {
        uint32_t ia = 255 - (s >> 24);
        uint32_t out = 0xFF000000u;
        for (int shift : {0, 8, 16}) {
            out |= (((s >> shift) & 0xFF) + Mul((d >> shift) & 0xFF, ia)) << shift;
        }
        return out;
    }
    // The tint is ordered red, green, blue, alpha, with its colours already multiplied by its
    // alpha. The product is therefore premultiplied again, ready for Over().
    static uint32_t Tinted(uint32_t p, const uint32_t t[4]) {
        return (Mul(p >> 24, t[3]) << 24) | (Mul((p >> 16) & 0xFF, t[0]) << 16) |
               (Mul((p >> 8) & 0xFF, t[1]) << 8) | Mul(p & 0xFF, t[2]);
    }

    uint32_t* Row(int y) { return frame_.data() + static_cast<size_t>(y) * width_; }

    // A count of zero or less writes nothing, which lets callers pass an empty side or row
    // unchecked. Unaligned stores are needed because a row segment can begin at any pixel.
    static void Store(uint32_t* d, int n, uint32_t p) {
        int i = 0;
        __m128i v = _mm_set1_epi32(static_cast<int>(p));
        for (; i + 4 <= n; i += 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
        }
        for (; i < n; ++i) {
            d[i] = p;
        }
    }

    static void Copy(const uint32_t* s, uint32_t* d, int n) {
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
        }
        // The rest that does not fill a group of four: a row of 7 takes one vector step and three
        // single ones.
        for (; i < n; ++i) {
            d[i] = s[i];
        }
    }

    // Four premultiplied pixels over four opaque ones.
    static __m128i Over4(__m128i s, __m128i d) {
        const __m128i zero = _mm_setzero_si128();
        auto half = [&](__m128i s16, __m128i d16) {
            // Selector 0xFF repeats the fourth 16-bit lane, the alpha, across its pixel. One
            // shuffle handles the low pixel and the other the high one.
            __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
            // The same rounding as Mul(), in 16-bit lanes. The largest sum is 65025 + 128 + 254 =
            // 65407, which still fits unsigned, so the shifts must be the logical ones.
            __m128i t = _mm_add_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(_mm_set1_epi16(255), a)),
                                      _mm_set1_epi16(128));
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        // The byte addition wraps instead of saturating, so it too depends on premultiplied input.
        // The final OR pins the result's alpha at 255.
        return _mm_or_si128(_mm_add_epi8(_mm_packus_epi16(lo, hi), s),
                            _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    }

    // One premultiplied colour over a row, four pixels at a time.
    static void FillOver(uint32_t* d, int n, uint32_t p) {
        const __m128i colour = _mm_set1_epi32(static_cast<int>(p));
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            auto* dp = reinterpret_cast<__m128i*>(d + i);
            _mm_storeu_si128(dp, Over4(colour, _mm_loadu_si128(dp)));
        }
        for (; i < n; ++i) {
            d[i] = Over(p, d[i]);
        }
    }

    // The largest opaque, unturned quad of the list inside the frame, as the engine finds it.
    // Also finds the last quad that covers the whole frame (firstShown_): what lies under it is
    // not drawn, as the engine does not draw it.
    void OpaqueCover(const engine::DrawList& list, int& bx0, int& by0, int& bx1, int& by1) {
        // Four zeros stand for "no cover", which Draw() takes as clearing everything.
        bx0 = by0 = bx1 = by1 = 0;
        firstShown_ = 0;
        int64_t best = 0;
        for (const auto& c : list.commands()) {
            // Only the tint's alpha matters here: a coloured tint still hides what lies beneath
            // it.
            if (c.rotation != 0 || To8(c.tint.a) != 255) {
                continue;
            }
            int x0 = Round(c.dest.x), y0 = Round(c.dest.y);
            int x1 = x0 + Round(c.dest.width), y1 = y0 + Round(c.dest.height);
            if (c.texture) {
                const Image* image = images_(c.texture->id());
                if (!image || image->pixels.empty()) {
                    continue;
                }
                engine::SoftwareCanvas::IntRect src{Round(c.source.x), Round(c.source.y),
                                                    Round(c.source.width), Round(c.source.height)};
                // An empty source rectangle stands for the whole image, as it does in Resolve().
                if (src.w <= 0 || src.h <= 0) {
                    src = {0, 0, image->width, image->height};
                }
                // A texture may have transparent parts, so the quad's own bounds are replaced by
                // the rectangle reported opaque. A quad without one is passed over.
                auto inside =
                    engine::SoftwareCanvas::OpaqueInside(*image, src, {x0, y0, x1 - x0, y1 - y0});
                if (inside.w <= 0 || inside.h <= 0) {
                    continue;
                }
                x0 = inside.x;
                y0 = inside.y;
                x1 = inside.x + inside.w;
                y1 = inside.y + inside.h;
            }
            if (c.clipped) {
                x0 = std::max(x0, Round(c.clip.x));
                y0 = std::max(y0, Round(c.clip.y));
                x1 = std::min(x1, Round(c.clip.x) + Round(c.clip.width));
                y1 = std::min(y1, Round(c.clip.y) + Round(c.clip.height));
            }
            // Limiting to the frame comes before the area is taken, so a huge quad that is mostly
            // off screen does not win over one that covers more visible pixels.
            x0 = std::max(x0, 0);
            y0 = std::max(y0, 0);
            x1 = std::min(x1, width_);
            y1 = std::min(y1, height_);
            // The cast makes the multiplication 64-bit. On equal areas the earlier quad stays the
            // best one.
            if (x0 < x1 && y0 < y1 && int64_t(x1 - x0) * (y1 - y0) > best) {
                best = int64_t(x1 - x0) * (y1 - y0);
                bx0 = x0;
                by0 = y0;
                bx1 = x1;
                by1 = y1;
                if (x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_) {
                    firstShown_ = static_cast<size_t>(&c - list.commands().data());
                }
            } else if (x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_) {
                firstShown_ = static_cast<size_t>(&c - list.commands().data());
            }
        }
    }

    static void Blend(const uint32_t* s, uint32_t* d, int n, const uint32_t* tint) {
        const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        const __m128i zero = _mm_setzero_si128();
        // _mm_set_epi16 takes the highest lane first, so alpha, red, green, blue here matches the
        // blue, green, red, alpha byte order of a 0xAARRGGBB pixel in memory. A null tint means
        // the pixels are used as they are.
        __m128i t16 = tint ? _mm_set_epi16(static_cast<short>(tint[3]), static_cast<short>(tint[0]),
                                           static_cast<short>(tint[1]), static_cast<short>(tint[2]),
                                           static_cast<short>(tint[3]), static_cast<short>(tint[0]),
                                           static_cast<short>(tint[1]), static_cast<short>(tint[2]))
                           : zero;
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            if (tint) {
                auto half = [&](__m128i x) {
                    __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, t16), _mm_set1_epi16(128));
                    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
                };
                v = _mm_packus_epi16(half(_mm_unpacklo_epi8(v, zero)),
                                     half(_mm_unpackhi_epi8(v, zero)));
            }
            __m128i a = _mm_and_si128(v, alphaMask);
            // Four wholly transparent pixels leave the frame alone. The test comes after tinting,
            // since the tint can lower alpha.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) {
                continue;
            }
            auto* dp = reinterpret_cast<__m128i*>(d + i);
            // Four opaque pixels replace the frame's without reading it. Mixed groups need the
            // full blend.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask)) == 0xFFFF) {
                _mm_storeu_si128(dp, v);
            } else {
                _mm_storeu_si128(dp, Over4(v, _mm_loadu_si128(dp)));
            }
        }
        for (; i < n; ++i) {
            uint32_t p = tint ? Tinted(s[i], tint) : s[i];
            if (p >> 24) {
                d[i] = Over(p, d[i]);
            }
        }
    }

    // Rounds a command to pixels and fits its source to the image. False means there is nothing to
    // draw: an empty destination, or a texture without pixels.
    bool Resolve(const engine::DrawCommand& c, Quad& q) const {
        q.dx = Round(c.dest.x);
        q.dy = Round(c.dest.y);
        q.dw = Round(c.dest.width);
        q.dh = Round(c.dest.height);
        if (q.dw <= 0 || q.dh <= 0) {
            return false;
        }
        if (!c.texture) {
            // The quad keeps its null image, which DrawOne() and DrawRotated() read as a solid
            // fill.
            return true;
        }
        q.image = images_(c.texture->id());
        if (!q.image || q.image->pixels.empty()) {
            return false;
        }
        // The origin is pulled inside the image before the size is trimmed to what remains: on an
        // image 100 wide, a source at 90 with width 20 becomes 10 wide.
        q.sx = std::clamp(Round(c.source.x), 0, q.image->width - 1);
        q.sy = std::clamp(Round(c.source.y), 0, q.image->height - 1);
        q.sw = std::min(Round(c.source.width), q.image->width - q.sx);
        q.sh = std::min(Round(c.source.height), q.image->height - q.sy);
        if (q.sw <= 0 || q.sh <= 0) {
            q.sx = q.sy = 0;
            q.sw = q.image->width;
            q.sh = q.image->height;
        }
        // Flipped quads need a copy even at their own size, because the row functions read pixels
        // forwards only.
        q.direct = q.sw == q.dw && q.sh == q.dh && !c.flipX && !c.flipY;
        q.key = {c.texture->id(),
                 q.sx,
                 q.sy,
                 q.sw,
                 q.sh,
                 q.dw,
                 q.dh,
                 (c.flipX ? 1 : 0) | (c.flipY ? 2 : 0)};
        return true;
    }

    static std::vector<uint32_t> Sized(const Image& img, const Quad& q) {
        // The flips come from the key's last number, 1 for horizontal and 2 for vertical, as Quad
        // has no fields for them.
        bool fx = std::get<7>(q.key) & 1, fy = std::get<7>(q.key) & 2;
        // The engine keeps bilinear copies up to this side and samples larger quads nearest.
        constexpr int kEngineCopyMaxSide = 2048;
        if (q.dw <= kEngineCopyMaxSide && q.dh <= kEngineCopyMaxSide) {
            return engine::SoftwareCanvas::Resample(img, {q.sx, q.sy, q.sw, q.sh}, q.dw, q.dh, fx,
                                                    fy)
                .pixels;
        }
        std::vector<uint32_t> out(static_cast<size_t>(q.dw) * q.dh);
        for (int y = 0; y < q.dh; ++y) {
            // Nearest sampling by integer division: for 1000 source rows drawn 3000 high, row 2999
            // reads row 999. A vertical flip counts from the other end, so row 0 then reads 999.
            int sy = q.sy + std::min(q.sh - 1, (fy ? q.dh - 1 - y : y) * q.sh / q.dh);
            for (int x = 0; x < q.dw; ++x) {
                int sx = q.sx + std::min(q.sw - 1, (fx ? q.dw - 1 - x : x) * q.sw / q.dw);
                out[static_cast<size_t>(y) * q.dw + x] =
                    img.pixels[static_cast<size_t>(sy) * img.width + sx];
            }
        }
        return out;
    }

    void DrawOne(const engine::DrawCommand& c) {
        Quad q;
        if (c.tint.a <= 0 || !Resolve(c, q)) {
            return;
        }
        int cx0 = 0, cy0 = 0, cx1 = width_, cy1 = height_;
        if (c.clipped) {
            cx0 = std::max(cx0, Round(c.clip.x));
            cy0 = std::max(cy0, Round(c.clip.y));
            cx1 = std::min(cx1, Round(c.clip.x) + Round(c.clip.width));
            cy1 = std::min(cy1, Round(c.clip.y) + Round(c.clip.height));
        }
        uint32_t ta = To8(c.tint.a);
        // Colours are multiplied by alpha once here, so the loops below work with premultiplied
        // values throughout. White at half alpha gives 128 in all four places.
        uint32_t tint[4] = {Mul(To8(c.tint.r), ta), Mul(To8(c.tint.g), ta), Mul(To8(c.tint.b), ta),
                            ta};
        bool plain = tint[0] == 255 && tint[1] == 255 && tint[2] == 255 && ta == 255;
        // Rotated quads leave before the rectangle is clipped, because their unturned bounds do
        // not say which pixels they reach.
        if (c.rotation != 0) {
            DrawRotated(c, q, tint, plain, cx0, cy0, cx1, cy1);
            return;
        }
        int x0 = std::max(q.dx, cx0), x1 = std::min(q.dx + q.dw, cx1);
        int y0 = std::max(q.dy, cy0), y1 = std::min(q.dy + q.dh, cy1);
        if (x0 >= x1 || y0 >= y1) {
            return;
        }
        if (!q.image) {
            uint32_t p = (ta << 24) | (tint[0] << 16) | (tint[1] << 8) | tint[2];
            for (int y = y0; y < y1; ++y) {
                // An opaque fill can overwrite the row, while a translucent one must read it.
                if (ta == 255) {
                    Store(Row(y) + x0, x1 - x0, p);
                } else {
                    FillOver(Row(y) + x0, x1 - x0, p);
                }
            }
            return;
        }
        const uint32_t* base;
        int stride;
        if (q.direct) {
            // Reads straight from the texture, starting at the source corner and stepping by the
            // full image width.
            base = q.image->pixels.data() + static_cast<size_t>(q.sy) * q.image->width + q.sx;
            stride = q.image->width;
        } else {
            // Relies on Prepare() having been given this command. A missing key would insert an
            // empty vector here, leaving no pixels to read.
            base = sized_[q.key].data();
            stride = q.dw;
        }
        // Both conditions are needed: a tint changes the pixels, and an image with transparency
        // must let the frame show through.
        bool copy = plain && q.image->opaque;
        for (int y = y0; y < y1; ++y) {
            // Skips what was clipped off at the top and left: a quad at x -10 starts at its column
            // 10.
            const uint32_t* s = base + static_cast<size_t>(y - q.dy) * stride + (x0 - q.dx);
            if (copy) {
                Copy(s, Row(y) + x0, x1 - x0);
            } else {
                Blend(s, Row(y) + x0, x1 - x0, plain ? nullptr : tint);
            }
        }
    }

    void DrawRotated(const engine::DrawCommand& c, const Quad& q, const uint32_t tint[4],
                     bool plain, int cx0, int cy0, int cx1, int cy1) {
        float rad = c.rotation * 3.14159265f / 180.f;
        float cs = std::cos(rad), sn = std::sin(rad);
        // The pivot is a fraction of the drawn size, so 0.5 and 0.5 turn the quad about its
        // centre.
        float px = q.dx + c.pivot.x * q.dw, py = q.dy + c.pivot.y * q.dh;
        // The bounds of the four turned corners.
        float xs[4], ys[4];
        for (int k = 0; k < 4; ++k) {
            // Bit 0 of k picks the right edge and bit 1 the bottom one, so 0 to 3 visit all four
            // corners.
            float lx = (k & 1 ? q.dx + q.dw : q.dx) - px, ly = (k & 2 ? q.dy + q.dh : q.dy) - py;
            xs[k] = px + cs * lx - sn * ly;
            ys[k] = py + sn * lx + cs * ly;
        }
        // Rounded outwards so that partly touched pixels are tried too, then held within the clip.
        int x0 = std::max(cx0, static_cast<int>(std::floor(*std::min_element(xs, xs + 4))));
        int x1 = std::min(cx1, static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))));
        int y0 = std::max(cy0, static_cast<int>(std::floor(*std::min_element(ys, ys + 4))));
        int y1 = std::min(cy1, static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))));
        // Source texels per screen pixel along x, in 16.16 fixed point.
        const int sw = q.image ? q.sw : q.dw, sh = q.image ? q.sh : q.dh;
        float kx = static_cast<float>(sw) / q.dw, ky = static_cast<float>(sh) / q.dh;
        // One pixel to the right in the frame moves by (cos, -sin) in the unturned quad. Unturned
        // at half scale, du would be 32768, half a texel.
        auto du = static_cast<int32_t>(cs * kx * 65536),
             dv = static_cast<int32_t>(-sn * ky * 65536);
        uint32_t solid = (tint[3] << 24) | (tint[0] << 16) | (tint[1] << 8) | tint[2];
        for (int y = y0; y < y1; ++y) {
            uint32_t* d = Row(y);
            // Sampling starts from the pixel's centre. The position is worked out anew for each
            // row, so the rounding of du and dv adds up over one row at most.
            float rx = x0 + 0.5f - px, ry = y + 0.5f - py;
            auto u = static_cast<int32_t>((cs * rx + sn * ry + px - q.dx) * kx * 65536);
            auto v = static_cast<int32_t>((-sn * rx + cs * ry + py - q.dy) * ky * 65536);
            for (int x = x0; x < x1; ++x, u += du, v += dv) {
                int tu = u >> 16, tv = v >> 16;
                // The bounds are larger than the turned quad, so their corners fall outside the
                // source and are skipped. For solid fills the source size is the drawn size.
                if (u < 0 || v < 0 || tu >= sw || tv >= sh) {
                    continue;
                }
                uint32_t p = solid;
                if (q.image) {
                    // Flipping happens within the cropped source, before its offset is added, so
                    // it cannot reach neighbouring parts of the image.
                    tu = c.flipX ? sw - 1 - tu : tu;
                    tv = c.flipY ? sh - 1 - tv : tv;
                    p = q.image
                            ->pixels[static_cast<size_t>(q.sy + tv) * q.image->width + q.sx + tu];
                    p = plain ? p : Tinted(p, tint);
                }
                uint32_t a = p >> 24;
                if (a == 255) {
                    d[x] = p;
                } else if (a != 0) {
                    d[x] = Over(p, d[x]);
                }
            }
        }
    }

    int width_;
    int height_;
    // Rows lie one after another without padding, width_ pixels each.
    std::vector<uint32_t> frame_;
    Lookup images_;
    std::map<Key, std::vector<uint32_t>> sized_;
    // Index of the first command Draw() carries out, set anew by each OpaqueCover().
    size_t firstShown_ = 0;
};

// Reports `differ_pct` for the floor's last picture against the engine's frame, and fails the
// benchmark above 1%: a floor that draws another picture measures nothing.
template <class State>
void CheckPicture(State& state, const BareReplay& floor, const engine::Bitmap& engineFrame) {
    double differ = 100 * floor.DifferingShare(engineFrame);
    state.counters["differ_pct"] = differ;
    // Exactly 1 percent still passes: on a 720 by 1280 frame that is 9216 of 921600 pixels.
    if (differ > 1) {
        state.SkipWithError("the floor's picture is not the engine's");
    }
}

} // namespace bench
