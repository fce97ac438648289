#pragma once
// The board's bottom bar in its plain first form: the selected item's name, level and
// description. The board describes an item when it is selected and clears the bar when the
// selection ends; the bar's buttons (sell, pop a bubble, charge) come with the full bar.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class BoardItemBehaviour;

class UIGameBottom : public engine::Component {
public:
    void SetItemDesc(const BoardItemBehaviour& item);
    void DisposeAll();

    // Builds the bar's own canvas under the parent.
    static UIGameBottom* Build(engine::Transform* parent);

    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Text> txtDesc;
};

} // namespace game
