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
        } else {
            for (int i = 0; i < v.w; ++i) {
                d[i] = Over(p, d[i]);
            }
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

SoftwareCanvas::Image SoftwareCanvas::FromBitmap(const Bitmap& bitmap) {
    Image img;
    img.width = bitmap.width;
    img.height = bitmap.height;
    img.pixels.resize(bitmap.pixels.size());
    img.opaque = true;
    for (size_t i = 0; i < bitmap.pixels.size(); ++i) {
        uint32_t p = bitmap.pixels[i];
        uint32_t a = p & 0xFF;
        img.opaque = img.opaque && a == 255;
        img.pixels[i] = (a << 24) | (Mul255(p >> 24, a) << 16) |
                        (Mul255((p >> 16) & 0xFF, a) << 8) | Mul255((p >> 8) & 0xFF, a);
    }
    return img;
}

SoftwareCanvas::Image SoftwareCanvas::Resample(const Image& image, IntRect s, int w, int h,
                                               bool flipX, bool flipY) {
    Image out;
    out.width = w;
    out.height = h;
    out.opaque = image.opaque;
    out.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Shrinking by more than two averages a box of source pixels per tap so detail does not
    // alias; otherwise plain bilinear.
    float fx = static_cast<float>(s.w) / static_cast<float>(w);
    float fy = static_cast<float>(s.h) / static_cast<float>(h);
    auto at = [&](int x, int y) {
        x = std::clamp(x, s.x, s.x + s.w - 1);
        y = std::clamp(y, s.y, s.y + s.h - 1);
        return image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                            static_cast<size_t>(x)];
    };
    int taps = std::max(1, static_cast<int>(std::ceil(std::max(fx, fy) / 2)));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int ty = 0; ty < taps; ++ty) {
                for (int tx = 0; tx < taps; ++tx) {
                    float u = s.x + (static_cast<float>(x) + (tx + 0.5f) / taps) * fx - 0.5f;
                    float v = s.y + (static_cast<float>(y) + (ty + 0.5f) / taps) * fy - 0.5f;
                    int x0 = static_cast<int>(std::floor(u));
                    int y0 = static_cast<int>(std::floor(v));
                    float ax = u - static_cast<float>(x0);
                    float ay = v - static_cast<float>(y0);
                    uint32_t p[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1),
                                     at(x0 + 1, y0 + 1)};
                    float wgt[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay};
                    for (int k = 0; k < 4; ++k) {
                        for (int c = 0; c < 4; ++c) {
                            acc[c] += wgt[k] * static_cast<float>((p[k] >> (24 - 8 * c)) & 0xFF);
                        }
                    }
                }
            }
            float n = static_cast<float>(taps * taps);
            auto alpha = static_cast<long>(std::clamp(std::lround(acc[0] / n), 0L, 255L));
            uint32_t px = static_cast<uint32_t>(alpha) << 24;
            // Premultiplied: no channel may exceed alpha, or blending would carry over.
            for (int c = 1; c < 4; ++c) {
                auto v = static_cast<uint32_t>(std::clamp(std::lround(acc[c] / n), 0L, alpha));
                px |= v << (24 - 8 * c);
            }
            int ox = flipX ? w - 1 - x : x;
            int oy = flipY ? h - 1 - y : y;
            out.pixels[static_cast<size_t>(oy) * static_cast<size_t>(w) + static_cast<size_t>(ox)] =
                px;
        }
    }
    return out;
}

} // namespace engine
