#pragma once
// The street's edge hide: a button that slides the HUD's four edges (top bar, side columns,
// bottom row) out of the screen and back. The edges also step aside while the row of floors
// scrolls (back 1.5 s after the last stop) and while the view zooms. A player's hide blocks
// the other two; a scroll hide blocks the player's button. Nothing is saved.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"

namespace engine {
class GameObject;
}

namespace game {

class Hide : public engine::Component {
public:
    // How far each edge goes out, and the timings.
    static constexpr float kTopOut = 350;
    static constexpr float kLeftOut = -240;
    static constexpr float kRightOut = 350;
    static constexpr float kBottomOut = -240;
    static constexpr float kScrollSlideSeconds = 0.5f;
    static constexpr float Scroll_Hide_Duration = 1.5f;

    engine::Ref<engine::GameObject> top, right, left, bottom;
    // Further objects: every one but the first follows the edges; all hide while scrolling.
    std::vector<engine::Ref<engine::GameObject>> hideGroup;
    float duration = 1;

    // Remembers where the edges rest; the first slide does it when nobody did.
    void Remember();
    // What the hide follows (the row's scroll and zoom, the view switch), for as long as it lives.
    engine::SubscriptionSet links;
    void OnClick();
    void OnScrollingHide(bool isScrolling);
    void InstantHide(bool on);
    void InitializeHide();
    void ForceOffHide();

    bool IsHide() const { return isHide_; }
    bool isScrollHiding() const { return isScrollHiding_; }
    bool isTemporaryHide() const { return isTemporaryHide_; }

protected:
    void OnDisable() override;

private:
    void Slide(bool instant);
    void MoveEdge(engine::GameObject* edge, engine::Vec2 to, float seconds);
    void SetGroup(bool active, bool includeFirst);
    engine::Task<> AutomaticShow(engine::CancellationToken token);

    bool remembered_ = false;
    bool isHide_ = false;
    bool isScrollHiding_ = false;
    bool isTemporaryHide_ = false;
    engine::Vec2 topPosition_, leftPosition_, rightPosition_, bottomPosition_;
    engine::CancellationTokenSource scrollHideCts_;
};

} // namespace game
