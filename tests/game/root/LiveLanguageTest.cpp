// Names follow a change of language made while the game runs, in every language: the order
// bar's customer cell on the board at once, and the street's hire button, hidden behind the
// board while the language changed, when the street shows again.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/orders/CustomerQuestManager.h"
#include "game/ui/LanguageDropBox.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewSwitch.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

struct LiveLanguage : StartupTest {
    std::string Text(const std::string& path) const {
        auto* go = driver->Find(path);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
};

TEST_F(LiveLanguage, CustomerAndManagerNamesFollowALiveSwitchInEveryLanguage) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    // Nell's quest has its cell on the order bar.
    auto* quests = game::CustomerQuestManager::Current();
    ASSERT_NE(quests, nullptr);
    quests->Ctr().AddQuest(game::CustomerQuestManager::kFirstCharacterId);
    driver->Frames(60);
    if (auto* screen = game::UIViews::Instance()->Find("customerQuest")) {
        screen->Close();
    }
    driver->Frames(40);
    // The first floor decorated: its button hires Mira.
    for (const char* seen : {"outgame", "throttle", "collection", "daily_gift", "shop", "pass"}) {
        game::UserAPI::UpdateLogData(std::string("finish_tutorial/") + seen, 1);
    }
    game::UserController::Instance()->AddGold(1200, false);
    game::ViewSwitch::ToOutGame();
    driver->Wait(2);
    for (int idx = 1; idx <= 12; ++idx) {
        ASSERT_TRUE(driver->Tap("//Frame_1/deco_" + std::to_string(idx))) << idx;
        driver->Wait(1.9);
        if (driver->IsActive("//levelUpReward")) {
            driver->Back();
            driver->Wait(0.5);
        }
    }
    game::ViewSwitch::ToInGame();
    driver->Wait(2);

    constexpr const char* kCell = "//customerQuest_101/btnQuest/txtQuestName";
    constexpr const char* kHire = "//Frame_1/btnHire/txtLabel";
    ASSERT_EQ(Text(kCell), "Nell");
    auto* box = engine::GameObject::Create("languages")->AddComponent<game::LanguageDropBox>();
    struct Case {
        int code;
        const char* nell;
        const char* mira;
    };
    const Case cases[] = {
        {1, "넬", "미라"},   {2, "ネル", "ミラ"}, {3, "内尔", "米拉"},
        {4, "內爾", "米拉"}, {0, "Nell", "Mira"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(game::ViewSwitch::IsInGame());
        box->ChangedValue(c.code);
        driver->Frames(2);
        EXPECT_EQ(Text(kCell), c.nell);

        game::ViewSwitch::ToOutGame();
        driver->Wait(2);
        ASSERT_FALSE(game::ViewSwitch::IsInGame());
        ASSERT_TRUE(driver->IsActive(kHire));
        EXPECT_NE(Text(kHire).find(c.mira), std::string::npos) << Text(kHire);
        game::ViewSwitch::ToInGame();
        driver->Wait(2);
    }
}

} // namespace
} // namespace shell_test
