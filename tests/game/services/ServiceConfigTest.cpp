/*
 * Checks the service settings from two ends: the shipped asset must hold keys of the expected
 * lengths, and a broken text must parse to empty values.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/root/GameEntry.h"
#include "game/services/ServiceConfig.h"

using game::ServiceConfig;

TEST(ServiceConfig, ShippedSettingsHoldTheKeysTheServicesNeed) {
    engine::Engine engine{
        engine::EngineOptions{.assetsDir = engine::Engine::SourceAssetsDir(), .seed = 1}};
    game::GameEntry::MakeRun(engine);
    const auto config = ServiceConfig::FromAssets();
    EXPECT_EQ(config.payTargetSdkKey.size(), 86u);
    EXPECT_FALSE(config.rewardedAdUnitId.empty());
    EXPECT_FALSE(config.adNetworkAppKey.empty());
    for (const auto& [name, key] : config.placementKeys) {
        EXPECT_EQ(key.size(), 16u) << name;
    }
    // An unknown caller name gives an empty key and no error.
    EXPECT_EQ(config.PlacementKey("no_such_caller"), "");
    ASSERT_EQ(config.adNetworkVideoKeys.size(), 10u) << "one keyed placement per spot";
    for (const auto& key : config.adNetworkVideoKeys) {
        EXPECT_EQ(key.size(), 16u) << key;
    }
}

TEST(ServiceConfig, ABrokenFileLeavesEveryValueEmpty) {
    engine::LogCapture log;
    // Three ways to be broken: no JSON at all, JSON that is an array, and an object whose field is
    // a number where text belongs.
    const char* broken[] = {"not json", "[1, 2]", R"({"payTargetSdkKey": 5})"};
    for (const char* text : broken) {
        const auto config = ServiceConfig::Parse(text, "sdk.json");
        EXPECT_TRUE(config.payTargetSdkKey.empty()) << text;
        EXPECT_TRUE(config.placementKeys.empty()) << text;
    }
    // Looked for once after the loop, so one text that logs this message is enough.
    EXPECT_TRUE(log.Contains("sdk.json is not a JSON object"));
}
