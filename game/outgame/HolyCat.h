#pragma once
// The auto-collect cat: it hops from the gold work item of the first floor to that of the last
// while the row scrolls along, collects at every floor whose manager works the items that are
// ready when it lands (the first floor's before the first hop), then the row scrolls back to
// the first floor and the cat goes. It lives in the row's content, so it scrolls with it. While
// it flies the row cannot be dragged; switching the street off ends the flight, and what was
// collected stays collected (each collection is the model's, once per cycle).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "engine/tween/SequenceHandle.h"

namespace engine {
class Image;
}

namespace game {

class OutGameController;

class HolyCat : public engine::Component {
public:
    enum class EHolyCatBonixType { Touch_Idle = 0, Jump = 1 };
    // How far the middle of a hop rises above the straight line.
    float arcHeight = 40;
    // What stays of a hop's and a scroll's length beyond the shortest (0.4 s, 0.55 s).
    static constexpr float kHopSeconds = 0.4f;
    static constexpr float kScrollSeconds = 0.55f;
    static constexpr float kHopSpread = 0.2f;

    void Initialize(OutGameController& ctr);
    bool isPlaying() const { return isPlaying_; }
    const char* animation() const;
    // Starts a flight; nothing while one is under way or without a first floor's work item.
    void StartMoveHolyCat();
    int GetActiveRewardCount() const;
    void ChangeBonixSkin(EHolyCatBonixType type);

    // Builds the hidden cat inside the row's content.
    static HolyCat* Build(engine::Transform& content, OutGameController& ctr);

protected:
    void OnDisable() override;

private:
    using Action = std::function<void()>;
    engine::Task<> AsyncMoveHolyCat(engine::CancellationToken token);
    void StartReceive(const std::vector<engine::Vec3>& waypoints,
                      const std::vector<Action>& actions);
    void Finish();
    void SetScrollEnabled(bool enabled);

    engine::Ref<OutGameController> ctr_;
    engine::Ref<engine::Image> image_;
    engine::CancellationTokenSource cancel_;
    engine::SequenceHandle catSequence_;
    bool catSequenceActive_ = false;
    bool isCatSequenceDone_ = false;
    bool isPlaying_ = false;
    EHolyCatBonixType skin_ = EHolyCatBonixType::Touch_Idle;
};

} // namespace game
