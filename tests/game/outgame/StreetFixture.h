#pragma once
// Steps the street tests share: the street shown as the game controller shows it, and a floor's
// decorations bought.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/TestDriver.h"
#include "game/data/UserAPI.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/outgame/OutGameMain.h"

namespace street_test {

// The street built and shown, as the game controller does it.
inline game::OutGameMain* ShowStreet(engine::testing::TestDriver& driver) {
    auto* go = engine::GameObject::CreateUI("OutGameMain");
    go->SetActive(false);
    auto* street = go->AddComponent<game::OutGameMain>();
    street->Init();
    go->SetActive(true);
    driver.Frames(2);
    return street;
}

// Gold enough, and each decoration of the floor not yet in place bought.
inline void BuyAll(game::OutGameBuild& build) {
    game::UserAPI::GetAssetData().Gold += 1000;
    for (const auto& item : build.DecoItems()) {
        ASSERT_TRUE(item->Equipped || item->Purchase()) << item->Idx;
    }
}

} // namespace street_test
