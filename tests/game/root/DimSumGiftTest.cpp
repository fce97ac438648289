// The dim-sum week, opened on the street once its content is unlocked: a day a claim, each day
// paying its own row of the gift table, and the button gone once the seventh day is taken.

#include <string>
#include <vector>

#include "engine/json/StateReport.h"
#include "game/data/UnLockContent.h"
#include "game/data/UserAPI.h"
#include "game/ui/ViewSwitch.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

TEST_F(StartupTest, TheDimSumWeekPaysOneDayAtATimeFromItsOwnRows) {
    LoadSave("level10");
    Boot();
    ASSERT_TRUE(ReachBoard());
    auto closeAll = [this] {
        for (int i = 0; i < 10 && !driver->OpenScreenNames().empty(); ++i) {
            driver->Back();
            driver->Wait(0.6);
        }
    };
    closeAll();
    // The street's other spotlights were seen before.
    for (const char* key : {"shop", "daily_gift", "daily_gift2", "collection", "pass"}) {
        game::UserAPI::UpdateLogData(std::string("finish_tutorial/") + key, 1);
    }
    game::UserAPI::GetContentsData().UnLockContents[game::UnLockContent::DimSum] = true;
    game::ViewSwitch::ToOutGame();
    driver->Wait(3);
    auto& assets = game::UserAPI::GetAssetData();
    auto box = [] { return engine::StateReport::Collect()["eventBox"]; };

    struct Day {
        int64_t gold, energy, dia;
        const char* boardItem;
    };
    // The gift table's dim-sum rows.
    const Day week[] = {{120, 0, 0, nullptr}, {0, 30, 0, nullptr}, {0, 0, 8, nullptr},
                        {0, 0, 0, "500_2"},   {0, 50, 0, nullptr}, {250, 0, 0, nullptr},
                        {0, 60, 30, nullptr}};
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        // The arrival may have opened it already; else the player taps its button.
        auto open = driver->OpenScreenNames();
        if (open.empty() || open.back() != "dimSumGift") {
            closeAll();
            ASSERT_TRUE(driver->Tap("//btnDimsumGift"));
            driver->Wait(1);
        }
        ASSERT_EQ(driver->OpenScreenNames().back(), "dimSumGift")
            << ::testing::PrintToString(driver->OpenScreenNames())
            << engine::StateReport::Collect()["tutorial"].dump();
        const std::string claim =
            "//dimSumGift/Panel/rootCell/day_" + std::to_string(day) + "/btnReceive";
        const int64_t gold = assets.Gold, energy = assets.Energy, dia = assets.Dia;
        const auto items = box().size();
        ASSERT_TRUE(driver->Tap(claim));
        driver->Wait(2);
        const auto& want = week[day - 1];
        EXPECT_EQ(assets.Gold - gold, want.gold);
        EXPECT_EQ(assets.Energy - energy, want.energy);
        EXPECT_EQ(assets.Dia - dia, want.dia);
        auto after = box();
        ASSERT_EQ(after.size(), items + (want.boardItem ? 1 : 0));
        if (want.boardItem) {
            EXPECT_EQ(after.back(), want.boardItem);
        }
        EXPECT_FALSE(driver->Tap(claim)) << "today's gift is taken";
        EXPECT_EQ(assets.Gold - gold, want.gold);
        closeAll();
        driver->Clock(24 * 3600);
        driver->Wait(2);
    }
    auto report = engine::StateReport::Collect()["checkIn"]["dimSumGift"];
    EXPECT_EQ(report["day7Claimed"], true) << report.dump();
    closeAll();
    EXPECT_FALSE(driver->IsActive("//btnDimsumGift")) << "the week is over";
}

} // namespace
} // namespace shell_test
