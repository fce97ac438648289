#pragma once
// The one highlight overlay of the game: it darkens the screen except for a square hole over a
// target, pulses the hole, shows a pointer hand at it and a balloon with a message and an
// optional title, and runs one action when the player taps the hole. It is a screen of the
// screen queue (`focus` of the registry): callers set it up, then open it; a tap on the hole
// closes it first and then runs the stored action once.

#include <functional>
#include <string>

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

    // The hole: `radius` by `radius` pixels on the target (a UI object, or a world object seen
    // by the main camera) moved by `offset`; the action replaces the stored one.
    UIFocus& SetTarget(engine::GameObject* target, float radius, std::function<void()> onFocus);
    UIFocus& SetTarget(engine::GameObject* target, engine::Vec3 offset, float radius,
                       std::function<void()> onFocus);
    // The hole on the midpoint of two targets (a drag from one onto the other).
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
    // The pointer hand resting at the hole, tapping.
    UIFocus& SetPointer();
    // The pointer hand sliding from one target to the other, over and over.
    UIFocus& SetPointer(engine::GameObject* from, engine::GameObject* to);
    // Whether it is on screen or waiting in the screen queue.
    bool IsShowingOrQueued() const;

    // The tap on the hole.
    void OnClickFocus();
    // Where the hole is, in the overlay's own space (its centre is the screen's).
    engine::Vec2 HoleCentre() const { return hole_; }
    float HoleSize() const { return holeSize_; }

    // Builds the overlay, hidden, under the registry's root.
    static UIFocus* Build(engine::Transform* parent);

protected:
    void OnWillOpen() override;
    void OnClose() override;

private:
    void PlaceHole();
    engine::Vec2 LocalPointOf(engine::GameObject& target) const;

    std::function<void()> onFocus_;
    engine::Vec2 hole_{};
    float holeSize_ = 300;
    bool focusHit_ = true;
    // The four dark panels around the hole: above, below, left, right.
    engine::Ref<engine::GameObject> shades_[4];
    engine::Subscription click_;
};

} // namespace game
