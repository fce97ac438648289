/*
 * Hands JSON text straight to ServiceSettings::Parse and checks the struct that comes back, with
 * no file read and no engine running. An empty object shows the defaults, a full document shows
 * the members being read, and bad input has to cost one log line while the affected values stay at
 * their defaults. Parse's second argument is a name for the log, not a path to open. LogCapture
 * has to exist before Parse runs, or the line it counts would be missed.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/ServiceSettings.h"

using namespace engine;

TEST(ServiceSettingsTest, DefaultsMakeTheGamePlayableOffline) {
    ServiceSettings s = ServiceSettings::Parse("{}", "services.json");
    EXPECT_EQ(s.store.start, StoreSettings::Start::Ready);
    EXPECT_EQ(s.store.buy, StoreSettings::Buy::Ask);
    EXPECT_EQ(s.ads.load, AdsSettings::Load::Fill);
    EXPECT_EQ(s.ads.show, AdsSettings::Show::Reward);
    EXPECT_EQ(s.gameService.signIn, GameServiceSettings::Answer::Ok);
    EXPECT_EQ(s.backend.ready, BackendSettings::Answer::Ok);
    EXPECT_EQ(s.backend.fetchDelayMs, 500);
    EXPECT_EQ(s.notifications.permission, NotificationSettings::Permission::Ask);
}

TEST(ServiceSettingsTest, ReadsEveryMember) {
    // The values pinned by the defaults test all differ here, so a member that Parse skipped would
    // keep its default and fail.
    ServiceSettings s = ServiceSettings::Parse(R"({
        "store": {"start": "never", "buy": "pending", "deliverAtStart": ["qz_dia_02_660_gp"]},
        "ads": {"load": "nofill", "show": "close", "pointAccount": "np1", "pointLimit": 3},
        "gameService": {"signIn": "fail", "savedGames": "never"},
        "backend": {"ready": "fail", "fetchDelayMs": 1200, "fetch": "never"},
        "notifications": {"permission": "deny"}})",
                                               "services.json");
    EXPECT_EQ(s.store.start, StoreSettings::Start::Never);
    EXPECT_EQ(s.store.buy, StoreSettings::Buy::Pending);
    EXPECT_EQ(s.store.deliverAtStart, std::vector<std::string>{"qz_dia_02_660_gp"});
    EXPECT_EQ(s.ads.load, AdsSettings::Load::NoFill);
    EXPECT_EQ(s.ads.show, AdsSettings::Show::Close);
    EXPECT_EQ(s.ads.pointAccount, "np1");
    EXPECT_EQ(s.ads.pointLimit, 3);
    EXPECT_EQ(s.gameService.signIn, GameServiceSettings::Answer::Fail);
    EXPECT_EQ(s.gameService.savedGames, GameServiceSettings::Answer::Never);
    EXPECT_EQ(s.backend.ready, BackendSettings::Answer::Fail);
    EXPECT_EQ(s.backend.fetchDelayMs, 1200);
    EXPECT_EQ(s.backend.fetch, BackendSettings::Answer::Never);
    EXPECT_EQ(s.notifications.permission, NotificationSettings::Permission::Deny);
}

TEST(ServiceSettingsTest, BadInputIsLoggedOnceAndFallsBackToDefaults) {
    // Four ways to be wrong: broken syntax, a root that is not an object, an unknown word for a
    // choice, and a string where a section's object belongs.
    const char* cases[] = {
        "{not json",
        "[1, 2]",
        R"({"store": {"start": "maybe", "buy": "fail"}})",
        R"({"store": "fail"})",
    };
    for (const char* text : cases) {
        // A new capture for each text keeps the count of one line tied to that text alone.
        LogCapture log;
        ServiceSettings s = ServiceSettings::Parse(text, "services.json");
        EXPECT_EQ(s.store.start, StoreSettings::Start::Ready) << text;
        EXPECT_EQ(log.lines().size(), 1u) << text;
        EXPECT_TRUE(log.Contains("services.json")) << text;
    }
    // A bad member leaves the good ones beside it.
    ServiceSettings s =
        ServiceSettings::Parse(R"({"store": {"start": "maybe", "buy": "fail"}})", "x");
    EXPECT_EQ(s.store.buy, StoreSettings::Buy::Fail);

    // Numbers past an int are refused, not wrapped; so is a document nested too deep.
    const int defaultDelay = ServiceSettings{}.backend.fetchDelayMs;
    const std::string deep = R"({"backend":)" + std::string(100000, '[') + "}";
    // 4294967296 is 2^32 and would wrap to 0 in 32 bits, 2147483648 is one past the largest int,
    // -1 fits an int but is no delay, and 1e400 is beyond a double.
    for (const std::string& text : {std::string(R"({"backend": {"fetchDelayMs": 4294967296}})"),
                                    std::string(R"({"backend": {"fetchDelayMs": 2147483648}})"),
                                    std::string(R"({"backend": {"fetchDelayMs": -1}})"),
                                    std::string(R"({"backend": {"fetchDelayMs": 1e400}})"), deep}) {
        LogCapture log;
        ServiceSettings read = ServiceSettings::Parse(text, "services.json");
        EXPECT_EQ(read.backend.fetchDelayMs, defaultDelay) << text.substr(0, 60);
        EXPECT_EQ(log.lines().size(), 1u) << text.substr(0, 60);
    }
    // The largest int itself is still accepted, which fixes the upper limit exactly.
    EXPECT_EQ(ServiceSettings::Parse(R"({"backend": {"fetchDelayMs": 2147483647}})", "x")
                  .backend.fetchDelayMs,
              2147483647);
}
