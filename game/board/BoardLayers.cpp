/*
 * Switches off the collision pairs the board does without; items still meet cells, while the badge
 * layer ignores both and itself.
 */
#include "game/board/BoardLayers.h"

#include "engine/physics2d/Physics2D.h"

namespace game {

void BoardLayers::Apply() {
    engine::Physics2D::IgnoreLayerCollision(kItem, kItem);
    engine::Physics2D::IgnoreLayerCollision(kCell, kCell);
    engine::Physics2D::IgnoreLayerCollision(kLockBadge, kItem);
    engine::Physics2D::IgnoreLayerCollision(kLockBadge, kCell);
    engine::Physics2D::IgnoreLayerCollision(kLockBadge, kLockBadge);
}

} // namespace game
