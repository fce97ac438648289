/*
 * Runs rewarded videos through the local mediation network and checks what the command reports to
 * its caller. The fixture builds a run, sets how loads and shows should end, and starts the
 * network. Show() then executes a command whose actions append words to a shared list, so the
 * tests compare both the answers and their order. Beside the list they check the input lock, the
 * spinner, the try-again popup and the counts of watched ads. Each timed step depends on the
 * frames stepped before it, and a Restart() must be followed by NewRun().
 */
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AutoPresenter.h"
#include "engine/platform/IPlatformPresenter.h"
#include "engine/platform/LocalMediationAds.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/EventSystem.h"
#include "game/data/UserAPI.h"
#include "game/data/WalletLinks.h"
#include "game/services/Analytics.h"
#include "game/services/MaxAdsMain.h"
#include "game/services/MaxRewardAd.h"
#include "game/services/SDKInitializer.h"
#include "game/shop/CommandRewardAD.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIViews.h"
#include "tests/game/PlatformRunTest.h"

using engine::AdsSettings;
using game::CommandRewardAD;
using game::UserAPI;

namespace {

// A window that shows the test ad and leaves it up until the test closes it.
struct HoldingPresenter : engine::IPlatformPresenter {
    // Empty until an ad has been shown. The tests assert it before use, since calling an empty
    // std::function throws. Passing true means watched to the end, false means closed without a
    // reward from the presenter.
    std::function<void(bool)> closeAd;
    void ShowPurchaseSheet(const engine::PurchaseSheet&,
                           std::function<void(engine::PurchaseSheetChoice)>) override {}
    // Keeps the answer instead of calling it, so the ad stays up for as many frames as the test
    // wants.
    void ShowTestAd(const engine::TestAd&, std::function<void(bool)> answer) override {
        closeAd = std::move(answer);
    }
    void ShowPermissionDialog(const engine::PermissionDialog&, std::function<void(bool)>) override {
    }
    void ShowUpdateDialog(const engine::UpdateDialog&,
                          std::function<void(engine::UpdateDialogChoice)>) override {}
    void ShowAudioIcon(const engine::AudioIcon&) override {}
    void HideAudioIcon(const std::string&) override {}
};

// The daily quests as the wallet's links reach them.
struct QuestCounts : game::IQuestProgress {
    // Sums the reported amounts rather than counting calls, so an amount of 2 reported once would
    // also fail a test that expects 1.
    int viewAd = 0;
    void SetDailyQuestProgress(game::GameActionType type, int32_t amount) override {
        if (type == game::GameActionType::VIEW_AD) {
            viewAd += amount;
        }
    }
    void AddSeasonPassQuestProgress(game::GameActionType, int32_t) override {}
};

// Members are destroyed in reverse order and before the base class: the driver goes while the
// base's engine member still exists, and questLink goes before the quests object it was made for.
struct RewardAdTest : game_test::PlatformRunTest {
    game::UIViews* views = nullptr;
    QuestCounts quests;
    engine::Subscription questLink;
    std::unique_ptr<engine::testing::TestDriver> driver;
    std::vector<std::string> calls;

    void SetUp() override { NewRun(); }
    // Rebuilds what belongs to one run. The looping tests call it after Restart(), because the
    // driver is made from the current engine; clearing the list and the quest count keeps one
    // case's results out of the next.
    void NewRun() {
        views = game::UIViews::Build();
        driver = std::make_unique<engine::testing::TestDriver>(*engine);
        platform().Configure({.region = "US"});
        UserAPI::LoadAllData();
        calls.clear();
        quests.viewAd = 0;
        questLink = game::WalletLinks::Get().SetQuests(&quests);
    }
    // Changes a copy of the current settings and writes it back, so the settings other than the
    // ads stay as Configure left them.
    void SetAds(AdsSettings ads) {
        auto settings = platform().settings();
        settings.ads = ads;
        platform().SetSettings(settings);
    }
    // The mediation network started and its first load answered.
    void StartNetwork(std::shared_ptr<engine::IPlatformPresenter> presenter) {
        // The presenter is set before the SDK starts. It may be null, as in the back-off test,
        // where no video has to appear.
        platform().SetPresenter(std::move(presenter));
        game::SDKInitializer::Instance().InitSDK();
        StepSeconds(1);
    }
    // The test keeps no pointer to the command after this statement; later answers reach it only
    // through the captured fixture.
    void Show(bool skip = false) {
        std::make_shared<CommandRewardAD>(
            CommandRewardAD::ADType::Max, [this] { calls.push_back("reward"); },
            [this] { calls.push_back("fail"); }, [this] { calls.push_back("close"); })
            ->Execute(0, "", skip);
    }
    // Compares the text as well, so another message in the same popup does not count as the
    // try-again notice.
    bool TryAgainShown() {
        return views->messagePopup->isOpen() &&
               views->messagePopup->txtMsg->text() ==
                   game::StringTables::Current().Get(CommandRewardAD::kTryAgain);
    }
    bool InputOn() { return engine::EventSystem::Get().inputEnabled(); }
    bool SpinnerUp() { return views->waitingSpinner->isOpen(); }
    engine::LocalMediationAds& ads() { return platform().mediationAds(); }
    game::MaxRewardAd& video() { return *game::MaxAdsMain::Instance().Reward(); }
};

} // namespace

TEST_F(RewardAdTest, EachOutcomeOfTheVideoEndsAsItsCallerExpects) {
    struct Case {
        const char* what;
        AdsSettings ads;
        std::vector<std::string> calls;
        bool tryAgain;
    };
    using L = AdsSettings::Load;
    using S = AdsSettings::Show;
    // The popup goes with "fail" alone: a player who closes the video early gets "close" and no
    // message.
    const Case cases[] = {
        {"watched to the end", {.load = L::Fill, .show = S::Reward}, {"reward", "close"}, false},
        // The caller hears of the close, so its button is ready again.
        {"closed before the reward", {.load = L::Fill, .show = S::Close}, {"close"}, false},
        {"no fill", {.load = L::NoFill}, {"fail"}, true},
        {"the load fails", {.load = L::Fail}, {"fail"}, true},
        {"the show fails", {.load = L::Fill, .show = S::Fail}, {"fail"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        NewRun();
        SetAds(c.ads);
        StartNetwork(std::make_shared<engine::AutoPresenter>());
        Show();
        // Checked before any frame is stepped, so the lock and the spinner must be set inside
        // Execute, also in the cases where no video ever loads.
        EXPECT_FALSE(InputOn()) << "the input waits for the video";
        EXPECT_TRUE(SpinnerUp());
        StepSeconds(8);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(TryAgainShown(), c.tryAgain);
        EXPECT_FALSE(SpinnerUp());
        EXPECT_TRUE(InputOn());
        // Only a first entry of "reward" counts as a watched ad: {"reward", "close"} expects 1 in
        // the log and in the quest, {"close"} and {"fail"} expect 0.
        const bool paid = !c.calls.empty() && c.calls[0] == "reward";
        EXPECT_EQ(UserAPI::GetLogData("SHOW_AD", 0), paid ? 1 : 0);
        EXPECT_EQ(quests.viewAd, paid ? 1 : 0);
        platform().SetPresenter(nullptr);
    }
}

// PaidOrNot folds three outcomes into two answers. A watched video, which gives "reward" and
// "close" elsewhere, must give "paid" alone here, and an early close becomes "not paid".
TEST_F(RewardAdTest, APaidOrNotCallerHearsExactlyOneOfItsTwoAnswers) {
    using L = AdsSettings::Load;
    using S = AdsSettings::Show;
    const std::pair<AdsSettings, const char*> cases[] = {
        {{.load = L::Fill, .show = S::Reward}, "paid"},
        {{.load = L::Fill, .show = S::Close}, "not paid"},
        {{.load = L::Fill, .show = S::Fail}, "not paid"},
        {{.load = L::NoFill}, "not paid"},
    };
    for (const auto& [ads, answer] : cases) {
        SCOPED_TRACE(answer);
        Restart();
        NewRun();
        SetAds(ads);
        StartNetwork(std::make_shared<engine::AutoPresenter>());
        CommandRewardAD::PaidOrNot(
            CommandRewardAD::ADType::Max, [this] { calls.push_back("paid"); },
            [this] { calls.push_back("not paid"); })
            ->Execute(0, "", false);
        StepSeconds(8);
        // Comparing the whole list catches a second answer as well as a wrong one.
        EXPECT_EQ(calls, std::vector<std::string>{answer});
        platform().SetPresenter(nullptr);
    }
}

// No network is started and no frame is stepped in this test, so every answer has to come from
// within Execute.
TEST_F(RewardAdTest, WithoutAVideoSourceOrWithAdRemovalItEndsAtOnce) {
    Show();
    EXPECT_EQ(calls, std::vector<std::string>{"fail"});
    EXPECT_TRUE(TryAgainShown());
    EXPECT_TRUE(InputOn());
    views->messagePopup->Close();

    calls.clear();
    game::IAP_Data owned;
    owned.sku = CommandRewardAD::kAdRemoveSku;
    owned.purchaseTime = 1'700'000'000;
    UserAPI::GetPurchase().InAppData.insert_or_assign(owned.sku, owned);
    // With the ad-removal product owned and skip set, the reward is paid without a video, and the
    // close action still follows it.
    Show(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"reward", "close"}));
    EXPECT_FALSE(SpinnerUp());
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(UserAPI::GetLogData("SHOW_AD", 0), 0) << "no video, nothing counted";
}

TEST_F(RewardAdTest, TheRewardPaysBeforeOrJustAfterTheCloseAndEachShowAnswersOnce) {
    struct Case {
        const char* what;
        // Frames from the close to the reward; negative: the reward comes first.
        int rewardAfterFrames;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"reward, then close", -1, {"reward", "close"}},
        // Within the close's pause: the reward pays, then the close action follows it.
        {"close, then at once the reward", 2, {"reward", "close"}},
        // The close has answered without a reward: a reward reported later is not paid.
        {"close, then much later the reward", 60, {"close"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        NewRun();
        auto presenter = std::make_shared<HoldingPresenter>();
        StartNetwork(presenter);
        Show();
        Step(3);
        ASSERT_TRUE(presenter->closeAd);
        const auto unit = video().adUnitId();
        // Raises the network's reward event by hand. The presenter closes with false below, so
        // this is the only reward and the test alone decides when it arrives.
        auto reward = [&] {
            ads().onRewardedAdReceivedReward.Raise(unit, engine::AdReward{"reward", 1},
                                                   engine::AdInfo{});
        };
        if (c.rewardAfterFrames < 0) {
            reward();
        }
        presenter->closeAd(false);
        if (c.rewardAfterFrames >= 0) {
            Step(c.rewardAfterFrames);
            reward();
        }
        StepSeconds(1);
        EXPECT_EQ(calls, c.calls);
        // Reading the first entry is fine because each case lists at least one call.
        EXPECT_EQ(UserAPI::GetLogData("SHOW_AD", 0), c.calls[0] == "reward" ? 1 : 0);
        EXPECT_TRUE(InputOn());
        platform().SetPresenter(nullptr);
    }
}

TEST_F(RewardAdTest, TheSafetyTimeOutGivesUpOnlyAVideoThatNeverCameOnScreen) {
    {
        SCOPED_TRACE("on screen past the time-out, then watched to the end");
        auto presenter = std::make_shared<HoldingPresenter>();
        StartNetwork(presenter);
        Show();
        Step(3);
        EXPECT_FALSE(SpinnerUp()) << "the video on screen took the spinner's place";
        // Runs well past the limit: a video that was reported on screen must not be given up,
        // however long it stays.
        StepSeconds(CommandRewardAD::kSafetyTimeoutSeconds + 10);
        EXPECT_FALSE(InputOn());
        EXPECT_FALSE(TryAgainShown());
        presenter->closeAd(true);
        StepSeconds(2);
        EXPECT_EQ(calls, (std::vector<std::string>{"reward", "close"}));
        EXPECT_TRUE(InputOn());
        platform().SetPresenter(nullptr);
    }
    {
        SCOPED_TRACE("never reported on screen");
        Restart();
        NewRun();
        auto presenter = std::make_shared<HoldingPresenter>();
        StartNetwork(presenter);
        Show();
        // A network that never says its video is up.
        video().OnDisplayed = nullptr;
        // The handler was cleared before the first frame, so the command is never told that the
        // video is up, although the presenter does receive it.
        Step(3);
        // Stops about 5 s short of the limit, where the command must still wait; the 10 s step
        // below then ends about 5 s beyond it.
        StepSeconds(CommandRewardAD::kSafetyTimeoutSeconds - 5);
        EXPECT_FALSE(InputOn());
        EXPECT_FALSE(TryAgainShown());
        StepSeconds(10);
        EXPECT_TRUE(InputOn());
        EXPECT_TRUE(TryAgainShown());
        EXPECT_EQ(calls, std::vector<std::string>{"fail"}) << "the caller is freed";
        // A report after the give-up changes nothing.
        ASSERT_TRUE(presenter->closeAd);
        // A full watch reported after the give-up must add neither "reward" nor "close", or a
        // caller already told "fail" would get a second answer.
        presenter->closeAd(true);
        StepSeconds(2);
        EXPECT_EQ(calls, std::vector<std::string>{"fail"});
        platform().SetPresenter(nullptr);
    }
}

// The exception must not escape into the frame loop or cut the ending short: "close" still
// arrives, "fail" does not, and the input comes back.
TEST_F(RewardAdTest, ACallersActionThatThrowsLeavesTheInputOn) {
    auto presenter = std::make_shared<HoldingPresenter>();
    StartNetwork(presenter);
    std::make_shared<CommandRewardAD>(
        CommandRewardAD::ADType::Max, [] { throw std::runtime_error("reward broke"); },
        [this] { calls.push_back("fail"); }, [this] { calls.push_back("close"); })
        ->Execute(0, "", false);
    Step(3);
    ASSERT_TRUE(presenter->closeAd);
    presenter->closeAd(true);
    StepSeconds(2);
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
    platform().SetPresenter(nullptr);
}

TEST_F(RewardAdTest, FailedLoadsBackOffAndAShowWithNothingLoadedStartsNoLoad) {
    // The wait is 2 to the power n, capped at 64 s: the sixth failure gives 64, and the seventh
    // stays there instead of reaching 128.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(game::MaxRewardAd::RetryDelaySeconds(n), expected[n - 1]) << n;
    }
    // Without a load delay, the request times depend on the back-off alone.
    SetAds({.load = AdsSettings::Load::Fail, .loadDelayMs = 0});
    StartNetwork(nullptr);
    // The first load fails at once; each next one waits 2 s, then 4 s, then 8 s.
    double elapsed = 1;
    // Turns times since the start into steps. The count begins at 1 because StartNetwork has
    // already stepped one second, and the times passed in must rise.
    auto stepTo = [&](double t) {
        StepSeconds(t - elapsed);
        elapsed = t;
    };
    struct Check {
        double at;
        int requests;
    };
    // Retries fall due at 2 s, 2 + 4 = 6 s and 6 + 8 = 14 s. Each pair of checks brackets one of
    // them, so a retry that is early or late by more than a fraction of a second fails.
    for (const auto& check : {Check{1.8, 1}, Check{2.4, 2}, Check{5.8, 2}, Check{6.4, 3},
                              Check{13.8, 3}, Check{14.4, 4}}) {
        stepTo(check.at);
        EXPECT_EQ(ads().loadRequests(), check.requests) << "at " << check.at << " s";
    }
    EXPECT_EQ(video().retryAttempt(), 4);

    // Four failures put the next retry 16 s after the last, near 30 s. The show and its one second
    // end near 15.4 s, so no timed retry can blur this count.
    const int before = ads().loadRequests();
    Show();
    StepSeconds(1);
    EXPECT_EQ(calls, std::vector<std::string>{"fail"});
    EXPECT_EQ(ads().loadRequests(), before) << "a show with nothing loaded loads nothing";
    video().LoadRewardedAd();
    video().LoadRewardedAd();
    EXPECT_EQ(ads().loadRequests(), before + 1) << "one request while one is out";

    // Once a load fills, the next failure waits 2 s again.
    SetAds({.load = AdsSettings::Load::Fill, .loadDelayMs = 0});
    // 40 s is longer than the fifth wait of 32 s, so there is room for another retry even if the
    // request just sent still fails.
    StepSeconds(40);
    EXPECT_TRUE(video().IsReady());
    EXPECT_EQ(video().retryAttempt(), 0);
}

TEST_F(RewardAdTest, EachPaidImpressionRecordsItsRevenue) {
    StartNetwork(std::make_shared<engine::AutoPresenter>());
    Show();
    StepSeconds(8);
    // Read while the run is still up, so the event must have reached the file by now, not only at
    // shutdown.
    std::ifstream in(dir.path / "analytics.jsonl");
    std::stringstream lines;
    lines << in.rdbuf();
    const auto text = lines.str();
    EXPECT_NE(text.find("\"ad_impression\""), std::string::npos) << text;
    // Each part is searched for on its own, so the order of the keys does not matter.
    for (const char* part :
         {"\"ad_platform\":\"quillory_mediation\"", "\"ad_source\":\"Quillory Test Network\"",
          "\"ad_unit_name\":\"qz_rewarded_main\"", "\"ad_format\":\"REWARDED\"",
          "\"currency\":\"USD\"", "\"value\":0.01"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    const auto& attribution = game::Analytics::AttributionEvents();
    EXPECT_TRUE(std::any_of(attribution.begin(), attribution.end(), [](const std::string& e) {
        // A prefix test: rfind from position 0 can match only at the start, and whatever follows
        // the amount is ignored.
        return e.rfind("ad_revenue quillory_mediation USD 0.01", 0) == 0;
    }));
}
