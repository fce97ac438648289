#pragma once
// The blocking spinner of the UI library: a dim layer over everything that catches every touch,
// a turning ring of dots and a short message, shown while the game waits on the store or an
// ad network. While it shows, 2D hit tests from the source layer find nothing on the blocked
// layers. Its confirm button (ActivateBtn) either closes it or restarts the game.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Localize_TMP.h"
#include "game/ui/library/UI_Base.h"

namespace engine {
class Transform;
}

namespace game {

class WaitingSpinner : public UI_Base {
public:
    // Degrees a second the ring turns (the kit's endless spinner on it).
    static constexpr float kTurnDegreesPerSecond = 360;
    static constexpr int kDots = 8;

    // Laid out with the spinner.
    engine::Ref<Localize_TMP> localizeTMP;
    engine::Ref<engine::Image> confirm;
    engine::Ref<engine::Image> blocker;
    engine::Ref<engine::GameObject> ring;
    uint32_t layersToBlock = 0;
    int32_t raycastSourceLayer = 5;

    UIType uiType() const override { return UIType::WaitingSpinner; }
    // Shows a text as it stands (already localised by the caller).
    void Message(const std::string& message);
    // Shows the confirm button: it restarts the game when `result`, else closes the spinner.
    void ActivateBtn(bool result);
    void OnClick();
    void RestartApplication();

    // Lays the spinner out over the whole parent, hidden.
    static WaitingSpinner* Build(engine::Transform* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void BlockLayers(bool block);

    std::function<void()> confirmAction_;
    engine::Subscription confirmClick_;
};

} // namespace game
