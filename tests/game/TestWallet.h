#pragma once
// The player's wallet for tests of what earns and spends: a UserController on an object of its
// own, with a level table of these rows (level, experience to the next).

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/data/UserController.h"
#include "game/data/tables/LevelUpExpData.h"

namespace game_test {

inline game::UserController* MakeWallet(std::vector<game::ExpProperty> levels) {
    auto* wallet =
        engine::GameObject::Create("UserController")->AddComponent<game::UserController>();
    game::LevelUpExpData table;
    table.properties = std::move(levels);
    wallet->InitUserController(table);
    return wallet;
}

} // namespace game_test
