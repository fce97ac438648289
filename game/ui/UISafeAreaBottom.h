#pragma once
// Keeps a full-width rect clear of the bottom inset when it first runs: from the top of the
// inset to the top of the screen.

#include "engine/core/Component.h"

namespace game {

class UISafeAreaBottom : public engine::Component {
protected:
    void Start() override;
};

} // namespace game
