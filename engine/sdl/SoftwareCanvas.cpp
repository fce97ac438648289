#include "engine/sdl/SoftwareCanvas.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x * a / 255, rounded, for 8-bit x and a.
inline uint32_t Mul255(uint32_t x, uint32_t a) {
    uint32_t t = x * a + 128;
    return (t + (t >> 8)) >> 8;
}

// Premultiplied source over an opaque destination pixel.
inline uint32_t Over(uint32_t src, uint32_t dst) {
    uint32_t ia = 255 - (src >> 24);
    uint32_t rb = (dst & 0x00FF00FFu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t g = (dst & 0x0000FF00u) * ia + 0x00008000u;
    g = ((g + ((g >> 8) & 0x0000FF00u)) >> 8) & 0x0000FF00u;
    return 0xFF000000u | ((src & 0x00FFFFFFu) + rb + g);
}

// A premultiplied pixel scaled by a premultiplied tint.
inline uint32_t Tinted(uint32_t p, uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
    return (Mul255(p >> 24, ta) << 24) | (Mul255((p >> 16) & 0xFF, tr) << 16) |
           (Mul255((p >> 8) & 0xFF, tg) << 8) | Mul255(p & 0xFF, tb);
}

#if defined(__SSE2__)
// Four premultiplied pixels (widened to 16 bits a channel, two per register) over four
// destination pixels.
inline __m128i Over4(__m128i src, __m128i dst) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i c128 = _mm_set1_epi16(128);
    auto half = [&](__m128i s16, __m128i d16) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(c255, a)), c128);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    __m128i lo = half(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
    __m128i hi = half(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
    __m128i out = _mm_add_epi8(_mm_packus_epi16(lo, hi), src);
    return _mm_or_si128(out, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

// Four premultiplied pixels scaled by a tint given as 16-bit lanes (b, g, r, a twice).
inline __m128i Tint4(__m128i src, __m128i tint16) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c128 = _mm_set1_epi16(128);
    auto half = [&](__m128i s16) {
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(s16, tint16), c128);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    return _mm_packus_epi16(half(_mm_unpacklo_epi8(src, zero)), half(_mm_unpackhi_epi8(src, zero)));
}
#endif

// n copies of one pixel; wide stores, as the whole frame is cleared every frame.
inline void FillRow(uint32_t* d, int n, uint32_t p) {
    int i = 0;
#if defined(__SSE2__)
    __m128i v = _mm_set1_epi32(static_cast<int>(p));
    for (; i + 4 <= n; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
    }
#endif
    for (; i < n; ++i) {
        d[i] = p;
    }
}

// n opaque pixels copied as they are. Not std::memcpy: for rows of a few kilobytes the C
// library switches to a string copy that slows down several times when the destination
// lies just past the source modulo 4096, which is how a large image and the frame surface
// are often laid out. Plain vector loads and stores do not care.
inline void CopyRow(const uint32_t* s, uint32_t* d, int n) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= n; i += 8) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), b);
    }
#endif
    for (; i < n; ++i) {
        d[i] = s[i];
    }
}

// One row: source pixels, tinted when a tint is given, over the destination. Runs of four
// fully transparent pixels are skipped and fully opaque ones stored as they are.
inline void BlendRow(const uint32_t* s, uint32_t* d, int n, const uint32_t* tint) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128i tint16 = _mm_setzero_si128();
    if (tint) {
        tint16 = _mm_set_epi16(static_cast<short>(tint[3]), static_cast<short>(tint[0]),
                               static_cast<short>(tint[1]), static_cast<short>(tint[2]),
                               static_cast<short>(tint[3]), static_cast<short>(tint[0]),
                               static_cast<short>(tint[1]), static_cast<short>(tint[2]));
    }
    for (; i + 4 <= n; i += 4) {
        __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (tint) {
            src = Tint4(src, tint16);
        }
        __m128i alpha = _mm_and_si128(src, alphaMask);
        int none = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128()));
        if (none == 0xFFFF) {
            continue;
        }
        __m128i* dp = reinterpret_cast<__m128i*>(d + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(dp, src);
        } else {
            _mm_storeu_si128(dp, Over4(src, _mm_loadu_si128(dp)));
        }
    }
#endif
    for (; i < n; ++i) {
        uint32_t p = tint ? Tinted(s[i], tint[0], tint[1], tint[2], tint[3]) : s[i];
        uint32_t a = p >> 24;
        if (a == 255) {
            d[i] = p;
        } else if (a != 0) {
            d[i] = Over(p, d[i]);
        }
    }
}

// One source column (or row) of a resampling filter and its weight in 1/4096.
struct Tap {
    int index;
    int weight;
};

// Two premultiplied pixels' channels, interleaved and widened: b0 b1 g0 g1 r0 r1 a0 a1.
// Weighted pairs then sum per channel in one multiply-add.
#if defined(__SSE2__)
inline __m128i Weights(int w0, int w1) {
    return _mm_set1_epi32(
        static_cast<int>((static_cast<uint32_t>(w1) << 16) | static_cast<uint32_t>(w0 & 0xFFFF)));
}
#endif

// One source row filtered across to `w` outputs of 4 channels (7 fraction bits each).
inline void AcrossRow(const uint32_t* src, const std::vector<Tap>& taps,
                      const std::vector<int>& start, int w, int16_t* out) {
    for (int x = 0; x < w; ++x) {
        const int first = start[static_cast<size_t>(x)], end = start[static_cast<size_t>(x) + 1];
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        __m128i acc = zero;
        for (int k = first; k < end; k += 2) {
            const Tap& t0 = taps[static_cast<size_t>(k)];
            const Tap& t1 = k + 1 < end ? taps[static_cast<size_t>(k) + 1] : Tap{t0.index, 0};
            __m128i p = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(src[t0.index])),
                                          _mm_cvtsi32_si128(static_cast<int>(src[t1.index])));
            p = _mm_unpacklo_epi8(p, zero);
            acc = _mm_add_epi32(acc, _mm_madd_epi16(p, Weights(t0.weight, t1.weight)));
        }
        acc = _mm_srli_epi32(_mm_add_epi32(acc, _mm_set1_epi32(16)), 5);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x * 4), _mm_packs_epi32(acc, acc));
#else
        uint32_t acc[4] = {0, 0, 0, 0};
        for (int k = first; k < end; ++k) {
            const Tap& t = taps[static_cast<size_t>(k)];
            for (int c = 0; c < 4; ++c) {
                acc[c] += ((src[t.index] >> (8 * c)) & 0xFF) * static_cast<uint32_t>(t.weight);
            }
        }
        for (int c = 0; c < 4; ++c) {
            out[x * 4 + c] = static_cast<int16_t>((acc[c] + 16) >> 5);
        }
#endif
    }
}

// One output row filtered down from the rows across (taps first to end), rounded to 8 bits;
// premultiplied, so no channel may exceed alpha.
inline void DownRow(const int16_t* across, size_t stride, int rowsFrom,
                    const std::vector<Tap>& taps, int first, int end, int w, uint32_t* out) {
    auto rowOf = [&](const Tap& t) {
        return across + static_cast<size_t>(t.index - rowsFrom) * stride;
    };
    int x = 0;
#if defined(__SSE2__)
    const __m128i round = _mm_set1_epi32(1 << 18);
    auto finish = [&](__m128i lo, __m128i hi) {
        lo = _mm_srai_epi32(_mm_add_epi32(lo, round), 19);
        hi = _mm_srai_epi32(_mm_add_epi32(hi, round), 19);
        __m128i px = _mm_packus_epi16(_mm_packs_epi32(lo, hi), _mm_setzero_si128());
        __m128i a = _mm_srli_epi32(px, 24);
        a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
        a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        return _mm_min_epu8(px, a);
    };
    for (; x + 2 <= w; x += 2) {
        __m128i lo = _mm_setzero_si128(), hi = lo;
        for (int k = first; k < end; k += 2) {
            const Tap& t0 = taps[static_cast<size_t>(k)];
            const bool pair = k + 1 < end;
            const Tap& t1 = pair ? taps[static_cast<size_t>(k) + 1] : t0;
            __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rowOf(t0) + x * 4));
            __m128i r1 = pair ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(rowOf(t1) + x * 4))
                              : _mm_setzero_si128();
            __m128i wv = Weights(t0.weight, pair ? t1.weight : 0);
            lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(r0, r1), wv));
            hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(r0, r1), wv));
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), finish(lo, hi));
    }
#endif
    for (; x < w; ++x) {
        int32_t acc[4] = {0, 0, 0, 0};
        for (int k = first; k < end; ++k) {
            const Tap& t = taps[static_cast<size_t>(k)];
            for (int c = 0; c < 4; ++c) {
                acc[c] += rowOf(t)[x * 4 + c] * t.weight;
            }
        }
        uint32_t a = std::min(255u, static_cast<uint32_t>(acc[3] + (1 << 18)) >> 19);
        uint32_t px = a << 24;
        for (int c = 0; c < 3; ++c) {
            px |= std::min(a, static_cast<uint32_t>(acc[c] + (1 << 18)) >> 19) << (8 * c);
        }
        out[x] = px;
    }
}

} // namespace

void SoftwareCanvas::Bind(uint32_t* pixels, int width, int height, int pitch) {
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    pitch_ = pitch;
    clip_ = {0, 0, width, height};
}

void SoftwareCanvas::SetClip(const IntRect* clip) {
    IntRect full{0, 0, width_, height_};
    if (!clip) {
        clip_ = full;
        return;
    }
    int x0 = std::max(0, clip->x);
    int y0 = std::max(0, clip->y);
    int x1 = std::min(width_, clip->x + clip->w);
    int y1 = std::min(height_, clip->y + clip->h);
    clip_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SoftwareCanvas::IntRect SoftwareCanvas::Visible(IntRect d) const {
    int x0 = std::max(d.x, clip_.x);
    int y0 = std::max(d.y, clip_.y);
    int x1 = std::min(d.x + d.w, clip_.x + clip_.w);
    int y1 = std::min(d.y + d.h, clip_.y + clip_.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void SoftwareCanvas::Clear(uint32_t argb, const IntRect* keep) {
    IntRect k{0, 0, 0, 0};
    if (keep) {
        int x0 = std::max(0, keep->x), y0 = std::max(0, keep->y);
        int x1 = std::min(width_, keep->x + keep->w), y1 = std::min(height_, keep->y + keep->h);
        if (x0 < x1 && y0 < y1) {
            k = {x0, y0, x1 - x0, y1 - y0};
        }
    }
    const uint32_t p = argb | 0xFF000000u;
    for (int y = 0; y < height_; ++y) {
        uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
        if (k.w == 0 || y < k.y || y >= k.y + k.h) {
            FillRow(row, width_, p);
        } else {
            FillRow(row, k.x, p);
            FillRow(row + k.x + k.w, width_ - k.x - k.w, p);
        }
    }
}

void SoftwareCanvas::Fill(IntRect dest, Tint c) {
    IntRect v = Visible(dest);
    if (v.w <= 0 || v.h <= 0 || c.a == 0) {
        return;
    }
    uint32_t p = (uint32_t(c.a) << 24) | (Mul255(c.r, c.a) << 16) | (Mul255(c.g, c.a) << 8) |
                 Mul255(c.b, c.a);
    for (int y = v.y; y < v.y + v.h; ++y) {
        uint32_t* d = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_ + v.x;
        if (c.a == 255) {
            FillRow(d, v.w, p);
            continue;
        }
        int i = 0;
#if defined(__SSE2__)
        const __m128i src = _mm_set1_epi32(static_cast<int>(p));
        for (; i + 4 <= v.w; i += 4) {
            auto* dp = reinterpret_cast<__m128i*>(d + i);
            _mm_storeu_si128(dp, Over4(src, _mm_loadu_si128(dp)));
        }
#endif
        for (; i < v.w; ++i) {
            d[i] = Over(p, d[i]);
        }
    }
}

void SoftwareCanvas::Blit(const Image& image, IntRect s, IntRect dest, Tint tint) {
    IntRect v = Visible(dest);
    if (v.w <= 0 || v.h <= 0 || s.w <= 0 || s.h <= 0 || tint.a == 0) {
        return;
    }
    bool oneToOne = s.w == dest.w && s.h == dest.h;
    bool plain = tint.identity();
    uint32_t ta = tint.a;
    uint32_t tr = Mul255(tint.r, ta);
    uint32_t tg = Mul255(tint.g, ta);
    uint32_t tb = Mul255(tint.b, ta);
    std::vector<uint32_t> row;
    std::vector<int> columns;
    if (!oneToOne) {
        columns.resize(static_cast<size_t>(v.w));
        for (int i = 0; i < v.w; ++i) {
            int x = v.x + i - dest.x;
            columns[static_cast<size_t>(i)] =
                s.x + std::min(s.w - 1, static_cast<int>((static_cast<int64_t>(x) * s.w) / dest.w));
        }
    }
    if (!oneToOne) {
        row.resize(static_cast<size_t>(v.w));
    }
    const uint32_t tintLanes[4] = {tr, tg, tb, ta};
    for (int y = v.y; y < v.y + v.h; ++y) {
        int sy = oneToOne ? s.y + (y - dest.y)
                          : s.y + std::min(s.h - 1,
                                           static_cast<int>(
                                               (static_cast<int64_t>(y - dest.y) * s.h) / dest.h));
        const uint32_t* srcRow =
            image.pixels.data() + static_cast<std::ptrdiff_t>(sy) * image.width;
        const uint32_t* src;
        if (oneToOne) {
            src = srcRow + s.x + (v.x - dest.x);
        } else {
            for (int i = 0; i < v.w; ++i) {
                row[static_cast<size_t>(i)] = srcRow[columns[static_cast<size_t>(i)]];
            }
            src = row.data();
        }
        uint32_t* d = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_ + v.x;
        if (image.opaque && plain) {
            CopyRow(src, d, v.w);
        } else {
            BlendRow(src, d, v.w, plain ? nullptr : tintLanes);
        }
    }
}

void SoftwareCanvas::BlitTurned(const Image* image, IntRect s, IntRect d, float degrees,
                                float pivotX, float pivotY, bool flipX, bool flipY, Tint tint) {
    if (d.w <= 0 || d.h <= 0 || tint.a == 0 || (image && (s.w <= 0 || s.h <= 0))) {
        return;
    }
    if (!image) {
        s = {0, 0, d.w, d.h};
    }
    const double rad = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad);
    const double px = d.x + static_cast<double>(pivotX) * d.w;
    const double py = d.y + static_cast<double>(pivotY) * d.h;
    // The screen bounds of the turned corners, inside the clip.
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
    for (int k = 0; k < 4; ++k) {
        double lx = (k & 1 ? d.x + d.w : d.x) - px;
        double ly = (k & 2 ? d.y + d.h : d.y) - py;
        double x = px + cs * lx - sn * ly, y = py + sn * lx + cs * ly;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    IntRect v = Visible({static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                         static_cast<int>(std::ceil(maxX) - std::floor(minX)),
                         static_cast<int>(std::ceil(maxY) - std::floor(minY))});
    if (v.w <= 0 || v.h <= 0) {
        return;
    }
    bool plain = tint.identity();
    uint32_t ta = tint.a;
    const uint32_t tr = Mul255(tint.r, ta), tg = Mul255(tint.g, ta), tb = Mul255(tint.b, ta);
    const uint32_t solid = (ta << 24) | (tr << 16) | (tg << 8) | tb;
    // Screen pixel centres map back to texels (16.16 fixed point): the inverse turn, then
    // the scale from dest to source.
    const double kx = static_cast<double>(s.w) / d.w, ky = static_cast<double>(s.h) / d.h;
    constexpr double kOne = 65536.0;
    const double du = cs * kx, dv = -sn * ky;
    const auto duFixed = static_cast<int64_t>(std::llround(du * kOne));
    const auto dvFixed = static_cast<int64_t>(std::llround(dv * kOne));
    const int64_t uEnd = static_cast<int64_t>(s.w) << 16, vEnd = static_cast<int64_t>(s.h) << 16;
    // The steps i along a row where 0 <= f0 + i * df < end, widened by a step for rounding.
    auto span = [](double f0, double df, double end, int n, int& first, int& last) {
        if (std::fabs(df) < 1e-12) {
            if (f0 < 0 || f0 >= end) {
                last = first;
            }
            return;
        }
        double a = (0 - f0) / df, b = (end - f0) / df;
        if (a > b) {
            std::swap(a, b);
        }
        first = std::max(first, static_cast<int>(std::floor(a)) - 1);
        last = std::min(last, static_cast<int>(std::ceil(b)) + 1);
        last = std::min(last, n);
    };
    for (int y = v.y; y < v.y + v.h; ++y) {
        const double rx = v.x + 0.5 - px, ry = y + 0.5 - py;
        const double u0 = (cs * rx + sn * ry + px - d.x) * kx;
        const double v0 = (-sn * rx + cs * ry + py - d.y) * ky;
        int first = 0, last = v.w;
        span(u0, du, s.w, v.w, first, last);
        span(v0, dv, s.h, v.w, first, last);
        if (first >= last) {
            continue;
        }
        int64_t u = std::llround((u0 + first * du) * kOne);
        int64_t w = std::llround((v0 + first * dv) * kOne);
        uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_ + v.x;
        for (int i = first; i < last; ++i, u += duFixed, w += dvFixed) {
            if (u < 0 || w < 0 || u >= uEnd || w >= vEnd) {
                continue;
            }
            uint32_t p = solid;
            if (image) {
                int tu = static_cast<int>(u >> 16), tv = static_cast<int>(w >> 16);
                tu = flipX ? s.w - 1 - tu : tu;
                tv = flipY ? s.h - 1 - tv : tv;
                p = image
                        ->pixels[static_cast<size_t>(s.y + tv) * static_cast<size_t>(image->width) +
                                 static_cast<size_t>(s.x + tu)];
                if (!plain) {
                    p = Tinted(p, tr, tg, tb, ta);
                }
            }
            uint32_t a = p >> 24;
            if (a == 255) {
                row[i] = p;
            } else if (a != 0) {
                row[i] = Over(p, row[i]);
            }
        }
    }
}

namespace {

// The smallest inset, up to a quarter of the shorter side, inside which every pixel is opaque;
// -1 when there is none.
int FindOpaqueInset(const SoftwareCanvas::Image& img) {
    const int w = img.width, h = img.height;
    const int limit = std::min(w, h) / 4;
    if (limit < 1) {
        return -1;
    }
    // For each row, how far from the nearer side its farthest see-through pixel lies.
    auto reachOf = [&](int y) {
        const uint32_t* row = img.pixels.data() + static_cast<size_t>(y) * w;
        int reach = 0;
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) != 255) {
                reach = std::max(reach, std::min(x + 1, w - x));
            }
        }
        return reach;
    };
    // Every inset up to the limit spans the middle row, so a text or an icon with a hole
    // there is told at once.
    if (reachOf(h / 2) > limit) {
        return -1;
    }
    std::vector<int> rowReach(static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        rowReach[static_cast<size_t>(y)] = reachOf(y);
    }
    for (int k = 1; k <= limit; ++k) {
        bool inside = true;
        for (int y = k; y < h - k && inside; ++y) {
            inside = rowReach[static_cast<size_t>(y)] <= k;
        }
        if (inside) {
            return k;
        }
    }
    return -1;
}

} // namespace

SoftwareCanvas::Image SoftwareCanvas::FromBitmap(const Bitmap& bitmap) {
    Image img;
    FromBitmap(bitmap, img);
    return img;
}

void SoftwareCanvas::FromBitmap(const Bitmap& bitmap, Image& img) {
    img.width = bitmap.width;
    img.height = bitmap.height;
    img.pixels.resize(bitmap.pixels.size());
    bool opaque = true;
    const uint32_t* src = bitmap.pixels.data();
    uint32_t* dst = img.pixels.data();
    for (size_t i = 0, n = bitmap.pixels.size(); i < n; ++i) {
        uint32_t p = src[i];
        uint32_t a = p & 0xFF;
        // Texts and icons are mostly clear or solid pixels, which need no multiplying.
        if (a == 255) {
            dst[i] = 0xFF000000u | (p >> 8);
            continue;
        }
        opaque = false;
        dst[i] = a == 0 ? 0
                        : (a << 24) | (Mul255(p >> 24, a) << 16) |
                              (Mul255((p >> 16) & 0xFF, a) << 8) | Mul255((p >> 8) & 0xFF, a);
    }
    img.opaque = opaque;
    img.opaqueInset = opaque ? 0 : FindOpaqueInset(img);
}

SoftwareCanvas::IntRect SoftwareCanvas::OpaqueInside(const Image& image, IntRect source,
                                                     IntRect dest) {
    if (image.opaqueInset < 0 || image.width <= 0 || image.height <= 0) {
        return {};
    }
    if (image.opaqueInset == 0) {
        return dest;
    }
    if (source.x != 0 || source.y != 0 || source.w != image.width || source.h != image.height) {
        return {};
    }
    // Scaled to the drawn size with a source pixel and a drawn pixel more: sampling blends in
    // the neighbours of what it samples.
    int ix = ((image.opaqueInset + 1) * dest.w + image.width - 1) / image.width + 1;
    int iy = ((image.opaqueInset + 1) * dest.h + image.height - 1) / image.height + 1;
    if (2 * ix >= dest.w || 2 * iy >= dest.h) {
        return {};
    }
    return {dest.x + ix, dest.y + iy, dest.w - 2 * ix, dest.h - 2 * iy};
}

SoftwareCanvas::Image SoftwareCanvas::Resample(const Image& image, IntRect s, int w, int h,
                                               bool flipX, bool flipY) {
    Image out;
    out.width = w;
    out.height = h;
    out.opaque = image.opaque;
    out.opaqueInset = image.opaque ? 0 : -1;
    out.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Shrinking by more than two averages a box of taps per output pixel so detail does not
    // alias; each tap is bilinear. Both are separable: each output column (and row) is a short
    // list of source columns (rows) with weights in 1/4096, applied across then down in
    // integers.
    auto taps =
        std::max(1, static_cast<int>(std::ceil(
                        std::max(static_cast<double>(s.w) / w, static_cast<double>(s.h) / h) / 2)));
    // For each output position: its taps in `list` from start[o] to start[o + 1].
    auto weights = [taps](int first, int count, int outCount, std::vector<Tap>& list,
                          std::vector<int>& start) {
        const double f = static_cast<double>(count) / outCount;
        std::vector<std::pair<int, double>> acc;
        start.assign(static_cast<size_t>(outCount) + 1, 0);
        for (int o = 0; o < outCount; ++o) {
            start[static_cast<size_t>(o)] = static_cast<int>(list.size());
            acc.clear();
            for (int t = 0; t < taps; ++t) {
                double u = first + (o + (t + 0.5) / taps) * f - 0.5;
                double u0 = std::floor(u);
                for (int k = 0; k < 2; ++k) {
                    int i = std::clamp(static_cast<int>(u0) + k, first, first + count - 1);
                    double wgt = (k ? u - u0 : 1 - (u - u0)) / taps;
                    auto it = std::find_if(acc.begin(), acc.end(),
                                           [i](const auto& e) { return e.first == i; });
                    if (it == acc.end()) {
                        acc.emplace_back(i, wgt);
                    } else {
                        it->second += wgt;
                    }
                }
            }
            // Whole weights that add up to exactly 4096, the remainder on the heaviest.
            int sum = 0;
            size_t heaviest = list.size();
            for (const auto& [i, wgt] : acc) {
                int whole = static_cast<int>(std::lround(wgt * 4096));
                if (whole == 0) {
                    continue;
                }
                if (heaviest == list.size() || whole > list[heaviest].weight) {
                    heaviest = list.size();
                }
                list.push_back({i, whole});
                sum += whole;
            }
            if (heaviest == list.size()) {
                list.push_back({acc.front().first, 0});
            }
            list[heaviest].weight += 4096 - sum;
        }
        start[static_cast<size_t>(outCount)] = static_cast<int>(list.size());
    };
    std::vector<Tap> xs, ys;
    std::vector<int> xStart, yStart;
    weights(s.x, s.w, w, xs, xStart);
    weights(s.y, s.h, h, ys, yStart);
    // Across: every source row the output needs at the output's width, 7 fraction bits a
    // channel (so sums of two weighted channels fit signed 16-bit lanes), channels in memory
    // order. Then down, rounded back to 8 bits.
    const int rowsFrom = s.y;
    const size_t stride = static_cast<size_t>(w) * 4;
    std::vector<int16_t> across(static_cast<size_t>(s.h) * stride + 8);
    for (int y = 0; y < s.h; ++y) {
        const uint32_t* src = image.pixels.data() +
                              static_cast<size_t>(rowsFrom + y) * static_cast<size_t>(image.width);
        AcrossRow(src, xs, xStart, w, across.data() + static_cast<size_t>(y) * stride);
    }
    std::vector<uint32_t> mirrored(flipX ? static_cast<size_t>(w) : 0);
    for (int y = 0; y < h; ++y) {
        int oy = flipY ? h - 1 - y : y;
        uint32_t* row = out.pixels.data() + static_cast<size_t>(oy) * static_cast<size_t>(w);
        uint32_t* target = flipX ? mirrored.data() : row;
        DownRow(across.data(), stride, rowsFrom, ys, yStart[static_cast<size_t>(y)],
                yStart[static_cast<size_t>(y) + 1], w, target);
        if (flipX) {
            std::reverse_copy(mirrored.begin(), mirrored.end(), row);
        }
    }
    return out;
}

} // namespace engine
