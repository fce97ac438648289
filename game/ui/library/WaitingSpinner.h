#pragma once
// The blocking spinner of the UI library: a dim layer over everything that catches every touch,
// a turning ring of dots and a short message, shown while the game waits on the store or an
// ad network.

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/ui/library/UI_Base.h"

namespace engine {
class Transform;
}

namespace game {

class WaitingSpinner : public UI_Base {
public:
    // Degrees a second the ring turns, in steps of one dot.
    static constexpr float kTurnDegreesPerSecond = 360;
    static constexpr int kDots = 8;

    UIType uiType() const override { return UIType::WaitingSpinner; }
    void Message(const std::string& text);

    // The parts, laid out by Build.
    engine::Ref<engine::GameObject> blocker;
    engine::Ref<engine::GameObject> ring;
    engine::Ref<engine::Text> localizeTMP;

    // Lays the spinner out over the whole parent, hidden, on the front sorting layer.
    static WaitingSpinner* Build(engine::Transform* parent);

protected:
    void Update() override;
    void OnClose() override;

private:
    float angle_ = 0;
};

} // namespace game
