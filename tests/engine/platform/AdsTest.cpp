/*
 * Drives the local mediation, video and audio ad networks on simulated time and compares the exact
 * order of their reports. Settings choose how a load or show turns out, and the presenter shared
 * with the networks can close an ad early and tells which audio icons are on display. Handlers are
 * attached before the call whose reports matter, then Step or StepSeconds lets the answers arrive.
 */
#include "PlatformFixture.h"

#include "engine/platform/AutoPresenter.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/LocalAudioAds.h"
#include "engine/platform/LocalMediationAds.h"

using namespace engine;
using namespace platform_test;

namespace {

// Every report of the mediation network, in order.
struct MediationLog {
    std::vector<std::string> events;
    // Declared after events, so it is destroyed first, while the list its handlers write to still
    // exists. The handlers capture this, so a copied or moved log would leave them writing to the
    // old object.
    SubscriptionSet subs;
    explicit MediationLog(IMediationAds& ads) {
        subs += ads.onInitialized.Subscribe(
            [this](const MediationConfiguration& c) { events.push_back("init " + c.countryCode); });
        subs += ads.onRewardedAdLoaded.Subscribe(
            [this](const std::string&, const AdInfo&) { events.push_back("loaded"); });
        subs += ads.onRewardedAdLoadFailed.Subscribe([this](const std::string&, const AdError& e) {
            events.push_back("load failed " + std::to_string(e.code));
        });
        subs += ads.onRewardedAdDisplayed.Subscribe(
            [this](const std::string&, const AdInfo&) { events.push_back("displayed"); });
        subs += ads.onRewardedAdRevenuePaid.Subscribe([this](const std::string&, const AdInfo& i) {
            // The sign of the amount goes into the text, so a payment of zero breaks the
            // comparison instead of passing unnoticed.
            events.push_back(i.revenue > 0 ? "revenue" : "no revenue");
        });
        subs += ads.onRewardedAdReceivedReward.Subscribe(
            [this](const std::string&, const AdReward&, const AdInfo&) {
                events.push_back("reward");
            });
        subs += ads.onRewardedAdHidden.Subscribe(
            [this](const std::string&, const AdInfo&) { events.push_back("hidden"); });
        subs += ads.onRewardedAdDisplayFailed.Subscribe(
            [this](const std::string&, const AdError& e, const AdInfo&) {
                events.push_back("display failed " + std::to_string(e.code));
            });
    }
};

struct AdsTest : PlatformTest {
    std::shared_ptr<AutoPresenter> presenter = std::make_shared<AutoPresenter>();
    const std::string unit = "0123456789abcdef";
};

} // namespace

TEST_F(AdsTest, MediationLoadOutcomesAsSet) {
    struct Case {
        AdsSettings::Load load;
        std::vector<std::string> events;
        bool ready;
    };
    // NoFill and Fail both end in a load failure and differ only in the code, while Never yields
    // no report after initialization and leaves the ad not ready.
    const Case cases[] = {{AdsSettings::Load::Fill, {"init KR", "loaded"}, true},
                          {AdsSettings::Load::NoFill, {"init KR", "load failed 204"}, false},
                          {AdsSettings::Load::Fail, {"init KR", "load failed -1"}, false},
                          {AdsSettings::Load::Never, {"init KR"}, false}};
    for (const auto& c : cases) {
        LocalMediationAds ads({.load = c.load}, presenter, "KR");
        // Attached before Initialize so that the "init" line, which carries the country code, is
        // caught.
        MediationLog log(ads);
        ads.Initialize();
        Step();
        ads.LoadRewardedAd(unit);
        // Asking again while the first load is pending must not start a second request, so the
        // count stays at 1.
        ads.LoadRewardedAd(unit);
        EXPECT_EQ(ads.loadRequests(), 1) << "a load is outstanding";
        StepSeconds(5);
        EXPECT_EQ(log.events, c.events);
        EXPECT_EQ(ads.IsRewardedAdReady(unit), c.ready);
    }
}

TEST_F(AdsTest, MediationShowRewardsOnlyAnAdWatchedToItsEnd) {
    struct Case {
        AdsSettings::Show show;
        bool closeEarly;
        std::vector<std::string> events;
    };
    // An early end can come from the presenter or from the Close setting. Either way the
    // impression still earns revenue, but the reward is withheld.
    const Case cases[] = {
        {AdsSettings::Show::Reward, false, {"displayed", "revenue", "reward", "hidden"}},
        {AdsSettings::Show::Reward, true, {"displayed", "revenue", "hidden"}},
        {AdsSettings::Show::Close, false, {"displayed", "revenue", "hidden"}},
        {AdsSettings::Show::Fail, false, {"display failed -23"}},
    };
    for (const auto& c : cases) {
        // The presenter is shared by the cases, so the flag has to be written on each pass or it
        // would leak into the next one.
        presenter->closeAdEarly = c.closeEarly;
        LocalMediationAds ads({.show = c.show}, presenter, "US");
        ads.LoadRewardedAd(unit);
        StepSeconds(1);
        // Created after the load has finished, which keeps "loaded" out of the expected lists.
        MediationLog log(ads);
        ads.ShowRewardedAd(unit, "shop");
        // Nothing may be reported from inside the show call itself; the reports come with later
        // steps.
        EXPECT_TRUE(log.events.empty());
        StepSeconds(4);
        // For a fully watched ad, the reward and the hiding must fall between four and six seconds
        // after the show.
        if (c.show == AdsSettings::Show::Reward && !c.closeEarly) {
            EXPECT_EQ(log.events, (std::vector<std::string>{"displayed", "revenue"}))
                << "the countdown runs";
        }
        StepSeconds(2);
        EXPECT_EQ(log.events, c.events);
        EXPECT_FALSE(ads.IsRewardedAdReady(unit)) << "a shown ad is used up";
    }
    // Showing without any load gives -24, distinct from the -23 of an ad that was loaded but
    // failed to show.
    LocalMediationAds ads({}, presenter, "US");
    MediationLog log(ads);
    ads.ShowRewardedAd(unit, "");
    Step();
    EXPECT_EQ(log.events, std::vector<std::string>{"display failed -24"});
}

TEST_F(AdsTest, SecondNetworkVideosAndPointRewards) {
    // The limit of one reward a day is what makes the second watch below go unpaid.
    LocalAdNetwork network({.pointAccount = "naver-77", .pointLimit = 1, .pointReward = 2},
                           presenter);
    bool started = false;
    Subscription s = network.onInitialized.Subscribe([&] { started = true; });
    network.Initialize("123456789");
    Step();
    ASSERT_TRUE(started);

    std::optional<PointRewardStatus> status;
    // Asked before SetUserId, this request gets no answer, so the same question is put again once
    // the id is known.
    network.GetPointRewardUserSetting([&](PointRewardStatus st) { status = st; });
    Step();
    EXPECT_FALSE(status) << "no status before the user id";
    network.SetUserId("g1");
    network.GetPointRewardUserSetting([&](PointRewardStatus st) { status = st; });
    Step();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->accountId, "naver-77");
    EXPECT_EQ(status->dayLimit, 1);
    EXPECT_EQ(status->dayCount, 0);

    auto video = network.CreateRewardVideo("plainPlacement1");
    std::vector<std::string> events;
    SubscriptionSet subs;
    subs += video->onLoaded.Subscribe([&] { events.push_back("loaded"); });
    subs += video->onOpened.Subscribe([&] { events.push_back("opened"); });
    subs += video->onOpenFailed.Subscribe([&] { events.push_back("open failed"); });
    subs += video->onPlayCompleted.Subscribe(
        [&](bool done, int) { events.push_back(done ? "completed" : "not completed"); });
    subs += video->onPointRewardResult.Subscribe([&](bool ok, int16_t n) {
        // The bool is promoted to int, so a grant of 2 reads "points 1 2" and a refusal "points 0
        // 0".
        events.push_back("points " + std::to_string(ok) + " " + std::to_string(n));
    });
    subs += video->onClosed.Subscribe([&](int) { events.push_back("closed"); });

    // Shown before any load, which accounts for the leading "open failed".
    video->Show();
    Step();
    video->Load();
    StepSeconds(1);
    video->Show();
    StepSeconds(6);
    // The same object is loaded and shown a second time. The first watch used up the limit of 1,
    // so this one still completes but reports a refused reward.
    video->Load();
    StepSeconds(1);
    video->Show();
    StepSeconds(6);
    EXPECT_EQ(events, (std::vector<std::string>{"open failed", "loaded", "opened", "completed",
                                                "points 1 2", "closed", "loaded", "opened",
                                                "completed", "points 0 0", "closed"}))
        << "the second watch is over today's limit";

    events.clear();
    network.SetSettings({.load = AdsSettings::Load::Fill, .show = AdsSettings::Show::Reward});
    // Closing early must suppress the point report entirely, not send a refusal: the expected list
    // has no "points" line.
    presenter->closeAdEarly = true;
    auto keyed = network.CreateVideoMix("mixKey0000000001");
    subs += keyed->onOpened.Subscribe([&] { events.push_back("opened"); });
    subs += keyed->onPlayCompleted.Subscribe(
        [&](bool done, int) { events.push_back(done ? "completed" : "not completed"); });
    subs +=
        keyed->onPointRewardResult.Subscribe([&](bool, int16_t) { events.push_back("points"); });
    subs += keyed->onClosed.Subscribe([&](int) { events.push_back("closed"); });
    keyed->Load();
    StepSeconds(1);
    keyed->Show();
    StepSeconds(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "not completed", "closed"}));

    bool answered = false;
    auto dropped = network.CreateVideoMix("mixKey0000000002");
    Subscription d = dropped->onLoaded.Subscribe([&] { answered = true; });
    dropped->Load();
    // Gives up the handle while the load is still pending; its answer must then not reach the
    // handler.
    dropped.reset();
    StepSeconds(1);
    EXPECT_FALSE(answered);
}

TEST_F(AdsTest, AudioIconAdShowsItsIconAndPaysOneImpression) {
    LocalAudioAds audio({}, presenter);
    audio.Initialize("app-key");
    Step();
    ASSERT_TRUE(audio.IsInitialized());
    audio.CreateAudioIconAd("icon-1",
                            {.position = AudioIconPosition::BottomLeft, .offsetX = 10, .size = 80});
    ASSERT_TRUE(audio.PlacementExists("icon-1"));

    std::vector<AudioImpression> impressions;
    std::vector<std::string> closes;
    Subscription a =
        audio.onImpression.Subscribe([&](const AudioImpression& i) { impressions.push_back(i); });
    Subscription b = audio.onClose.Subscribe(
        [&](const std::string&, const std::string& r) { closes.push_back(r); });
    audio.PlayAd("icon-1");
    // Checked without a step in between: the icon must be up as soon as PlayAd returns.
    EXPECT_EQ(presenter->audioIcons(), std::vector<std::string>{"icon-1"});
    StepSeconds(2);
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].placementType, "AudioIconAd");
    EXPECT_GT(impressions[0].payableAmount, 0);
    // Together with the two seconds above this runs past the full length of the ad, so it closes
    // as "Completed" and its icon goes away.
    StepSeconds(LocalAudioAds::kAdSeconds);
    EXPECT_EQ(closes, std::vector<std::string>{"Completed"});
    EXPECT_TRUE(presenter->audioIcons().empty());
    EXPECT_FALSE(audio.IsAnyAdPlaying());

    audio.PlayAd("icon-1");
    // Removed before any time passes. The two seconds that follow were enough for an impression
    // the first time, so an unchanged count shows that none was paid.
    audio.RemoveAd("icon-1");
    StepSeconds(2);
    EXPECT_EQ(closes, (std::vector<std::string>{"Completed", "Removed"}));
    EXPECT_EQ(impressions.size(), 1u) << "a removed ad pays nothing";

    std::vector<std::string> failures;
    Subscription c =
        audio.onShowFailed.Subscribe([&](const std::string& p, const std::string& r,
                                         const std::string&) { failures.push_back(p + " " + r); });
    // This placement was never created, so it fails as NotInitialized although the network itself
    // is initialized.
    audio.PlayAd("icon-9");
    audio.SetSettings({.load = AdsSettings::Load::NoFill});
    // The placement was removed above, yet the failure expected is NoFill: the new settings decide
    // the outcome here.
    audio.PlayAd("icon-1");
    Step();
    EXPECT_EQ(failures, (std::vector<std::string>{"icon-9 NotInitialized", "icon-1 NoFill"}));
}
