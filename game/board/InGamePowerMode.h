#pragma once
// The banner that confirms a switch of power mode: it pops in with the title and the on or off
// mark, stays a second and shrinks away; the switch itself is stored in the save record's mode
// section. The bottom bar's power-mode button calls SetPowerMode with the new mode.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/Text.h"

namespace game {

class InGamePowerMode : public engine::Component {
public:
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kStaySeconds = 1;
    static constexpr float kShrinkSeconds = 0.2f;

    // Scene references: the banner, its title, and the marks (0 shown for off, 1 for on).
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Text> txtTitle;
    std::array<engine::Ref<engine::GameObject>, 2> checkMarks;

    void SetPowerMode(bool value);

    // Builds the banner's own canvas under the parent.
    static InGamePowerMode* Build(engine::Transform* parent);

protected:
    void Start() override;
    void OnDisable() override;

private:
    std::string strTitle_;
    engine::SequenceHandle banner_;
    engine::SequenceHandle mark_;
};

} // namespace game
