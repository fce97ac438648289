/*
 * Drives the start-up of the outside services through InitSDK under different device regions and
 * backend answers, stepping time by hand. In a paying region the backend comes up without waiting
 * for mediation, while elsewhere it waits for the MaxInit event. The tests subscribe to the static
 * events before calling InitSDK, so that no report is missed. The failure cases check that waiting
 * on AwaitRemoteConfigure still ends when the backend or a subscriber lets it down.
 */
#include <string>

#include "engine/core/Log.h"
#include "engine/task/Task.h"
#include "game/services/Analytics.h"
#include "game/services/MaxAdsMain.h"
#include "game/services/SDKInitializer.h"
#include "tests/game/PlatformRunTest.h"

using game::SDKInitializer;
using ServicesTest = game_test::PlatformRunTest;

namespace {

struct SDKInitializerTest : ServicesTest {
    SDKInitializer& sdk() { return SDKInitializer::Instance(); }
};

} // namespace

TEST_F(SDKInitializerTest, OnlyKoreaAndJapanAreExactlyPayTargets) {
    // The match is on the whole code and its case: "kr" and "KRW" are both refused.
    const std::pair<const char*, bool> codes[] = {{"KR", true},  {"JP", true}, {"US", false},
                                                  {"kr", false}, {"", false},  {"KRW", false}};
    for (const auto& [code, pay] : codes) {
        EXPECT_EQ(SDKInitializer::IsPayTargetCode(code), pay) << code;
    }
    // The device's region, read anew each time.
    for (const auto& [region, pay] : {std::pair{"JP", true}, std::pair{"US", false}}) {
        Restart();
        SetRegion(region);
        EXPECT_EQ(SDKInitializer::AdCountryCode(), region);
        EXPECT_EQ(SDKInitializer::IsPayTarget(), pay) << region;
    }
}

TEST_F(SDKInitializerTest, ElsewhereTheBackendWaitsForTheMediationNetwork) {
    SetRegion("US");
    int fireInit = 0;
    int maxInit = 0;
    auto a = SDKInitializer::FireInit().Subscribe([&] { ++fireInit; });
    auto b = SDKInitializer::MaxInit().Subscribe([&] {
        ++maxInit;
        // Checked inside the handler, because the order is the point: when mediation reports, the
        // backend module must not exist yet. After the steps below it does.
        EXPECT_EQ(SDKInitializer::Instance().RemoteModule(), nullptr);
    });
    sdk().InitSDK();
    EXPECT_EQ(sdk().RemoteModule(), nullptr);
    StepSeconds(1);
    EXPECT_EQ(maxInit, 1);
    EXPECT_NE(game::MaxAdsMain::Instance().Reward(), nullptr);
    EXPECT_EQ(fireInit, 1);
    ASSERT_NE(sdk().RemoteModule(), nullptr);
    EXPECT_NE(sdk().PostBoxProcessor(), nullptr);
    EXPECT_TRUE(game::Analytics::IsInitialized());
    EXPECT_FALSE(sdk().Popcorn()->IsReady()) << "the second network never starts here";
}

TEST_F(SDKInitializerTest, PayingRegionsStartTheBackendAtOnceAndTheAdNetworkAfterMediation) {
    SetRegion("KR");
    engine::LogCapture log;
    std::vector<bool> reports;
    auto sub = SDKInitializer::OnAdPopcornReady().Subscribe([&](bool r) { reports.push_back(r); });
    sdk().InitSDK();
    EXPECT_TRUE(
        log.Contains("[SDKInitializer] InitSDK START - CountryCode: KR, IsPayTarget: True"));
    EXPECT_TRUE(log.Contains("PayTarget SDK Key set"));
    EXPECT_FALSE(log.Contains("PtYgjmUhBel31iEl2hpChYg")) << "the key itself is never logged";
    StepSeconds(2);
    ASSERT_NE(sdk().RemoteModule(), nullptr);
    // Unlike the US run above, a paying region has no rewarded ad from MaxAdsMain, even after two
    // seconds.
    EXPECT_EQ(game::MaxAdsMain::Instance().Reward(), nullptr);
    EXPECT_TRUE(sdk().AdPopcornInitialize());
    EXPECT_EQ(reports, std::vector<bool>{true});

    // Every report is passed on, also a repeated value.
    SDKInitializer::PopcornInit().Raise(true);
    EXPECT_EQ(reports, (std::vector<bool>{true, true}));
}

TEST_F(SDKInitializerTest, StartUpGoesOnWhenTheBackendFailsOrNeverAnswers) {
    struct Case {
        engine::BackendSettings::Answer ready;
        double secondsUntilDone;
        const char* logged;
    };
    using A = engine::BackendSettings::Answer;
    // Each time is tested from both sides, one second before it and 0.1 seconds after it. The
    // failing backend is looked at after 0.5 seconds and 1.6 seconds, the silent one 0.5 seconds
    // before the time limit and 0.6 seconds after it.
    const Case cases[] = {
        {A::Fail, 1.5, "Could not resolve all backend dependencies"},
        {A::Never, SDKInitializer::kRemoteModuleTimeoutSeconds + 0.5, "was not ready within"},
    };
    for (const auto& c : cases) {
        Restart();
        SetRegion("US");
        SetBackend({.ready = c.ready});
        engine::LogCapture log;
        sdk().InitSDK();
        auto wait = sdk().AwaitRemoteConfigure();
        wait.Start();
        StepSeconds(c.secondsUntilDone - 1);
        // At this first look only the failed backend has ended the wait; a silent one must hold it
        // until the limit.
        EXPECT_EQ(wait.IsCompleted(), c.ready == A::Fail);
        StepSeconds(1.1);
        EXPECT_TRUE(wait.IsCompleted());
        EXPECT_EQ(sdk().RemoteModule(), nullptr);
        EXPECT_EQ(sdk().PostBoxProcessor(), nullptr);
        EXPECT_FALSE(game::Analytics::IsInitialized());
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
}

TEST_F(SDKInitializerTest, AHookThatThrowsDoesNotStopStartUp) {
    SetRegion("US");
    // In this region the backend starts after MaxInit, so a throw that escaped from this handler
    // could keep the module from being made.
    auto sub = SDKInitializer::MaxInit().Subscribe([] { throw std::runtime_error("hook broke"); });
    sdk().InitSDK();
    auto wait = sdk().AwaitRemoteConfigure();
    wait.Start();
    StepSeconds(2);
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_NE(sdk().RemoteModule(), nullptr);
}
