/*
 * Turns a sprite, or a plain colour when there is none, into quads for the canvas's draw list.
 * PopulateDraws picks the path: one stretched quad, up to nine quads that keep the borders, or a
 * set of pieces covering the filled part. Fill shapes are worked out in a unit square with y up,
 * then EmitPiece maps them to the local rect and to the sprite's source rect. The pieces are kept
 * between frames and cut again when the fill settings or the row count change.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

void Image::SetSprite(SpritePtr sprite) {
    if (sprite == sprite_) {
        return;
    }
    // Compared before the move below empties the argument. Gaining or losing a sprite counts as a
    // size change.
    bool sizeChanged = !sprite || !sprite_ || !(sprite->size() == sprite_->size());
    sprite_ = std::move(sprite);
    if (sizeChanged) {
        SetLayoutDirty();
    }
}

void Image::SetNativeSize() {
    if (!sprite_) {
        return;
    }
    RectTransform& rt = rectTransform();
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite_->rect.width);
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite_->rect.height);
}

float Image::preferredWidth() const {
    if (!sprite_) {
        return 0;
    }
    // A sliced image needs room just for its left and right borders, as the middle can stretch
    // from nothing: borders of 12 and 12 with a multiplier of 2 ask for 12.
    if (type_ == Type::Sliced) {
        return (sprite_->border[0] + sprite_->border[2]) / pixelsPerUnitMultiplier_;
    }
    return sprite_->rect.width;
}

float Image::preferredHeight() const {
    if (!sprite_) {
        return 0;
    }
    if (type_ == Type::Sliced) {
        return (sprite_->border[1] + sprite_->border[3]) / pixelsPerUnitMultiplier_;
    }
    return sprite_->rect.height;
}

namespace {
constexpr float kHalfPi = math::kPi / 2;

// The wedge a radial fill sweeps, with its centre in unit-square coordinates.
struct Radial {
    Vec2 center;
    float start; // radians, counter-clockwise from +x
    float sweep; // the whole sweep at amount 1
};

Radial RadialOf(Image::FillMethod method, int origin) {
    // The remainder of a negative number is negative, so this wraps it into 0 to 3: -1 becomes 3.
    // The tables below are indexed with it.
    origin = ((origin % 4) + 4) % 4;
    switch (method) {
    case Image::FillMethod::Radial90: {
        // Corners: bottom-left, top-left, top-right, bottom-right; the quarter's low edge.
        static constexpr Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // The angle from which a counter-clockwise quarter turn stays inside the square: from the
        // top-left corner it runs from -90 to 0 degrees.
        static constexpr float low[4] = {0, -kHalfPi, -math::kPi, kHalfPi};
        return {corners[origin], low[origin], kHalfPi};
    }
    case Image::FillMethod::Radial180: {
        // Edges: bottom, left, top, right; the half's low edge.
        static constexpr Vec2 centers[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        // The same for halves: from the left edge's middle the sweep runs from -90 to 90 degrees.
        static constexpr float low[4] = {0, -kHalfPi, -math::kPi, kHalfPi};
        return {centers[origin], low[origin], math::kPi};
    }
    default: {
        // Edges: bottom, right, top, left; the direction of the origin.
        static constexpr float dir[4] = {-kHalfPi, 0, kHalfPi, math::kPi};
        return {{0.5f, 0.5f}, dir[origin], 2 * math::kPi};
    }
    }
}

// The angle the fill starts at and its direction (+1 counter-clockwise).
void StartOf(Image::FillMethod method, const Radial& r, bool clockwise, float& start, float& dir) {
    dir = clockwise ? -1.f : 1.f;
    if (method == Image::FillMethod::Radial360) {
        // A full turn starts and ends on the same ray, so both directions share it.
        start = r.start;
    } else {
        // Clockwise begins at the high edge of the quarter or half and turns down.
        start = clockwise ? r.start + r.sweep : r.start;
    }
}

float Wrap2Pi(float a) {
    // fmod keeps the sign of its input, so a negative result is moved up one turn: -90 degrees
    // becomes 270.
    a = std::fmod(a, 2 * math::kPi);
    return a < 0 ? a + 2 * math::kPi : a;
}
} // namespace

// Tells whether a point of the unit square is covered. FillPieces uses it to decide each span, so
// the two must share their start, direction and sweep.
bool Image::IsFilled(FillMethod method, int origin, bool clockwise, float amount, Vec2 p) {
    if (amount <= 0) {
        return false;
    }
    switch (method) {
    case FillMethod::Horizontal:
        return origin == 1 ? p.x >= 1 - amount : p.x <= amount;
    case FillMethod::Vertical:
        return origin == 1 ? p.y >= 1 - amount : p.y <= amount;
    default:
        break;
    }
    // Leaves before the angle test, where a tiny negative difference on the start ray would wrap
    // to almost a full turn and fail.
    if (amount >= 1) {
        return true;
    }
    Radial r = RadialOf(method, origin);
    float start, dir;
    StartOf(method, r, clockwise, start, dir);
    Vec2 d = p - r.center;
    // The centre has no direction to measure, so it counts as filled.
    if (d.SqrLength() < 1e-12f) {
        return true;
    }
    float phi = std::atan2(d.y, d.x);
    // The angle travelled from the start in the fill direction. For a clockwise Radial360 from the
    // top at amount 0.25, a point straight right is 90 degrees along, just within the limit of 90;
    // one straight left is 270 along and stays empty.
    float delta = Wrap2Pi(dir * (phi - start));
    return delta <= amount * r.sweep;
}

// Covers the filled part with rectangles in the unit square, replacing what the vector held.
// Straight fills need one; radial fills are cut into rows, so slanted edges become fine steps.
void Image::FillPieces(FillMethod method, int origin, bool clockwise, float amount, int rows,
                       std::vector<Rect>& out) {
    out.clear();
    amount = math::Clamp01(amount);
    if (amount <= 0) {
        return;
    }
    switch (method) {
    case FillMethod::Horizontal:
        out.push_back(origin == 1 ? Rect(1 - amount, 0, amount, 1) : Rect(0, 0, amount, 1));
        return;
    case FillMethod::Vertical:
        out.push_back(origin == 1 ? Rect(0, 1 - amount, 1, amount) : Rect(0, 0, 1, amount));
        return;
    default:
        break;
    }
    if (amount >= 1) {
        out.push_back(Rect(0, 0, 1, 1));
        return;
    }
    Radial r = RadialOf(method, origin);
    float start, dir;
    StartOf(method, r, clockwise, start, dir);
    // The two rays that bound the wedge: the fixed start and the moving end.
    const float edges[2] = {start, start + dir * amount * r.sweep};
    // An even count keeps row centres off the wedge's centre line.
    rows = std::max(2, rows + (rows & 1));
    // Offsets into the output: where this row's pieces begin, and where the last kept row begins
    // and how many pieces it has.
    size_t rowBegin = 0, prevBegin = 0, prevCount = 0;
    for (int row = 0; row < rows; ++row) {
        float y0 = static_cast<float>(row) / rows, y1 = static_cast<float>(row + 1) / rows;
        float yc = (y0 + y1) / 2;
        // Where the two edge rays cross this row's centre line.
        float xs[3] = {0, 0, 0};
        int nx = 0;
        xs[nx++] = 0;
        for (float a : edges) {
            float s = std::sin(a), c = std::cos(a);
            // A horizontal ray has no single crossing with a row's centre line, and dividing by
            // its sine would blow up.
            if (std::fabs(s) < 1e-6f) {
                continue;
            }
            // Distance along the ray to the row's centre line; zero or less lies behind the
            // centre. From the bottom-left corner at 45 degrees, a row centred at 0.25 is crossed
            // at x = 0.25.
            float t = (yc - r.center.y) / s;
            if (t <= 0) {
                continue;
            }
            float x = r.center.x + c * t;
            if (x > 0 && x < 1) {
                xs[nx++] = x;
            }
        }
        // The spans below need ascending cuts, and the rays may cross in either order.
        if (nx == 3 && xs[2] < xs[1]) {
            std::swap(xs[1], xs[2]);
        }
        rowBegin = out.size();
        for (int k = 0; k < nx; ++k) {
            float a = xs[k], b = k + 1 < nx ? xs[k + 1] : 1.f;
            // No edge ray crosses inside a span, so its midpoint speaks for all of it along the
            // centre line.
            if (b - a <= 1e-6f || !IsFilled(method, origin, clockwise, amount, {(a + b) / 2, yc})) {
                continue;
            }
            // Joins touching filled spans. The size check keeps a span from joining a piece of an
            // earlier row.
            if (out.size() > rowBegin && std::fabs(out.back().xMax() - a) < 1e-6f) {
                out.back().width = b - out.back().x;
            } else {
                out.push_back(Rect(a, y0, b - a, y1 - y0));
            }
        }
        // Rows cut the same way as the row below merge into taller pieces.
        size_t count = out.size() - rowBegin;
        // An empty row never matches and sets the previous count to zero, so pieces on either side
        // of a gap stay apart.
        bool same = count > 0 && count == prevCount;
        for (size_t k = 0; same && k < count; ++k) {
            const Rect& a = out[prevBegin + k];
            const Rect& b = out[rowBegin + k];
            same = std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.width - b.width) < 1e-6f;
        }
        if (same) {
            for (size_t k = 0; k < count; ++k) {
                // Measured from the piece's own bottom, so it keeps growing over many rows. The
                // previous row's offsets stay put, and this row's copies are dropped.
                out[prevBegin + k].height = y1 - out[prevBegin + k].y;
            }
            out.resize(rowBegin);
        } else {
            prevBegin = rowBegin;
            prevCount = count;
        }
    }
}

Rect Image::DrawRect() const {
    Rect r = rectTransform().rect();
    // Sliced images ignore the aspect setting, and the height checks guard the divisions below.
    if (!preserveAspect_ || !sprite_ || type_ == Type::Sliced || sprite_->rect.height <= 0 ||
        r.height <= 0) {
        return r;
    }
    float spriteAspect = sprite_->rect.width / sprite_->rect.height;
    float rectAspect = r.width / r.height;
    Vec2 pivot = rectTransform().pivot();
    // The longer side shrinks and the pivot decides where the slack goes: a square sprite in a 200
    // by 100 rect with pivot 0.5 becomes 100 wide, moved right by 50.
    if (rectAspect > spriteAspect) {
        float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

void Image::EmitPiece(DrawList& out, const GraphicContext& ctx, const Rect& draw, const Rect& unit,
                      Color c) const {
    Rect local(draw.x + unit.x * draw.width, draw.y + unit.y * draw.height, unit.width * draw.width,
               unit.height * draw.height);
    if (!sprite_) {
        EmitQuad(out, ctx, local, nullptr, {}, c);
        return;
    }
    const Rect& s = sprite_->rect;
    // Unit y runs up but texture rows run down, so the vertical part is flipped: the bottom
    // quarter of a sprite 40 high reads rows 30 to 40.
    Rect source(s.x + unit.x * s.width, s.y + (1 - unit.yMax()) * s.height, unit.width * s.width,
                unit.height * s.height);
    EmitQuad(out, ctx, local, sprite_->texture.get(), source, c);
}

// Needs a sprite; PopulateDraws checks that before calling.
void Image::EmitSliced(DrawList& out, const GraphicContext& ctx, const Rect& draw, Color c) const {
    const Rect& s = sprite_->rect;
    const float* b = sprite_->border; // left, bottom, right, top
    float m = pixelsPerUnitMultiplier_;
    float l = b[0] / m, bo = b[1] / m, ri = b[2] / m, to = b[3] / m;
    // Borders wider than the rect shrink together.
    if (l + ri > draw.width && l + ri > 0) {
        // Borders of 30 and 10 in a width of 20 become 15 and 5. The middle column is then empty
        // and gets skipped.
        float f = draw.width / (l + ri);
        l *= f;
        ri *= f;
    }
    if (bo + to > draw.height && bo + to > 0) {
        float f = draw.height / (bo + to);
        bo *= f;
        to *= f;
    }
    const float xs[4] = {draw.x, draw.x + l, draw.xMax() - ri, draw.xMax()};
    const float ys[4] = {draw.y, draw.y + bo, draw.yMax() - to, draw.yMax()};
    // Source columns left to right and rows top to bottom (texture rows run down).
    const float sx[4] = {s.x, s.x + b[0], s.xMax() - b[2], s.xMax()};
    const float sy[4] = {s.yMax(), s.yMax() - b[1], s.y + b[3], s.y};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter_) {
                continue;
            }
            Rect local(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
            Rect source(sx[i], sy[j + 1], sx[i + 1] - sx[i], sy[j] - sy[j + 1]);
            // A zero border or a squeezed-out middle leaves cells with nothing to draw.
            if (local.width <= 0 || local.height <= 0 || source.width <= 0 || source.height <= 0) {
                continue;
            }
            EmitQuad(out, ctx, local, sprite_->texture.get(), source, c);
        }
    }
}

void Image::PopulateDraws(DrawList& out, const GraphicContext& ctx) {
    Color c = drawColor();
    if (c.a <= 0) {
        return;
    }
    // A sprite without a texture draws nothing, unlike a missing sprite, which draws a plain
    // coloured quad.
    if (sprite_ && !sprite_->texture) {
        return;
    }
    Rect draw = DrawRect();
    switch (type_) {
    case Type::Sliced:
        // Without borders there is nothing to slice, so the sprite is drawn as one stretched quad.
        if (sprite_ && sprite_->hasBorder()) {
            EmitSliced(out, ctx, draw, c);
            return;
        }
        break;
    case Type::Filled: {
        float px = std::fabs(draw.height * transform().lossyScale().y);
        // About one row for every two pixels of height, within limits: 100 pixels give 50 rows.
        int rows = std::clamp(static_cast<int>(std::ceil(px / 2)), 2, 128);
        FillCut cut{fillMethod_, fillOrigin_, fillClockwise_, fillAmount_, rows};
        // The pieces are in unit coordinates, so moving the image or changing its width can reuse
        // them.
        if (!(cut == piecesCut_)) {
            FillPieces(fillMethod_, fillOrigin_, fillClockwise_, fillAmount_, rows, pieces_);
            piecesCut_ = cut;
        }
        for (const Rect& unit : pieces_) {
            EmitPiece(out, ctx, draw, unit, c);
        }
        return;
    }
    case Type::Simple:
        break;
    }
    EmitPiece(out, ctx, draw, Rect(0, 0, 1, 1), c);
}

} // namespace engine
