/*
 * Darkens the screen round a hole fitted to one or two targets, and points at it with an arrow and
 * a message balloon. SetTarget measures the targets and places the four shades, the ring and the
 * tap area; ShowMsg and SetPointer read the hole it left, so they belong after it. The hole, arrow
 * and balloon share one coordinate space: the overlay's own units, measured from its centre.
 * LateUpdate refits the hole when a target moves and takes the other pieces along. A tap on the
 * hole closes the overlay and runs the stored callback once, and OnClose resets the pieces for the
 * next use.
 */
#include "game/ui/UIFocus.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/data/art/GameArt.h"
#include "game/ui/Localize_TMP.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

// The shades reach this far past the hole, so they cover any window.
constexpr float kShadeReach = 4000;
constexpr engine::Vec2 kBalloon{600, 190};
// Less than the arrow's own reach of 4 + 120 = 124 from the hole, so an arrow on the balloon's
// side runs into the balloon wherever the two line up, and SetPointer then turns that side down.
constexpr float kBalloonGap = 76;
// Lit round a target on each side.
constexpr float kHoleMargin = 10;
// The arrow: its box, and how far its near edge stands off the hole (it bobs towards it).
constexpr float kArrow = 120;
constexpr float kArrowGap = 4;
// More than the gap, so at the end of each bob the arrow's near edge is 24 - 4 = 20 inside the
// hole.
constexpr float kArrowBob = 24;
const engine::Color kShade = engine::Color(0, 0, 0, 0.72f);

// The text of a string id, kept as the label's id so that a change of language redoes it.
void SetLocalized(engine::Text& text, const std::string& id) {
    if (auto* localized = text.GetComponent<Localize_TMP>()) {
        localized->stringId = id;
    }
    text.SetText(StringTables::Current().Get(id));
}

// The target's rectangle in screen pixels (origin bottom-left): a UI object's own rectangle, a
// world sprite's drawn quad as the main camera sees it, else its position alone.
engine::Rect ScreenRectOf(engine::GameObject& target) {
    // UI world rectangles are taken as screen pixels already, so only world objects need the
    // camera.
    if (auto* rect = target.transform().rectTransform()) {
        return rect->worldRect();
    }
    auto* camera = engine::Camera::main();
    if (camera == nullptr) {
        return {};
    }
    // Every picture of it that shows (a board item draws its picture and covers on children).
    bool any = false;
    engine::Rect seen;
    for (auto* sprite : target.GetComponentsInChildren<engine::SpriteRenderer>(false)) {
        if (!sprite->enabled() || !sprite->gameObject().activeInHierarchy()) {
            continue;
        }
        auto b = sprite->bounds();
        // The two corners may come out in either order on screen, so the minimum and the absolute
        // difference are used to keep the size from going negative.
        auto lo = camera->WorldToScreenPoint({b.x, b.y, 0});
        auto hi = camera->WorldToScreenPoint({b.xMax(), b.yMax(), 0});
        engine::Rect r{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x),
                       std::abs(hi.y - lo.y)};
        if (!any) {
            seen = r;
            any = true;
            continue;
        }
        // Grows the rectangle to hold both: {10, 10, 20, 20} and {25, 5, 10, 10} give {10, 5, 25,
        // 25}.
        float x0 = std::min(seen.x, r.x), y0 = std::min(seen.y, r.y);
        float x1 = std::max(seen.xMax(), r.xMax()), y1 = std::max(seen.yMax(), r.yMax());
        seen = {x0, y0, x1 - x0, y1 - y0};
    }
    if (any) {
        return seen;
    }
    // No picture shows, so the result is a point without size; FitHole still opens a hole of the
    // asked radius round it.
    auto p = camera->WorldToScreenPoint(target.transform().position());
    return {p.x, p.y, 0, 0};
}

// A null object is skipped, so callers can pass pieces that may not be there. One that is given
// must have a RectTransform.
void Place(engine::GameObject* go, engine::Vec2 size, engine::Vec2 position) {
    if (go == nullptr) {
        return;
    }
    auto& rt = *go->transform().rectTransform();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
}

} // namespace

UIFocus& UIFocus::SetTarget(engine::GameObject* target, float radius,
                            std::function<void()> onFocus) {
    return SetTarget(target, engine::Vec3{}, radius, std::move(onFocus));
}

UIFocus& UIFocus::SetTarget(engine::GameObject* target, engine::Vec3 offset, float radius,
                            std::function<void()> onFocus) {
    onFocus_ = std::move(onFocus);
    targets_.clear();
    offset_ = {offset.x, offset.y};
    // With a null target the list stays empty, and FitHole leaves a hole of the asked size at the
    // overlay's centre, without the offset.
    if (target != nullptr) {
        targets_.emplace_back(target);
    }
    FitHole(radius);
    return *this;
}

UIFocus& UIFocus::SetTarget(engine::GameObject* a, engine::GameObject* b, float radius,
                            std::function<void()> onFocus) {
    onFocus_ = std::move(onFocus);
    targets_.clear();
    offset_ = {};
    // Both or none: if either object is null, neither is lit and the hole goes to the overlay's
    // centre.
    if (a != nullptr && b != nullptr) {
        targets_.emplace_back(a);
        targets_.emplace_back(b);
    }
    FitHole(radius);
    return *this;
}

void UIFocus::FitHole(float radius) {
    // Centred on the target (or between the two), moved by the offset asked for, and wide and
    // tall enough for every target with a margin round it: a button wider than the asked size
    // is still lit (and tappable) end to end.
    radius_ = radius;
    hole_ = {};
    seenTargets_.clear();
    int centres = 0;
    for (const auto& target : targets_) {
        if (target) {
            auto c = LocalPointOf(*target);
            hole_.x += c.x;
            hole_.y += c.y;
            ++centres;
        }
        // Dead targets get an empty entry too, so that the indexes match targets_ in LateUpdate.
        // For a live one, LocalPointOf has just rebuilt the layout of its row, so the rectangle
        // stored is the settled one.
        seenTargets_.push_back(target ? ScreenRectOf(*target) : engine::Rect{});
    }
    if (centres > 0) {
        hole_ = {hole_.x / static_cast<float>(centres) + offset_.x,
                 hole_.y / static_cast<float>(centres) + offset_.y};
    }
    // Despite its name the radius is the hole's least width and height, so half of it goes to each
    // side. With 100 asked for, a centred target of 200 x 60 gives halfW = 100 + 10 = 110 and
    // halfH = 50, a hole of 220 x 100. An offset of 20 to the right makes halfW 20 + 100 + 10 =
    // 130: the hole grows on both sides to stay centred on hole_.
    float halfW = radius / 2;
    float halfH = radius / 2;
    for (const auto& target : targets_) {
        if (!target) {
            continue;
        }
        auto r = LocalRectOf(*target);
        halfW =
            std::max({halfW, hole_.x - r.xMin() + kHoleMargin, r.xMax() - hole_.x + kHoleMargin});
        halfH =
            std::max({halfH, hole_.y - r.yMin() + kHoleMargin, r.yMax() - hole_.y + kHoleMargin});
    }
    holeSize_ = {2 * halfW, 2 * halfH};
    PlaceHole();
}

engine::Vec2 UIFocus::LocalPointOf(engine::GameObject& target) const {
    auto r = LocalRectOf(target);
    return r.center();
}

engine::Rect UIFocus::LocalRectOf(engine::GameObject& target) const {
    // A button just shown may not have its place in its row yet.
    if (auto* parent = target.transform().parent(); parent && parent->rectTransform()) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*parent->rectTransform());
    }
    // From the overlay's screen rectangle rather than its transform: a closed overlay may still
    // be shrunk by its closing tween.
    auto* own = transform().rectTransform();
    auto screen = own->worldRect();
    auto size = own->rect();
    // An overlay without size on screen would mean dividing by zero below; the target then counts
    // as an empty rectangle at the centre.
    if (screen.width <= 0 || screen.height <= 0) {
        return {};
    }
    auto r = ScreenRectOf(target);
    // Pixels to overlay units, with the origin moved to the overlay's centre. When 720 units cover
    // 1080 pixels, kx is 2/3, and a target edge at pixel 810 lies at (810 - 540) x 2/3 = 180.
    float kx = size.width / screen.width;
    float ky = size.height / screen.height;
    return {(r.x - screen.x - screen.width / 2) * kx, (r.y - screen.y - screen.height / 2) * ky,
            r.width * kx, r.height * ky};
}

void UIFocus::LateUpdate() {
    // A target that moves after the hole was cut (a side button shown above it in its column
    // pushes it down) takes the hole, the arrow and the balloon along, as long as it stays on
    // the screen (a row scrolled under the overlay keeps the hole where the player saw it).
    const auto screen = transform().rectTransform()->worldRect();
    bool moved = false;
    for (size_t i = 0; i < targets_.size() && i < seenTargets_.size(); ++i) {
        if (!targets_[i]) {
            continue;
        }
        auto now = ScreenRectOf(*targets_[i]);
        // One target even partly off the screen stops the following for all of them this frame;
        // the hole stays as last fitted.
        if (now.x < screen.x || now.y < screen.y || now.xMax() > screen.xMax() ||
            now.yMax() > screen.yMax()) {
            return;
        }
        const auto& seen = seenTargets_[i];
        // Half a pixel of slack hides rounding noise. Only growth counts as a change of size: a
        // target that shrinks about its centre leaves the hole as it is.
        moved = moved || std::fabs(now.center().x - seen.center().x) > 0.5f ||
                std::fabs(now.center().y - seen.center().y) > 0.5f ||
                now.width > seen.width + 0.5f || now.height > seen.height + 0.5f;
    }
    if (!moved) {
        return;
    }
    // FitHole overwrites the hole and the remembered rectangles, so the old values are kept to
    // compare with. If the hole comes out the same, the balloon and arrow are left alone and the
    // arrow's bob isn't restarted.
    const auto hole = hole_;
    const auto size = holeSize_;
    FitHole(radius_);
    if (std::fabs(hole.x - hole_.x) < 0.5f && std::fabs(hole.y - hole_.y) < 0.5f &&
        std::fabs(size.x - holeSize_.x) < 0.5f && std::fabs(size.y - holeSize_.y) < 0.5f) {
        return;
    }
    if (goMsg && goMsg->activeSelf()) {
        Place(goMsg.get(), kBalloon, BalloonRect().center());
    }
    // The sliding hand is left out, as it runs between end points fixed when it was started. An
    // arrow beside the hole is chosen anew, since another side may suit the new place better.
    if (trPointer && trPointer->activeSelf() && !arrowDirection_.empty() &&
        arrowDirection_ != "slide") {
        SetPointer();
    }
}

UIFocus& UIFocus::SetFocusHit(bool visible) {
    focusHit_ = visible;
    if (hitFocus) {
        hitFocus->SetActive(visible);
    }
    return *this;
}

// The top and bottom shades are 8000 wide and the side ones only as high as the hole, so the four
// meet without overlapping; an overlap would show darker, as they are see-through. For a hole of
// 200 x 100 at the centre, the top shade spans y from 50 to 4050 and the left one x from -4100 to
// -100.
void UIFocus::PlaceHole() {
    float w = holeSize_.x;
    float h = holeSize_.y;
    float reach = kShadeReach;
    Place(shades_[0].get(), {2 * reach, reach}, {hole_.x, hole_.y + h / 2 + reach / 2});
    Place(shades_[1].get(), {2 * reach, reach}, {hole_.x, hole_.y - h / 2 - reach / 2});
    Place(shades_[2].get(), {reach, h}, {hole_.x - w / 2 - reach / 2, hole_.y});
    Place(shades_[3].get(), {reach, h}, {hole_.x + w / 2 + reach / 2, hole_.y});
    if (imgMask) {
        Place(&imgMask->gameObject(), holeSize_, hole_);
    }
    Place(hitFocus.get(), holeSize_, hole_);
}

// Both arguments are string ids, not finished texts. An empty message hides the balloon, and an
// empty title hides the title together with its box. The balloon is placed by the current hole, so
// the target must be set first.
UIFocus& UIFocus::ShowMsg(const std::string& message, const std::string& title) {
    if (!goMsg || !txtMsg || !txtTitle) {
        return *this;
    }
    goMsg->SetActive(!message.empty());
    SetLocalized(*txtMsg, message);
    SetLocalized(*txtTitle, title);
    txtTitle->transform().parent()->gameObject().SetActive(!title.empty());
    auto balloon = BalloonRect();
    Place(goMsg.get(), kBalloon, balloon.center());
    goMsg->transform().SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(goMsg->transform(), 1.f, 0.3f).SetEase(engine::Ease::OutBack);
    return *this;
}

engine::Rect UIFocus::BalloonRect() const {
    // Below a hole in the upper half, above one in the lower half, kept inside the screen's
    // width.
    auto area = transform().rectTransform()->rect();
    // Never negative, so the clamp's bounds stay in order: an overlay narrower than 620 gets its
    // balloon centred. At a width of 720 the room is 360 - 300 - 10 = 50, so a hole at x = 200
    // gets a balloon centred at 50.
    float halfRoom = std::max(0.f, area.width / 2 - kBalloon.x / 2 - 10);
    float x = std::clamp(hole_.x, -halfRoom, halfRoom);
    // For a hole 100 high at y = 300 the offset is 50 + 76 + 95 = 221, so the balloon is centred
    // at 79 and its top edge, at 174, is 76 below the hole's lower edge.
    float offset = holeSize_.y / 2 + kBalloonGap + kBalloon.y / 2;
    float y = hole_.y > 0 ? hole_.y - offset : hole_.y + offset;
    return {x - kBalloon.x / 2, y - kBalloon.y / 2, kBalloon.x, kBalloon.y};
}

bool UIFocus::CoversAPiece(engine::Rect area, bool buttons, bool texts) const {
    // Another button that shows under the shade (the arrow would seem to point at it), or a
    // text the arrow would hide (a level, a count).
    auto* own = transform().rectTransform();
    auto screen = own->worldRect();
    auto size = own->rect();
    if (screen.width <= 0 || screen.height <= 0) {
        return false;
    }
    // The targets, what lies inside them, what holds them and the overlay's own pieces don't count
    // as obstacles; without this a target button would rule out places for its own arrow.
    auto related = [this](engine::Transform& t) {
        for (const auto& target : targets_) {
            if (target && (t.IsChildOf(target->transform()) || target->transform().IsChildOf(t))) {
                return true;
            }
        }
        return t.IsChildOf(transform());
    };
    // Obstacles may belong to any loaded scene, so the search starts from the roots of them all.
    std::vector<engine::GameObject*> roots;
    for (auto* scene : engine::Engine::Current().scenes().loaded()) {
        auto some = scene->roots();
        roots.insert(roots.end(), some.begin(), some.end());
    }
    auto covers = [&](engine::Component& piece) {
        auto& t = piece.transform();
        auto* rt = t.rectTransform();
        if (rt == nullptr || !piece.gameObject().activeInHierarchy() || related(t)) {
            return false;
        }
        auto r = rt->worldRect();
        engine::Rect local((r.x - screen.x - screen.width / 2) * size.width / screen.width,
                           (r.y - screen.y - screen.height / 2) * size.height / screen.height,
                           r.width * size.width / screen.width,
                           r.height * size.height / screen.height);
        // Pieces as wide or as high as the overlay are passed over; a full-screen button or text
        // would otherwise block every place for the arrow.
        return local.width > 0 && local.height > 0 && local.Overlaps(area) &&
               local.width < size.width && local.height < size.height;
    };
    for (auto* root : roots) {
        if (buttons) {
            for (auto* button : root->template GetComponentsInChildren<engine::Button>(false)) {
                if (covers(*button)) {
                    return true;
                }
            }
        }
        if (texts) {
            for (auto* text : root->template GetComponentsInChildren<engine::Text>(false)) {
                if (text->enabled() && !text->text().empty() && covers(*text)) {
                    return true;
                }
            }
        }
    }
    return false;
}

UIFocus& UIFocus::FocusEffect() {
    if (!imgMask) {
        return *this;
    }
    auto& ring = imgMask->transform();
    // Ends the loop of an earlier call and starts from full size, so that repeated calls don't
    // pile up or begin from a half-grown ring. Only the ring pulses; the hole and its tap area
    // keep their size.
    engine::Tweens::Kill(&ring);
    ring.SetLocalScale({1, 1, 1});
    engine::Tweens::Sequence()
        .Append(engine::Tweens::Scale(ring, 1.2f, 0.4f))
        .Append(engine::Tweens::Scale(ring, 1.f, 0.4f))
        .SetDelay(0.1f)
        .SetLoops(-1)
        .SetTarget(ring);
    return *this;
}

UIFocus& UIFocus::SetPointer() {
    if (!trPointer) {
        return *this;
    }
    auto& hand = trPointer->transform();
    engine::Tweens::Kill(&hand, true);
    // On the side away from the balloon (which takes the side with more room above or below),
    // else beside the hole towards the screen's middle; it must fit inside the screen, bob
    // included.
    auto area = transform().rectTransform()->rect();
    // From the hole's edge to the arrow's centre: 4 + 60 = 64.
    const float off = kArrowGap + kArrow / 2;
    const float halfW = holeSize_.x / 2;
    const float halfH = holeSize_.y / 2;
    auto fits = [&](engine::Vec2 c) {
        return c.x - kArrow / 2 >= -area.width / 2 && c.x + kArrow / 2 <= area.width / 2 &&
               c.y - kArrow / 2 >= -area.height / 2 && c.y + kArrow / 2 <= area.height / 2;
    };
    struct Side {
        const char* direction;
        const char* glyph;
        engine::Vec2 centre;
        engine::Vec2 bob;
    };
    // Along its side of the hole it moves into the screen, as long as it still faces the hole
    // (a hole at the screen's edge reaches past it).
    auto along = [](float at, float holeHalf, float centre, float screenHalf) {
        // On a screen 720 wide the arrow's centre may go to 300. For a hole at 340 with half width
        // 110 it moves in to 300, still within the hole's 230 to 450. With half width 20 the
        // second clamp holds it at 320, and the fit test then rejects that side.
        float inside = std::clamp(at, -screenHalf + kArrow / 2, screenHalf - kArrow / 2);
        return std::clamp(inside, centre - holeHalf, centre + holeHalf);
    };
    const float x = along(hole_.x, halfW, hole_.x, area.width / 2);
    const float y = along(hole_.y, halfH, hole_.y, area.height / 2);
    // The variables say where the arrow stands, the direction strings where it points: below the
    // hole it points up. Each bob leads towards the hole.
    const Side below{"up", "\u25B2", {x, hole_.y - halfH - off}, {0, kArrowBob}};
    const Side above{"down", "\u25BC", {x, hole_.y + halfH + off}, {0, -kArrowBob}};
    const Side left{"right", "\u25B6", {hole_.x - halfW - off, y}, {kArrowBob, 0}};
    const Side right{"left", "\u25C0", {hole_.x + halfW + off, y}, {-kArrowBob, 0}};
    // Must stay the same test as in BalloonRect, or the arrow would try the balloon's side first.
    const bool balloonBelow = hole_.y > 0;
    // For a hole at (200, 300) the balloon goes below, so the order is above, left, right, below.
    const Side* order[4] = {balloonBelow ? &above : &below, hole_.x > 0 ? &left : &right,
                            hole_.x > 0 ? &right : &left, balloonBelow ? &below : &above};
    // Inside the screen and clear of the balloon; better also clear of other buttons.
    const auto balloon = BalloonRect();
    auto boxOf = [](engine::Vec2 c) {
        return engine::Rect{c.x - kArrow / 2, c.y - kArrow / 2, kArrow, kArrow};
    };
    // Clear of other buttons and texts if it can be, else at least of texts.
    const Side* side = nullptr;
    // Each round tries all four sides before the next one relaxes the rules. The last asks only
    // that the arrow fits the screen and misses the balloon.
    const std::pair<bool, bool> clearances[] = {{true, true}, {false, true}, {false, false}};
    for (auto [buttons, texts] : clearances) {
        for (const Side* candidate : order) {
            auto box = boxOf(candidate->centre);
            // The null check keeps the first side found through the remaining rounds. CoversAPiece
            // comes last because it walks every loaded scene, and so runs just for boxes that pass
            // the cheap tests.
            if (side == nullptr && fits(candidate->centre) && !box.Overlaps(balloon) &&
                (!(buttons || texts) || !CoversAPiece(box, buttons, texts))) {
                side = candidate;
            }
        }
    }
    // No side passed even the loosest round, so the one away from the balloon is used, though it
    // may reach past the screen.
    if (side == nullptr) {
        side = order[0];
    }
    arrowDirection_ = side->direction;
    if (auto* label = trPointer->GetComponent<engine::Text>()) {
        label->SetText(side->glyph);
    }
    const engine::Vec2 rest = side->centre;
    const engine::Vec2 bob = side->bob;
    // Kept apart from the live position, which the bob changes, so that Report gives a steady
    // place.
    arrowRest_ = rest;
    Place(trPointer.get(), {kArrow, kArrow}, rest);
    trPointer->SetActive(true);
    auto* rect = hand.rectTransform();
    // At 0 the arrow is at rest, at 1 it is 24 units nearer the hole, and the yoyo loop swings
    // between the two. The rest point is captured by value, so a moved hole needs a new call, as
    // LateUpdate makes.
    engine::Tweens::To([] { return 0.f; },
                       [rect, rest, bob](float t) {
                           rect->SetAnchoredPosition({rest.x + bob.x * t, rest.y + bob.y * t});
                       },
                       1.f, 0.45f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetTarget(hand);
    return *this;
}

UIFocus& UIFocus::SetPointer(engine::GameObject* from, engine::GameObject* to) {
    if (!trPointer || from == nullptr || to == nullptr) {
        return *this;
    }
    auto& hand = trPointer->transform();
    engine::Tweens::Kill(&hand, true);
    // The hand's tip sits a little below its centre's point, on the item.
    const engine::Vec2 tip{0, -50};
    // Measured once, here: the slide doesn't follow objects that move later.
    auto a = LocalPointOf(*from) + tip;
    auto b = LocalPointOf(*to) + tip;
    arrowDirection_ = "slide";
    if (auto* label = trPointer->GetComponent<engine::Text>()) {
        label->SetText("\u25B2");
    }
    Place(trPointer.get(), {kArrow, kArrow}, a);
    trPointer->SetActive(true);
    auto* rect = hand.rectTransform();
    engine::Tweens::To(
        [] { return 0.f; },
        [rect, a, b](float t) {
            // The tween runs to 1.3 in 0.8 seconds, so the hand arrives after about 0.62 and, held
            // at 1 by the clamp, rests there for the remaining 0.18 before it starts over.
            float k = std::clamp(t, 0.f, 1.f);
            rect->SetAnchoredPosition({a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k});
        },
        1.3f, 0.8f)
        .SetEase(engine::Ease::Linear)
        .SetDelay(0.1f)
        .SetLoops(-1)
        .SetTarget(hand);
    return *this;
}

bool UIFocus::IsShowingOrQueued() const {
    if (isOpen()) {
        return true;
    }
    auto queued = ViewOpenQueue();
    return std::find(queued.begin(), queued.end(), this) != queued.end();
}

// Describes the overlay as data. Boxes are x, y, width and height in overlay units from its
// centre, with x and y at the lower-left corner, so a 720 x 1280 overlay reads [-360, -640, 720,
// 1280]. A hidden balloon, or an arrow that isn't resting beside the hole, is null.
nlohmann::ordered_json UIFocus::Report() const {
    auto box = [](engine::Rect r) {
        return nlohmann::ordered_json::array({r.x, r.y, r.width, r.height});
    };
    auto around = [](engine::Vec2 centre, engine::Vec2 size) {
        return engine::Rect{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    };
    auto placed = [&](engine::GameObject* go) -> nlohmann::ordered_json {
        if (go == nullptr || !go->activeSelf()) {
            return nullptr;
        }
        auto* rt = go->transform().rectTransform();
        return box(around(rt->anchoredPosition(), rt->sizeDelta()));
    };
    nlohmann::ordered_json report;
    report["open"] = isOpen();
    auto area = transform().rectTransform()->rect();
    report["screen"] = box(around({0, 0}, area.size()));
    report["hole"] = box(around(hole_, holeSize_));
    // Where it rests; it bobs from there towards the hole.
    report["arrow"] = arrowDirection_.empty() || arrowDirection_ == "slide"
                          ? nlohmann::ordered_json()
                          : box(around(arrowRest_, {kArrow, kArrow}));
    report["arrowPoints"] = arrowDirection_;
    report["balloon"] = placed(goMsg.get());
    auto* localized = txtMsg ? txtMsg->GetComponent<Localize_TMP>() : nullptr;
    // The string id rather than the shown text, so the value is the same in every language.
    report["message"] = goMsg && goMsg->activeSelf() && localized ? localized->stringId : "";
    auto targets = nlohmann::ordered_json::array();
    for (const auto& target : targets_) {
        if (target) {
            targets.push_back({{"name", target->name()}, {"rect", box(LocalRectOf(*target))}});
        }
    }
    report["targets"] = std::move(targets);
    return report;
}

void UIFocus::OnClickFocus() {
    if ((goMsg && goMsg->activeSelf()) || (hitFocus && hitFocus->activeSelf())) {
        Close();
    }
    // The callback is taken out before it runs, so it runs once, and one that calls SetTarget for
    // a next step doesn't have its new callback wiped afterwards.
    if (auto action = std::exchange(onFocus_, {})) {
        engine::Engine::Guard("UIFocus.onFocus", action);
    }
}

// A balloon set up before the overlay opens plays its growth again from nothing, 0.2 seconds late,
// so that it is seen on the open screen.
void UIFocus::OnWillOpen() {
    if (goMsg && goMsg->activeSelf()) {
        goMsg->transform().SetLocalScale({0, 0, 0});
        engine::Tweens::Scale(goMsg->transform(), 1.f, 0.3f)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(0.2f);
    }
}

void UIFocus::OnClose() {
    // From here LateUpdate no longer places the arrow and Report shows none, until SetPointer is
    // called again.
    arrowDirection_.clear();
    for (auto* go : {trPointer.get(), goMsg.get()}) {
        if (go != nullptr) {
            engine::Tweens::Kill(&go->transform(), true);
            go->SetActive(false);
        }
    }
    // Undoes a SetFocusHit(false), so the next use starts with a tappable hole. onFocus_ isn't
    // touched here: OnClickFocus still needs it after its call to Close.
    SetFocusHit(true);
    if (imgMask) {
        engine::Tweens::Kill(&imgMask->transform());
        imgMask->transform().SetLocalScale({1, 1, 1});
    }
}

UIFocus* UIFocus::Build(engine::Transform* parent) {
    auto* root = UIFactory::Fill("focus", parent);
    auto* view = root->AddComponent<UIFocus>();
    view->tweenType = TweenType::None;
    view->preventBackbutton = true;

    // The order is the one PlaceHole relies on: top, bottom, left, right.
    const char* shadeNames[4] = {"shadeTop", "shadeBottom", "shadeLeft", "shadeRight"};
    for (int i = 0; i < 4; ++i) {
        auto* shade = UIFactory::Rect(shadeNames[i], &root->transform(), {1, 1});
        // A plain image: it darkens and takes every touch outside the hole.
        shade->AddComponent<engine::Image>()->SetColor(kShade);
        view->shades_[i] = shade;
    }
    auto* ring = UIFactory::Rect("imgMask", &root->transform(), {300, 300});
    auto* ringImage =
        UIFactory::Panel(ring, engine::Color(1, 0.95f, 0.7f, 0.35f), GameArt::kHudPanelPath);
    ringImage->SetRaycastTarget(false);
    view->imgMask = ringImage;

    auto* hit = UIFactory::Rect("hitFocus", &root->transform(), {300, 300});
    auto* hitImage = hit->AddComponent<engine::Image>();
    // Fully transparent: the image is there to give the button an area to tap, not to be seen.
    hitImage->SetColor(engine::Color(0, 0, 0, 0));
    auto* button = hit->AddComponent<engine::Button>();
    button->SetTransition(engine::Selectable::Transition::None);
    view->click_ = UIFactory::OnClick(button, view, &UIFocus::OnClickFocus);
    view->hitFocus = hit;

    // The arrow is a text label whose glyph SetPointer changes with the direction, so no pictures
    // are needed.
    auto* pointer = UIFactory::Label("trPointer", &root->transform(), {120, 120}, {}, "", 72,
                                     engine::Color::FromRgba8(255, 214, 92));
    pointer->SetText("\u25B2");
    pointer->gameObject().SetActive(false);
    view->trPointer = &pointer->gameObject();

    auto* balloon = UIFactory::Rect("goMsg", &root->transform(), kBalloon);
    UIFactory::Panel(balloon, engine::Color::FromRgba8(255, 250, 238), GameArt::kHudPanelPath)
        ->SetRaycastTarget(false);
    // Centred 4 below the balloon's top edge, at y = 91, so the box spans 63 to 119 and stands 24
    // above the balloon.
    auto* titleBox =
        UIFactory::Rect("titleBox", &balloon->transform(), {540, 56}, {0, kBalloon.y / 2 - 4});
    UIFactory::Panel(titleBox, engine::Color::FromRgba8(236, 146, 84), GameArt::kHudPanelPath)
        ->SetRaycastTarget(false);
    view->txtTitle = UIFactory::Label("txtTitle", &titleBox->transform(), {520, 50}, {}, "", 30,
                                      engine::Color::White());
    view->txtTitle->SetBold(true);
    view->txtTitle->SetResizeTextForBestFit(true);
    view->txtTitle->SetResizeTextMinSize(18);
    view->txtTitle->SetResizeTextMaxSize(30);
    // A text box of 552 x 126 lowered by 14 spans y from -77 to 49, which keeps it clear of the
    // title box's lower edge at 63.
    view->txtMsg = UIFactory::Label("txtMsg", &balloon->transform(),
                                    {kBalloon.x - 48, kBalloon.y - 64}, {0, -14}, "", 28);
    view->txtMsg->SetResizeTextForBestFit(true);
    view->txtMsg->SetResizeTextMinSize(18);
    view->txtMsg->SetResizeTextMaxSize(28);
    balloon->SetActive(false);
    view->goMsg = balloon;

    // The shades were made 1 x 1, so they need placing round the initial hole before any target is
    // set.
    view->PlaceHole();
    root->SetActive(false);
    return view;
}

} // namespace game
