#pragma once
// Sits next to the language drop-down: when it starts, the drop-down's caption and value show
// the language in force (the change this raises finds the language unchanged).

#include "engine/core/Component.h"

namespace game {

class Custom_DropBox : public engine::Component {
protected:
    void Start() override;
};

} // namespace game
