// The second ad network of the paying regions, played through the rewarded-ad command against
// the local network: plain and keyed videos pay their caller, the point reward adds to the
// player's total, keyed shows run one at a time and preload their key again, and a video that
// stopped loading loads again on demand.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AutoPresenter.h"
#include "game/data/UserAPI.h"
#include "game/services/AdPopcornListener.h"
#include "game/services/AdPopcornManager.h"
#include "game/services/AdPopcornRewardVideoListener.h"
#include "game/services/AdPopcornVideoMix.h"
#include "game/services/Analytics.h"
#include "game/services/SDKInitializer.h"
#include "game/shop/CommandRewardAD.h"
#include "tests/game/PlatformRunTest.h"

using engine::AdsSettings;
using game::AdPopcornManager;
using game::CommandRewardAD;
using game::SDKInitializer;
using game::UserAPI;

namespace {

struct AdNetworkTest : game_test::PlatformRunTest {
    // All commands of a test write here, so the list shows the order of callbacks across callers
    // as well as how often each one ran.
    std::vector<std::string> calls;

    // Region, ad settings and presenter are in place before InitSDK, since the SDK start reads the
    // conditions it finds. The four seconds afterwards leave room for the start and the first
    // loads, including the retries of a load that fails.
    void Start(AdsSettings ads, const std::string& region = "KR") {
        SetRegion(region);
        auto settings = platform().settings();
        settings.ads = ads;
        platform().SetSettings(settings);
        platform().SetPresenter(std::make_shared<engine::AutoPresenter>());
        UserAPI::LoadAllData();
        SDKInitializer::Instance().InitSDK();
        StepSeconds(4);
    }
    // Dereferences the manager directly, so Start has to run first.
    AdPopcornManager& popcorn() { return *SDKInitializer::Instance().Popcorn(); }
    // The callbacks hold a plain pointer to the fixture and may run only while it lives. Each adds
    // its name to the outcome, as in "first reward", so mixed-up callers show.
    std::shared_ptr<CommandRewardAD> Command(const std::string& name) {
        return std::make_shared<CommandRewardAD>(
            CommandRewardAD::ADType::Max, [this, name] { calls.push_back(name + " reward"); },
            [this, name] { calls.push_back(name + " fail"); },
            [this, name] { calls.push_back(name + " close"); });
    }
    static bool Has(const std::vector<std::string>& list, const std::string& text) {
        for (const auto& item : list) {
            if (item.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

// A linked point account with a limit of 10, and loads that take a tenth of a second, so that a
// test can wait for them in a few seconds.
AdsSettings Linked(int16_t reward = 50) {
    AdsSettings ads;
    ads.pointAccount = "naver-abc";
    ads.pointLimit = 10;
    ads.pointReward = reward;
    ads.loadDelayMs = 100;
    return ads;
}

} // namespace

TEST_F(AdNetworkTest, InThePayingRegionsThePlainVideoPaysAndAddsTheLinkedAccountsPoints) {
    Start(Linked(50));
    ASSERT_TRUE(popcorn().started());
    EXPECT_TRUE(popcorn().LoginToService());
    EXPECT_TRUE(popcorn().LoginToNaver());
    EXPECT_FALSE(popcorn().OverNaverCampaign());
    EXPECT_EQ(popcorn().NaverInformation().todayLimit, 10);
    EXPECT_TRUE(popcorn().USE_Encourage());
    // A total above zero shows that the reward is added rather than stored over it: 120 + 50 =
    // 170.
    UserAPI::UpdateLogData(AdPopcornManager::CumulativeKey, 120);

    // An empty key asks for the plain video; the keyed tests pass one of VideoKeys instead.
    Command("plain")->Execute(0, "", false);
    StepSeconds(8);
    // The reward comes before the close, and there is exactly one of each.
    EXPECT_EQ(calls, (std::vector<std::string>{"plain reward", "plain close"}));
    EXPECT_EQ(UserAPI::GetLogData(AdPopcornManager::CumulativeKey, 0), 170);
    EXPECT_TRUE(Has(game::Analytics::AttributionEvents(), AdPopcornManager::kPlainRecord));
    EXPECT_TRUE(popcorn().ReadyToReward()) << "a completed play loads the next video";
}

TEST_F(AdNetworkTest, KeyedShowsPayTheirOwnCallerOneAtATimeAndPreloadTheirKeyAgain) {
    Start(Linked());
    // at() throws on a list that is too short, so a missing key ends the test instead of reading
    // past the end.
    const std::string key = popcorn().VideoKeys().at(5);
    auto first = Command("first");
    first->Execute(0, key, false);
    // Just long enough for the show to begin and far too short for it to finish, which leaves it
    // running for the second command.
    Step(2);
    ASSERT_TRUE(popcorn().isShowInProgress());
    // A second keyed show meanwhile ends at once; the running show keeps its caller.
    Command("second")->Execute(0, popcorn().VideoKeys().at(7), false);
    StepSeconds(12);
    // "second fail" comes first although that command started later: it is turned away while the
    // first video still plays.
    EXPECT_EQ(calls, (std::vector<std::string>{"second fail", "first reward", "first close"}));
    EXPECT_FALSE(popcorn().isShowInProgress());
    // The preload starts after the show has ended and needs its own time to load.
    StepSeconds(2);
    EXPECT_EQ(popcorn().VideoMix()->LoadedPlacementId(), key) << "preloaded again";
    EXPECT_TRUE(Has(game::Analytics::AttributionEvents(), AdPopcornManager::kKeyedRecord));
}

TEST_F(AdNetworkTest, AKeyedVideoClosedTooSoonOrThatNeverLoadsFailsWithoutARecord) {
    {
        SCOPED_TRACE("closed early");
        AdsSettings ads = Linked();
        ads.show = AdsSettings::Show::Close;
        Start(ads);
        Command("early")->Execute(0, popcorn().VideoKeys().at(4), false);
        StepSeconds(12);
        // A failed show reports only the failure, with neither a reward nor a close after it.
        EXPECT_EQ(calls, (std::vector<std::string>{"early fail"}));
        EXPECT_FALSE(Has(game::Analytics::AttributionEvents(), AdPopcornManager::kKeyedRecord));
    }
    {
        SCOPED_TRACE("never loads: the show's 25-second limit");
        Restart();
        // Restart renews the run, but this list belongs to the fixture and would still hold "early
        // fail".
        calls.clear();
        AdsSettings ads = Linked();
        ads.load = AdsSettings::Load::Never;
        Start(ads);
        Command("never")->Execute(0, popcorn().VideoKeys().at(4), false);
        // 20 seconds are inside the limit, so nothing may be reported yet; the further 10 make 30
        // and pass it.
        StepSeconds(20);
        EXPECT_TRUE(calls.empty());
        StepSeconds(10);
        EXPECT_EQ(calls, (std::vector<std::string>{"never fail"}));
    }
}

TEST_F(AdNetworkTest, APlainVideoThatGaveUpLoadingLoadsAgainWhenAsked) {
    AdsSettings ads = Linked();
    ads.load = AdsSettings::Load::Fail;
    // Must exist before Start, because the retries run out and are logged during the start.
    engine::LogCapture log;
    Start(ads);
    EXPECT_TRUE(log.Contains("AOS Max retry reached (3), giving up."));
    EXPECT_FALSE(SDKInitializer::Instance().AdPopcornInitialize());
    EXPECT_FALSE(popcorn().USE_Encourage());
    // The network fills again; the first show fails, and asks for the load that the next needs.
    auto settings = platform().settings();
    settings.ads.load = AdsSettings::Load::Fill;
    platform().SetSettings(settings);
    Command("a")->Execute(0, "", false);
    StepSeconds(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a fail"}));
    // The load that the failed show asked for has finished within the two seconds, so the next
    // show can play.
    EXPECT_TRUE(popcorn().ReadyToReward());
    Command("b")->Execute(0, "", false);
    StepSeconds(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"a fail", "b reward", "b close"}));
}

TEST_F(AdNetworkTest, ThePointRewardStatusDecidesTheEncouragement) {
    Start(Linked());
    struct Case {
        const char* id;
        int16_t count, limit;
        bool linked, over;
    };
    // A count that has reached its limit is over, so 20 of 20 is, and 0 of 0 as well, while 5 of
    // 20 is not. An empty id means no linked account, whatever the counts say.
    const Case cases[] = {{"abc", 5, 20, true, false},
                          {"abc", 0, 0, true, true},
                          {"abc", 20, 20, true, true},
                          {"", 1, 20, false, false}};
    for (const auto& c : cases) {
        // Feeds the status in directly, without a request to the network; each call replaces the
        // status of the case before.
        popcorn().LoginNaverResult(c.id, c.count, c.limit);
        EXPECT_EQ(popcorn().LoginToNaver(), c.linked) << c.id << " " << c.count;
        EXPECT_EQ(popcorn().OverNaverCampaign(), c.over) << c.count << "/" << c.limit;
        // Both conditions are needed: the last case is under its limit at 1 of 20 but has no
        // account, so it is not encouraged.
        EXPECT_EQ(popcorn().USE_Encourage(), c.linked && !c.over);
    }
    // Outside the paying regions nothing preloads.
    Restart();
    Start(Linked(), "US");
    // The manager exists here too, so the call is valid; it has to stay without effect.
    popcorn().RequestPreload("qzEnergyShop0001");
    StepSeconds(2);
    EXPECT_FALSE(popcorn().started());
    EXPECT_EQ(popcorn().VideoMix(), nullptr);
}
