/*
 * Works out UI rectangles from anchors, pivot and size delta, relative to the parent's rectangle.
 * Setters store the value, then Changed drops the cached rects, touches the transform and notifies
 * components down the tree. rect() recomputes only when a version counter or the screen size
 * differs from what its cache recorded. A plain move takes a shorter way, since it alters no size.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Both start at 1 while a new RectCache holds 0, so a fresh cache cannot pass for a valid one.
uint64_t gSizeVersion = 1;
uint64_t gGeometryVersion = 1;
} // namespace

RectTransform::RectTransform() = default;

uint64_t RectTransform::sizeVersion() {
    return gSizeVersion;
}

RectTransform::~RectTransform() {
    // The transform may already point to another rect, which must then stay; go_ can also be null
    // here.
    if (go_ && gameObject().transform().rect_ == this) {
        gameObject().transform().rect_ = nullptr;
        gameObject().transform().Touch();
    }
    NoteGeometryChange();
}

void RectTransform::NoteGeometryChange() {
    ++gGeometryVersion;
}

// Tells this object's components and every descendant's that their rect may have changed.
void RectTransform::NotifyDimensions(GameObject& go) {
    for (auto& c : go.components()) {
        Engine::Guard("OnRectTransformDimensionsChange",
                      [&] { c->OnRectTransformDimensionsChange(); });
    }
    for (int i = 0; i < go.transform().childCount(); ++i) {
        auto* child = go.transform().GetChild(i);
        // A child without a rect ends the descent: rects below it measure against the screen, not
        // against this object.
        if (child->rectTransform()) {
            NotifyDimensions(child->gameObject());
        }
    }
}

void RectTransform::Changed() {
    // Comes before the callbacks, so that a component asking for rect() in its callback gets the
    // new value, not the cached one.
    NoteGeometryChange();
    gameObject().transform().Touch();
    NotifyDimensions(gameObject());
}

void RectTransform::SetAnchorMin(Vec2 v) {
    // Setting an equal value costs nothing; otherwise every cached rect would be dropped and the
    // subtree notified for no change.
    if (v == anchorMin_) {
        return;
    }
    anchorMin_ = v;
    Changed();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    if (v == anchorMax_) {
        return;
    }
    anchorMax_ = v;
    Changed();
}

// Sets both anchors with one notification, so no callback sees one new anchor beside an old one.
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) {
        return;
    }
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}

void RectTransform::SetPivot(Vec2 v) {
    if (v == pivot_) {
        return;
    }
    pivot_ = v;
    Changed();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    if (v == anchoredPosition_) {
        return;
    }
    anchoredPosition_ = v;
    // A move does not change any size below, so only the transform caches are told.
    gameObject().transform().Touch();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == sizeDelta_) {
        return;
    }
    sizeDelta_ = v;
    ++gSizeVersion;
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect parent = parentRect();
    Vec2 d = sizeDelta_;
    if (axis == Axis::Horizontal) {
        d.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
    } else {
        d.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
    }
    SetSizeDelta(d);
}

void RectTransform::Stretch(Vec2 offMin, Vec2 offMax) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    pivot_ = {0.5f, 0.5f};
    // The offsets are signed, so a negative offMax pulls the right and top edges inwards. (10, 20)
    // and (-30, -40) give a delta of (-40, -60) and a position of (-10, -10): in an 800 by 600
    // parent, 760 by 540.
    sizeDelta_ = offMax - offMin;
    ++gSizeVersion;
    anchoredPosition_ = (offMin + offMax) * 0.5f;
    Changed();
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Vec2::Scale(sizeDelta_, pivot_);
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vec2::Scale(sizeDelta_, Vec2{1, 1} - pivot_);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // Moves the lower-left corner while offsetMax stays. With pivot 0.5, delta 100 and position 0,
    // going from -50 to -30 gives delta 80 and position 10, and 10 + 40 is still 50.
    Vec2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    ++gSizeVersion;
    anchoredPosition_ += Vec2::Scale(offset, Vec2{1, 1} - pivot_);
    Changed();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    sizeDelta_ += offset;
    ++gSizeVersion;
    // The mirror case: weighting by the pivot keeps offsetMin in place.
    anchoredPosition_ += Vec2::Scale(offset, pivot_);
    Changed();
}

Rect RectTransform::parentRect() const {
    Transform* parent = gameObject().transform().parent();
    if (parent && parent->rectTransform()) {
        return parent->rectTransform()->rect();
    }
    const Screen& screen = Screen::Get();
    return Rect(0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height));
}

Vec2 RectTransform::anchorReference() const {
    Rect p = parentRect();
    // p.min() is not zero for a rect parent, as its origin is its pivot: an 800 wide parent with a
    // centred pivot starts at -400.
    Vec2 refMin = p.min() + Vec2::Scale(p.size(), anchorMin_);
    Vec2 refMax = p.min() + Vec2::Scale(p.size(), anchorMax_);
    return refMin + Vec2::Scale(refMax - refMin, pivot_);
}

Rect RectTransform::rect() const {
    const Screen& screen = Screen::Get();
    uint64_t hierarchy = GameObject::hierarchyVersion();
    if (cache_.geometry == gGeometryVersion && cache_.hierarchy == hierarchy &&
        cache_.screenWidth == screen.width && cache_.screenHeight == screen.height) {
        return cache_.rect;
    }
    // Climbs through the parent's rect(), which fills its own cache on the way, so siblings then
    // stop at the first level.
    Rect p = parentRect();
    Vec2 span = Vec2::Scale(p.size(), anchorMax_ - anchorMin_);
    Vec2 s = span + sizeDelta_;
    // With a parent 800 wide, anchors 0 and 1, delta -40 and pivot 0.5, the width is 760 and x
    // starts at -380.
    cache_ = {gGeometryVersion, hierarchy, screen.width, screen.height,
              Rect(-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y)};
    return cache_.rect;
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = rect();
    const Transform& t = gameObject().transform();
    Affine m = t.localToWorld();
    out[0] = m.Apply({r.xMin(), r.yMin(), 0});
    out[1] = m.Apply({r.xMin(), r.yMax(), 0});
    out[2] = m.Apply({r.xMax(), r.yMax(), 0});
    out[3] = m.Apply({r.xMax(), r.yMin(), 0});
}

Rect RectTransform::worldRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    // Takes minima and maxima over all four corners, since rotation or a negative scale can put
    // any of them outermost.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace engine
