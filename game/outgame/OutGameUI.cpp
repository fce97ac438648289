/*
 * Attaches the component to the street's object and keeps a reference to the existing play button.
 */
#include "game/outgame/OutGameUI.h"

#include "engine/core/GameObject.h"

namespace game {

OutGameUI* OutGameUI::Build(engine::GameObject& street, engine::Button& play) {
    auto* ui = street.AddComponent<OutGameUI>();
    ui->InGameBtn = &play;
    return ui;
}

} // namespace game
