#pragma once
// Keeps the open list of the drop-down on its object on the popup layer, so that it draws
// over the screens around the settings.

#include "engine/core/Component.h"

namespace game {

class LocalBox : public engine::Component {
public:
    static constexpr const char* kListLayer = "Popup-1";

protected:
    void LateUpdate() override;
};

} // namespace game
