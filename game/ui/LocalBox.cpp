/*
 * Checks at each late update whether the drop-down has an open list, and sets its canvas's sorting
 * layer only when it differs from kListLayer.
 */
#include "game/ui/LocalBox.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"

namespace game {

void LocalBox::LateUpdate() {
    auto* dropdown = GetComponent<engine::Dropdown>();
    auto* list = dropdown ? dropdown->list() : nullptr;
    if (!list) {
        return;
    }
    if (auto* canvas = list->GetComponent<engine::Canvas>();
        canvas && canvas->sortingLayerName() != kListLayer) {
        canvas->SetSortingLayerName(kListLayer);
    }
}

} // namespace game
