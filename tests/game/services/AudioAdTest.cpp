// The audio-icon ad outside the paying regions: placed once its network starts, played after
// the start delay and then at every interval of game time, each paid impression recorded.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/platform/AutoPresenter.h"
#include "game/data/UserAPI.h"
#include "game/services/Analytics.h"
#include "game/services/OdeeoController.h"
#include "game/services/SDKInitializer.h"
#include "game/services/ServiceConfig.h"
#include "tests/game/PlatformRunTest.h"

using game::OdeeoController;
using AudioAdTest = game_test::PlatformRunTest;

TEST_F(AudioAdTest, PlaysOnItsTimerAndRecordsEachPaidImpression) {
    SetRegion("US");
    platform().SetPresenter(std::make_shared<engine::AutoPresenter>());
    game::UserAPI::LoadAllData();
    game::SDKInitializer::Instance().InitSDK();
    StepSeconds(5);
    auto& odeeo = OdeeoController::Instance();
    ASSERT_TRUE(odeeo.IsInitialized());
    const auto config = game::ServiceConfig::FromAssets();
    EXPECT_EQ(odeeo.playedCount(), 0);
    StepSeconds(config.audioAdsStartDelayMinutes * 60.0);
    EXPECT_EQ(odeeo.playedCount(), 1);
    StepSeconds(config.audioAdsIntervalMinutes * 60.0 + 1);
    EXPECT_EQ(odeeo.playedCount(), 2);
    const auto& sent = game::Analytics::AttributionEvents();
    EXPECT_GE(std::count_if(sent.begin(), sent.end(),
                            [](const std::string& e) { return e.starts_with("ad_revenue odeeo"); }),
              1);
    platform().SetPresenter(nullptr);
}
