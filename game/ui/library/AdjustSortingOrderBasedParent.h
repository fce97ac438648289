#pragma once
// Puts an object's particles (and the object itself, on a canvas of its own) `order` above the
// canvas it sits in, a frame after it starts, so effects show over the screen they belong to.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/task/Task.h"

namespace game {

class AdjustSortingOrderBasedParent : public engine::Component {
public:
    int32_t order = 1;

protected:
    void Start() override;

private:
    engine::Task<> Adjust();
};

} // namespace game
