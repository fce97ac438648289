/*
 * Picks the icon and name for a counted action; an action without its own case gets the default
 * pair. The name is a string id that the caller must look up.
 */
#include "game/passes/SeasonPassDesc.h"

#include "game/data/GameResLoader.h"

namespace game {

std::pair<engine::SpritePtr, std::string> SeasonPassDesc::ActionSource(GameActionType action) {
    switch (action) {
    case GameActionType::ORDER_COMPLETE:
        return {GameResLoader::OrderIcon(), "pass_menu_4"};
    case GameActionType::USE_DIA:
        return {GameResLoader::Dia(), "action_name_1005"};
    default:
        return {GameResLoader::BoardItem(1, 8), "pass_menu_2"};
    }
}

} // namespace game
