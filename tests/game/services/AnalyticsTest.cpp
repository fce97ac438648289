/*
 * Fires the game's analytics calls and checks where each event ends up: the design list, the
 * attribution list or the backend's file of JSON lines. The counters behind the milestones live in
 * PlayerPrefs, so the tests set them there before a call and read them back after it. Init marks
 * the start of the backend, and much depends on whether an event comes before or after it. The
 * tests on days and play time also restart the engine or move its clock, to see what carries over
 * between runs.
 */
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/ClockModule.h"
#include "game/data/UserAPI.h"
#include "game/services/Analytics.h"
#include "game/services/AnalyticsPlayTimeEventSender.h"
#include "tests/game/PlatformRunTest.h"

using engine::PlayerPrefs;
using game::Analytics;
using AnalyticsTest = game_test::PlatformRunTest;

namespace {

// Matches the whole name, so "QZ_IAP_PC_3" is not found in "QZ_IAP_PC_30".
bool Has(const std::vector<std::string>& events, const std::string& name) {
    return std::find(events.begin(), events.end(), name) != events.end();
}

} // namespace

TEST_F(AnalyticsTest, AOnceOnlyEventIsSentOnceAndOnlyAfterTheBackendStarted) {
    game::UserAPI::LoadAllData();
    // Too early to be sent. Had the key been stored now, the real send after Init would be skipped
    // for good.
    Analytics::CustomEvent("tutorial_msg_1", true);
    Analytics::CpeCampaignEvents("QZ_DailyBonus_1");
    EXPECT_FALSE(PlayerPrefs::HasKey("tutorial_msg_1")) << "not remembered before the start";
    EXPECT_TRUE(Analytics::DesignEvents().empty());

    Analytics::Init();
    Analytics::CustomEvent("tutorial_msg_1", true);
    Analytics::CustomEvent("tutorial_msg_1", true);
    Analytics::CustomEvent("a24_1st_shop_view", false);
    Analytics::CpeCampaignEvents("QZ_DailyBonus_1");
    Analytics::CpeCampaignEvents("QZ_DailyBonus_1");
    // The second once-only event is dropped, while the campaign event appears twice because it has
    // no such memory.
    EXPECT_EQ(Analytics::DesignEvents(),
              (std::vector<std::string>{"tutorial_msg_1", "a24_1st_shop_view", "QZ_DailyBonus_1",
                                        "QZ_DailyBonus_1"}));
    // The event passed with false is missing here: it reaches the design list only.
    EXPECT_EQ(Analytics::AttributionEvents(),
              (std::vector<std::string>{"tutorial_msg_1", "QZ_DailyBonus_1", "QZ_DailyBonus_1"}));
    EXPECT_EQ(PlayerPrefs::GetInt("tutorial_msg_1"), 1);
}

TEST_F(AnalyticsTest, PurchaseAndViewMilestonesEveryThirdWithTheAttributionLimits) {
    struct Case {
        int countBefore;
        // Expected for the view milestone as well, since both counters follow the same rule of
        // every third.
        bool purchaseMilestone;
        bool purchaseToAttribution;
        bool viewToAttribution;
    };
    // Multiples of three, 0 included, reach the design list, and 1 does not. Attribution is
    // narrower: purchases pass at 0 to 30 but not at 33 or 150, views pass at 9, 30 and 150 but
    // not at 6, 33 or 153.
    const Case cases[] = {
        {0, true, true, false},   {1, false, false, false}, {3, true, true, false},
        {6, true, true, false},   {9, true, true, true},    {30, true, true, true},
        {33, true, false, false}, {150, true, false, true}, {153, true, false, false},
    };
    game::UserAPI::LoadAllData();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.countBefore);
        // Both counters are overwritten in every round, so the cases do not depend on their order.
        PlayerPrefs::SetInt(Analytics::kPurchaseCountKey, c.countBefore);
        PlayerPrefs::SetInt(Analytics::kRewardViewKey, c.countBefore);
        // The event lists keep growing over the loop. The sizes taken here let each case look only
        // at what its own two calls added.
        const auto attribution = Analytics::AttributionEvents().size();
        const auto design = Analytics::DesignEvents().size();
        Analytics::PurchaseEvents("qz_dia_01_300");
        Analytics::AdRewardEvents();
        // The name carries the count before the call: at 3 the event is "QZ_IAP_PC_3" and the
        // counter then holds 4.
        const std::string purchase = "QZ_IAP_PC_" + std::to_string(c.countBefore);
        const std::string view = "QZ_RV_view_" + std::to_string(c.countBefore);
        const std::vector<std::string> sentTo(Analytics::AttributionEvents().begin() + attribution,
                                              Analytics::AttributionEvents().end());
        const std::vector<std::string> designed(Analytics::DesignEvents().begin() + design,
                                                Analytics::DesignEvents().end());
        EXPECT_EQ(Has(designed, purchase), c.purchaseMilestone);
        EXPECT_EQ(Has(designed, view), c.purchaseMilestone);
        EXPECT_EQ(Has(sentTo, purchase), c.purchaseToAttribution);
        EXPECT_EQ(Has(sentTo, view), c.viewToAttribution);
        EXPECT_TRUE(Has(sentTo, "qz_dia_01_300")) << "a listed product goes by name";
        EXPECT_EQ(PlayerPrefs::GetInt(Analytics::kPurchaseCountKey), c.countBefore + 1);
        EXPECT_EQ(PlayerPrefs::GetInt(Analytics::kRewardViewKey), c.countBefore + 1);
    }
}

TEST_F(AnalyticsTest, TheViewCountRestartsAtTheFirstStartOfANewDay) {
    auto& clock = engine->Module<engine::ClockModule>().UseManualClock(
        engine::DateTime(2026, 3, 2, 15, 30, 0));
    game::UserAPI::LoadAllData();
    PlayerPrefs::SetInt(Analytics::kRewardViewKey, 7);
    Analytics::Init();
    EXPECT_EQ(PlayerPrefs::GetInt(Analytics::kRewardViewKey), 0) << "the first start begins a day";
    // Puts back a count that a reset would wipe, so that the second run can tell the same day from
    // a new one.
    PlayerPrefs::SetInt(Analytics::kRewardViewKey, 7);
    game::UserAPI::SaveAllData(false);

    Restart();
    // The restarted engine needs its manual clock again, set before Init compares the days. This
    // is six and a half hours later on the same date.
    engine->Module<engine::ClockModule>().UseManualClock(engine::DateTime(2026, 3, 2, 22, 0, 0));
    game::UserAPI::LoadAllData();
    Analytics::Init();
    EXPECT_EQ(PlayerPrefs::GetInt(Analytics::kRewardViewKey), 7) << "the same day";

    Restart();
    // Two dates on, so a day without any start in between still counts as a new day.
    engine->Module<engine::ClockModule>().UseManualClock(engine::DateTime(2026, 3, 4, 9, 0, 0));
    game::UserAPI::LoadAllData();
    Analytics::Init();
    EXPECT_EQ(PlayerPrefs::GetInt(Analytics::kRewardViewKey), 0);
    (void)clock;
}

TEST_F(AnalyticsTest, ThePlayTimeCounterStopsAtOneHundredMinutes) {
    struct Case {
        int stored;
        int after;
    };
    // 98 needs two more minutes and stops at 100; 100 stays; 140 is already over and must not be
    // pulled down to 100.
    for (const auto& c : {Case{98, 100}, Case{100, 100}, Case{140, 140}}) {
        SCOPED_TRACE(c.stored);
        Restart();
        PlayerPrefs::SetInt(Analytics::kPlayTimeKey, c.stored);
        Analytics::AddPlayTimeEventSender();
        // A second sender is asked for on purpose; the check below expects none to remain.
        Analytics::AddPlayTimeEventSender();
        Step(2);
        // Five minutes are more than the two that 98 needs, so a counter that did not stop would
        // go past 100.
        StepSeconds(5 * 60);
        EXPECT_EQ(PlayerPrefs::GetInt(Analytics::kPlayTimeKey), c.after);
        // The sender's object is gone once the limit is reached, and also when the count began at
        // or above it.
        EXPECT_EQ(engine::GameObject::Find(game::AnalyticsPlayTimeEventSender::kObjectName),
                  nullptr);
    }
}

TEST_F(AnalyticsTest, MilestonesCountedBeforeTheBackendIsReadyReachItWhenItStarts) {
    game::UserAPI::LoadAllData();
    // Reads the file anew on each call. A file that does not exist yet simply gives no names, and
    // a line that is not valid JSON throws.
    auto backendLines = [&] {
        std::ifstream in(dir.path / "analytics.jsonl");
        std::vector<std::string> names;
        for (std::string line; std::getline(in, line);) {
            names.push_back(nlohmann::json::parse(line).value("name", ""));
        }
        return names;
    };
    Analytics::PurchaseEvents("qz_dia_01_300");
    Analytics::AdRewardEvents();
    EXPECT_TRUE(backendLines().empty()) << "the backend is not ready yet";
    EXPECT_EQ(PlayerPrefs::GetInt(Analytics::kPurchaseCountKey), 1) << "counted at once";

    Analytics::Init();
    Analytics::PurchaseEvents("qz_dia_02_660");
    // The waiting events come first and in their order: the milestone for count 0, the product,
    // then the view. The purchase after Init finds a count of 1, which is no milestone, so it adds
    // only its product name.
    EXPECT_EQ(backendLines(), (std::vector<std::string>{"QZ_IAP_PC_0", "qz_dia_01_300",
                                                        "QZ_RV_view_0", "qz_dia_02_660"}));
}
