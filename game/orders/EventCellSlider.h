#pragma once
// The small panel at the screen's left edge that slides out and catches the board items a
// reward throws into the event box when they do not fly to the order bar's cell (a reward
// screen over the board, the street). Each request slides it out, throws the item's icons to
// its picture and slides it back from the first landing on. A request that comes while
// another waits for its first landing queues behind it, so the panel stays out for the next
// one; a request while it slides back turns it round.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace game {

class EventCellSlider : public engine::Component {
public:
    // How far it slides out, and how long the ways out and back take.
    static constexpr float kSlide = 250;
    static constexpr float kOutSeconds = 0.3f;
    static constexpr float kBackSeconds = 0.5f;

    struct Request {
        engine::Vec3 start; // screen point
        int32_t group = 0;
        int32_t value = 0;
        int32_t count = 0;
        float scale = 1;
        float speed = 0;
    };

    // Its local x where it rests (out of sight), taken when it is created.
    float defaultX = 0;
    // Where the icons land.
    engine::Ref<engine::Image> cellItem;
    // From a request's start until it is back at rest.
    bool isAnimating = false;
    std::deque<Request> pendingAnimations;
    // Runs at each landing: the event box's cell shows the item.
    std::function<void()> OnLanded;

    void DoIn(engine::Vec3 start, int32_t group, int32_t value, int32_t count, float scale,
              float speed);
    void DoOut();

    // Builds the panel of `size` under the parent, at rest out of sight past its left edge;
    // once out it stands at `out` (anchored to the parent's top-left corner). It observes the
    // reward routine while shown.
    static EventCellSlider* Build(engine::Transform* parent, engine::Vec2 size, engine::Vec2 out);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Run(const Request& request);
    void Land(uint64_t shown, uint64_t run, const engine::SpritePtr& sprite, std::string item);
    void Advance(uint64_t run);
    void Stop();

    // A landing knows whether the panel was hidden since its icons left (`shown_`, bumped at
    // every hide) and whether it is the first of the running request (`run_`, bumped at every
    // request).
    uint64_t shown_ = 0;
    uint64_t run_ = 0;
    uint64_t advancedRun_ = 0;
    bool returning_ = false;
    // The item its picture shows ("group_value"), empty while hidden.
    std::string caught_;
    engine::Subscription fadeIn_;
    engine::Subscription report_;
};

} // namespace game
