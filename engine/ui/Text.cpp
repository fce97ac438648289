/*
 * Turns a string into one texture and draws it as a single quad, working lazily through cached
 * stages: parsed runs, layout, texture. Setters clear the flags of the stages they affect, and the
 * Ensure methods rebuild what is stale when a measure or a draw asks for it. Layout and texture
 * are also tied to the rect size they were made for, so a resize rebuilds them without a setter
 * call. Preferred sizes are measured apart from the layout, at the label's own font size rather
 * than the best-fit one.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderModule.h"

namespace engine {

// Dark grey by default, readable on the light panels labels usually sit on.
Text::Text() {
    color_ = Color::FromRgba8(50, 50, 50);
}
Text::~Text() = default;

// Clears the layout, the texture and the preferred sizes, but not the parsed runs: a caller that
// changes the text or the rich-text switch must clear runsValid_ itself. layoutToo is for changes
// that can alter the preferred size, which the surrounding layout has to hear about.
void Text::Invalidate(bool layoutToo) {
    layoutValid_ = false;
    textureValid_ = false;
    preferredValid_ = false;
    if (layoutToo) {
        SetLayoutDirty();
    }
}

void Text::SetText(std::string text) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    runsValid_ = false;
    Invalidate(true);
}

void Text::SetFontSize(int size) {
    size = std::max(1, size);
    if (size != fontSize_) {
        // Shrinking from the label's own size follows a new size.
        if (bestFitMax_ == fontSize_) {
            bestFitMax_ = size;
        }
        fontSize_ = size;
        Invalidate(true);
    }
}

void Text::SetBold(bool bold) {
    if (bold != bold_) {
        bold_ = bold;
        Invalidate(true);
    }
}

void Text::SetAlignment(TextAnchor a) {
    if (a != alignment_) {
        // Line offsets inside the block depend on the alignment, so the layout is redone, but the
        // preferred size does not change.
        alignment_ = a;
        Invalidate(false);
    }
}

void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    if (m != horizontalOverflow_) {
        horizontalOverflow_ = m;
        Invalidate(true);
    }
}

void Text::SetVerticalOverflow(VerticalWrapMode m) {
    if (m != verticalOverflow_) {
        // The preferred measures force Overflow on this axis, so the surrounding layout need not
        // be told.
        verticalOverflow_ = m;
        Invalidate(false);
    }
}

void Text::SetLineSpacing(float spacing) {
    if (spacing != lineSpacing_) {
        lineSpacing_ = spacing;
        Invalidate(true);
    }
}

void Text::SetSupportRichText(bool rich) {
    if (rich != richText_) {
        richText_ = rich;
        runsValid_ = false;
        Invalidate(true);
    }
}

void Text::SetColor(Color c) {
    // The colour's alpha is applied when drawing; only the hue is baked into the texture.
    if (c.r != color_.r || c.g != color_.g || c.b != color_.b) {
        textureValid_ = false;
    }
    color_ = c;
}

void Text::SetResizeTextForBestFit(bool on) {
    if (on != bestFit_) {
        bestFit_ = on;
        Invalidate(false);
    }
}

void Text::SetResizeTextMinSize(int size) {
    if (size != bestFitMin_) {
        bestFitMin_ = std::max(1, size);
        Invalidate(false);
    }
}

void Text::SetResizeTextMaxSize(int size) {
    if (size != bestFitMax_) {
        bestFitMax_ = std::max(1, size);
        Invalidate(false);
    }
}

void Text::SetGradient(Color top, Color bottom) {
    if (gradient_ && top == gradientTop_ && bottom == gradientBottom_) {
        return;
    }
    gradient_ = true;
    gradientTop_ = top;
    gradientBottom_ = bottom;
    // The gradient is baked into the pixels but moves no glyph, so the layout stays valid.
    textureValid_ = false;
}

void Text::ClearGradient() {
    if (gradient_) {
        gradient_ = false;
        textureValid_ = false;
    }
}

// Parsing depends on the text and the rich-text switch alone, so resizing or restyling the label
// reuses the runs. Pieces in the layout refer to these runs by index, so the two must come from
// the same parse.
const std::vector<TextRun>& Text::Runs() const {
    if (!runsValid_) {
        runs_ = TextLayout::Parse(text_, richText_);
        runsValid_ = true;
    }
    return runs_;
}

TextSettings Text::Settings(int size, Vec2 extents) const {
    TextSettings s;
    s.fontSize = size;
    s.bold = bold_;
    s.alignment = alignment_;
    s.horizontalOverflow = horizontalOverflow_;
    s.verticalOverflow = verticalOverflow_;
    s.lineSpacing = lineSpacing_;
    s.extents = extents;
    return s;
}

// Lays the text out again when a setter cleared the flag or the rect's size differs from the last
// one used. usedFontSize_, layout_ and layoutSize_ are set together here, so read them after this
// call.
void Text::EnsureLayout() const {
    RectTransform* rt = transform().rectTransform();
    Vec2 size = rt ? rt->rect().size() : Vec2{};
    if (layoutValid_ && size == layoutSize_) {
        return;
    }
    IFontBackend& fonts = RenderModule::Get().fonts();
    const auto& runs = Runs();
    if (bestFit_) {
        // The largest size that fits, by bisection between the bounds.
        int lo = std::min(bestFitMin_, bestFitMax_), hi = std::max(bestFitMin_, bestFitMax_);
        TextSettings probe = Settings(hi, size);
        probe.verticalOverflow = VerticalWrapMode::Overflow;
        TextLayoutResult best = TextLayout::Layout(runs, probe, fonts);
        // The upper bound is tried first, so text that fits at full size costs no search.
        usedFontSize_ = hi;
        if (!best.fits) {
            // Starting from the lower bound means that bound is used when no probed size fits,
            // even though the text then overflows.
            int good = lo;
            while (lo < hi) {
                // Rounding up keeps the loop moving: with lo 24 and hi 25 it probes 25, while
                // rounding down would probe 24 again and never end if that fits. From 10 and 40
                // the first probe is 25.
                int mid = (lo + hi + 1) / 2;
                probe.fontSize = mid;
                if (TextLayout::Layout(runs, probe, fonts).fits) {
                    good = mid;
                    lo = mid;
                } else {
                    hi = mid - 1;
                }
            }
            usedFontSize_ = good;
        }
        // Laid out once more with the label's own vertical overflow, since the probes ran without
        // dropping lines.
        layout_ = TextLayout::Layout(runs, Settings(usedFontSize_, size), fonts);
    } else {
        usedFontSize_ = fontSize_;
        layout_ = TextLayout::Layout(runs, Settings(fontSize_, size), fonts);
    }
    layoutSize_ = size;
    layoutValid_ = true;
}

const TextLayoutResult& Text::layout() const {
    EnsureLayout();
    return layout_;
}

bool Text::ShowsWhole() const {
    // layout() has to run first, as it also brings layoutSize_ up to date for the width test
    // below.
    const TextLayoutResult& laid = layout();
    if (!laid.fits) {
        return false;
    }
    // Without wrapping the lines may run past the sides.
    return horizontalOverflow_ == HorizontalWrapMode::Wrap || laid.width <= layoutSize_.x + 0.5f;
}

int Text::cachedFontSize() const {
    EnsureLayout();
    return usedFontSize_;
}

float Text::preferredWidth() const {
    if (!preferredValid_) {
        // Zero extents do no harm here, as nothing wraps or is truncated with both overflows on.
        TextSettings s = Settings(fontSize_, {0, 0});
        s.horizontalOverflow = HorizontalWrapMode::Overflow;
        s.verticalOverflow = VerticalWrapMode::Overflow;
        preferredWidth_ =
            std::ceil(TextLayout::Layout(Runs(), s, RenderModule::Get().fonts()).width);
        preferredValid_ = true;
        // No rect width matches -1, so the next preferredHeight() measures again instead of
        // returning the height of the old text.
        preferredHeightWidth_ = -1;
    }
    return preferredWidth_;
}

float Text::preferredHeight() const {
    RectTransform* rt = transform().rectTransform();
    float width = rt ? rt->rect().width : 0;
    // preferredWidth() is called for its side effect: it renews the shared flag and forgets the
    // width the cached height belongs to.
    if (!preferredValid_) {
        preferredWidth();
    }
    if (preferredHeightWidth_ != width) {
        TextSettings s = Settings(fontSize_, {width, 0});
        s.verticalOverflow = VerticalWrapMode::Overflow;
        preferredHeight_ =
            std::ceil(TextLayout::Layout(Runs(), s, RenderModule::Get().fonts()).height);
        preferredHeightWidth_ = width;
    }
    return preferredHeight_;
}

void Text::OnDestroy() {
    texture_.reset();
}

namespace {
// Clamps before scaling so that out-of-range colours cannot wrap around in the byte; 0.5 becomes
// 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.f));
}
} // namespace

// Draws the laid-out pieces into a bitmap the size of the text block and uploads it, reusing the
// texture object when there is one. The layout must be current first, because its size is part of
// the check that lets the cached texture stand.
void Text::EnsureTexture() {
    EnsureLayout();
    if (textureValid_ && textureLayoutSize_ == layoutSize_) {
        return;
    }
    // Marked valid before the empty-block exit, so a block without area is not retried on each
    // draw.
    textureValid_ = true;
    textureLayoutSize_ = layoutSize_;
    int w = static_cast<int>(std::ceil(layout_.width));
    int h = static_cast<int>(std::ceil(layout_.height));
    if (w <= 0 || h <= 0) {
        texture_.reset();
        return;
    }
    Bitmap bmp(w, h, 0);
    IFontBackend& fonts = RenderModule::Get().fonts();
    const auto& runs = Runs();
    std::array<uint8_t, 256> alphaOf{};
    // No real alpha is -1, so the first row drawn fills the table.
    float tableAlpha = -1;
    for (const TextLine& line : layout_.lines) {
        for (const TextPiece& piece : line.pieces) {
            FontStyle style{piece.size, piece.bold};
            Bitmap glyphs = fonts.RasterizeLine(piece.text, style);
            const TextRun& run = runs[piece.run];
            // The label's own alpha is left out here because PopulateDraws applies it through the
            // tint; a run's own alpha is baked in.
            Color base = run.hasColor ? run.color : color_.WithAlpha(1);
            int ox = static_cast<int>(std::round(piece.x));
            // Smaller pieces sit on the line's baseline.
            int oy = static_cast<int>(std::round(line.top + line.ascent - fonts.Ascent(style)));
            for (int y = 0; y < glyphs.height; ++y) {
                int ty = oy + y;
                if (ty < 0 || ty >= h) {
                    continue;
                }
                Color c = base;
                // The gradient runs over the whole block, not line by line, and overrides run
                // colours too, keeping their alpha. In a block 33 rows high, row 16 gets the even
                // mix.
                if (gradient_) {
                    float t = h > 1 ? static_cast<float>(ty) / static_cast<float>(h - 1) : 0.f;
                    Color g = Color::Lerp(gradientTop_, gradientBottom_, t);
                    c = Color(g.r, g.g, g.b, base.a);
                }
                uint32_t rgb = (uint32_t(ToByte(c.r)) << 24) | (uint32_t(ToByte(c.g)) << 16) |
                               (uint32_t(ToByte(c.b)) << 8);
                // Coverage times the colour's alpha, once per alpha rather than per pixel.
                if (c.a != tableAlpha) {
                    tableAlpha = c.a;
                    for (uint32_t k = 0; k < 256; ++k) {
                        alphaOf[k] = static_cast<uint8_t>(std::lround(static_cast<float>(k) * c.a));
                    }
                }
                for (int x = 0; x < glyphs.width; ++x) {
                    int tx = ox + x;
                    if (tx < 0 || tx >= w) {
                        continue;
                    }
                    uint32_t coverage = glyphs.at(x, y) & 0xFF;
                    if (coverage == 0) {
                        continue;
                    }
                    uint32_t a = alphaOf[coverage];
                    uint32_t& dst = bmp.at(tx, ty);
                    // Where glyph boxes overlap the stronger coverage wins, so a faint edge does
                    // not wipe out a neighbour's solid pixel.
                    if ((dst & 0xFF) < a) {
                        dst = rgb | a;
                    }
                }
            }
        }
    }
    if (texture_) {
        texture_->Update(bmp);
    } else {
        texture_ = Texture::Create(bmp);
    }
}

void Text::PopulateDraws(DrawList& out, const GraphicContext& ctx) {
    if (text_.empty()) {
        return;
    }
    EnsureTexture();
    if (!texture_) {
        return;
    }
    Rect r = rectTransform().rect();
    float bw = static_cast<float>(texture_->width());
    float bh = static_cast<float>(texture_->height());
    // The anchor's number holds the column in its remainder by 3 and the row in its quotient: 4
    // gives 0.5 and 0.5. A block 80 wide in a rect 200 wide then starts 60 from the left.
    int a = static_cast<int>(alignment_);
    float hx = static_cast<float>(a % 3) * 0.5f;
    float vy = static_cast<float>(a / 3) * 0.5f;
    // Block placed in the rect by the alignment, on whole pixels so it draws at 1:1.
    float left = std::round(r.x + (r.width - bw) * hx);
    float top = r.yMax() - (r.height - bh) * vy;
    top = std::round(top);
    Rect local(left, top - bh, bw, bh);
    // The text colour's red, green and blue are already in the texture, so only its alpha is
    // multiplied in here.
    Color tint(1, 1, 1, tint_.a * color_.a);
    tint.r = tint_.r;
    tint.g = tint_.g;
    tint.b = tint_.b;
    EmitQuad(out, ctx, local, texture_.get(), Rect(0, 0, bw, bh), tint);
}

} // namespace engine
