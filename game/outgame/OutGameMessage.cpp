/*
 * Puts the message on a canvas that overrides its parent's sorting with order 100, so its place in
 * the drawing order does not depend on its siblings.
 */
#include "game/outgame/OutGameMessage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace game {

OutGameMessage* OutGameMessage::Build(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("OutGameMessage", parent);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(100);
    auto* message = root->AddComponent<OutGameMessage>();
    BuildInto(*message, *root);
    return message;
}

} // namespace game
