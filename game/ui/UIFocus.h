#pragma once
// The one highlight overlay of the game: it darkens the screen except for a hole over a target,
// pulses the hole, shows an arrow at it and a balloon with a message and an optional title, and
// runs one action when the player taps the hole. It is a screen of the screen queue (`focus` of
// the registry): callers set it up, then open it; a tap on the hole closes it first and then
// runs the stored action once. The hole is at least the size asked for and always holds the
// whole target; the arrow stands beside the hole, inside the screen, pointing into it, on the
// side away from the balloon.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ViewController.h"

namespace game {

class UIFocus : public ViewController {
public:
    // Scene references.
    engine::Ref<engine::GameObject> hitFocus;
    engine::Ref<engine::Image> imgMask;
    engine::Ref<engine::GameObject> trPointer;
    engine::Ref<engine::GameObject> goMsg;
    engine::Ref<engine::Text> txtMsg;
    engine::Ref<engine::Text> txtTitle;

    // The hole: at least `radius` by `radius` pixels, grown to hold the target (a UI object, or a
    // world object seen by the main camera) moved by `offset`; the action replaces the stored one.
    UIFocus& SetTarget(engine::GameObject* target, float radius, std::function<void()> onFocus);
    UIFocus& SetTarget(engine::GameObject* target, engine::Vec3 offset, float radius,
                       std::function<void()> onFocus);
    // The hole on the midpoint of two targets (a drag from one onto the other), holding both.
    UIFocus& SetTarget(engine::GameObject* a, engine::GameObject* b, float radius,
                       std::function<void()> onFocus);
    // With false, the overlay catches no tap over the hole and lets touches on the board reach
    // the board (the dark panels still keep the player's fingers off the rest of the screen);
    // every close switches it on again.
    UIFocus& SetFocusHit(bool visible);
    bool FocusHit() const { return focusHit_; }
    // The balloon from string ids: hidden for an empty message, its title box hidden for an
    // empty title. It sits beside the hole, on the side with more room.
    UIFocus& ShowMsg(const std::string& message, const std::string& title);
    // The endless pulse of the hole.
    UIFocus& FocusEffect();
    // The arrow resting beside the hole, pointing into it.
    UIFocus& SetPointer();
    // The arrow sliding from one target to the other, over and over.
    UIFocus& SetPointer(engine::GameObject* from, engine::GameObject* to);
    // Whether it is on screen or waiting in the screen queue.
    bool IsShowingOrQueued() const;

    // The tap on the hole.
    void OnClickFocus();
    // Where the hole is, in the overlay's own space (its centre is the screen's).
    engine::Vec2 HoleCentre() const { return hole_; }
    engine::Vec2 HoleSize() const { return holeSize_; }
    // Where the arrow points from: into the hole from below ("up"), above ("down"), the left
    // ("right") or the right ("left"); "slide" from one target to the other; "" when hidden.
    const std::string& ArrowDirection() const { return arrowDirection_; }
    // What the player sees of it, in the overlay's units with the screen's centre as origin
    // and y up, each rectangle as [x, y, width, height] from its lower-left corner: whether it
    // is open, the hole, the arrow, the balloon, the screen, the target(s) and the balloon's
    // string id.
    nlohmann::ordered_json Report() const;

    // Builds the overlay, hidden, under the registry's root.
    static UIFocus* Build(engine::Transform* parent);

protected:
    void LateUpdate() override;
    void OnWillOpen() override;
    void OnClose() override;

private:
    void PlaceHole();
    // Where the balloon goes for the hole as it stands.
    engine::Rect BalloonRect() const;
    // Whether the rectangle (overlay units) lies over a button other than the target's, or
    // over a text outside the target and the overlay.
    bool CoversAPiece(engine::Rect area, bool buttons, bool texts) const;
    // Sizes the hole to hold `radius` round its centre and every target's rectangle.
    void FitHole(float radius);
    engine::Vec2 LocalPointOf(engine::GameObject& target) const;
    // The target's rectangle on screen in the overlay's units; a point when it has no size.
    engine::Rect LocalRectOf(engine::GameObject& target) const;

    std::function<void()> onFocus_;
    engine::Vec2 hole_{};
    engine::Vec2 holeSize_{300, 300};
    std::vector<engine::Ref<engine::GameObject>> targets_;
    // What the hole was cut for: the size asked, the offset, and where the targets stood.
    float radius_ = 0;
    engine::Vec2 offset_{};
    std::vector<engine::Rect> seenTargets_;
    std::string arrowDirection_;
    engine::Vec2 arrowRest_{};
    bool focusHit_ = true;
    // The four dark panels around the hole: above, below, left, right.
    engine::Ref<engine::GameObject> shades_[4];
    engine::Subscription click_;
};

} // namespace game
