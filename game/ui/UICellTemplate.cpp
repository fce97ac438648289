/*
 * Copies a cell by running the builder stored on it again under a new parent.
 */
#include "game/ui/UICellTemplate.h"

#include "engine/core/GameObject.h"

namespace game {

void UICellTemplate::Mark(engine::GameObject& cell, Builder build) {
    // Marking the same object again replaces its builder.
    cell.GetOrAddComponent<UICellTemplate>()->build_ = std::move(build);
}

engine::GameObject* UICellTemplate::Clone(const engine::GameObject& original,
                                          engine::Transform* parent) {
    auto* mark = original.GetComponent<UICellTemplate>();
    if (!mark || !mark->build_) {
        return nullptr;
    }
    Builder build = mark->build_;
    auto* copy = build(parent);
    // A builder that marks its own result keeps that mark.
    if (copy && !copy->GetComponent<UICellTemplate>()) {
        Mark(*copy, std::move(build));
    }
    return copy;
}

} // namespace game
