/*
 * Tests the platform services as the engine wires them together, rather than one class at a time.
 * Settings are read from services.json when an engine starts, so a test writes the file and then
 * restarts. The other tests take the services from PlatformModule and follow one player through
 * them: signing in, reading a gift placed by the operator, and buying through the on-screen sheet.
 */
#include "PlatformFixture.h"

#include "engine/core/Log.h"
#include "engine/platform/BackendOperator.h"
#include "engine/platform/PlatformModule.h"
#include "engine/testing/TestDriver.h"

using namespace engine;
using namespace platform_test;

TEST_F(PlatformTest, ServicesFollowServicesJsonOfTheDataDirectory) {
    // Only two settings are named; the ads setting checked below is absent and keeps its default.
    WriteText(dir.path / "services.json",
              R"({"store": {"buy": "cancel"}, "gameService": {"signIn": "fail"}})");
    Restart();
    auto& platform = engine->Module<PlatformModule>();
    EXPECT_EQ(platform.settings().store.buy, StoreSettings::Buy::Cancel);
    EXPECT_EQ(platform.settings().gameService.signIn, GameServiceSettings::Answer::Fail);
    EXPECT_EQ(platform.settings().ads.load, AdsSettings::Load::Fill);

    // The JSON breaks off after the key. Startup must still succeed, fall back to the default Ask
    // and name the file in the log, so the capture has to exist before Restart.
    WriteText(dir.path / "services.json", "{\"store\": ");
    LogCapture log;
    Restart();
    EXPECT_EQ(engine->Module<PlatformModule>().settings().store.buy, StoreSettings::Buy::Ask);
    EXPECT_TRUE(log.Contains("services.json"));
}

TEST_F(PlatformTest, SignedInPlayerReadsItsOwnPostBox) {
    auto& platform = engine->Module<PlatformModule>();
    platform.Configure({.region = "KR", .desktopNotifications = false});
    EXPECT_EQ(platform.device().RegionCode(), "KR");

    std::optional<SignInStatus> status;
    platform.gameService().ManuallyAuthenticate([&](SignInStatus s) { status = s; });
    Step();
    ASSERT_EQ(status, SignInStatus::Success);
    std::string id = platform.gameService().LocalPlayerId();

    BackendOperator op(dir.path);
    // PlaceGift returns an optional index, so this tests that there is one; the first index, 0,
    // still counts as true.
    ASSERT_TRUE(op.PlaceGift(id, "Dia", "Dia", 30));
    std::optional<DatabaseResult> box;
    // The path uses the id from sign-in, and the read is allowed because the backend acts as that
    // same player.
    platform.backend().database().Get("PostBox/" + id, [&](const DatabaseResult& r) { box = r; });
    Step();
    ASSERT_TRUE(box && box->ok) << (box ? box->error : "no answer");
    EXPECT_EQ(box->value["0"]["Qty"], 30);
}

namespace {
struct CountingListener : IStoreListener {
    int completed = 0;
    void OnInitialized() override {}
    void OnInitializeFailed(InitializationFailureReason, const std::string&) override {}
    PurchaseProcessingResult ProcessPurchase(const StorePurchase&) override {
        ++completed;
        // Complete tells the store that the purchase has been handled, which is why none is left
        // unconfirmed at the end.
        return PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const StoreProduct&, PurchaseFailureReason) override {}
};
} // namespace

TEST_F(PlatformTest, DefaultsLetThePlayerBuyThroughTheSandboxSheet) {
    auto& platform = engine->Module<PlatformModule>();
    auto listener = std::make_shared<CountingListener>();
    platform.store().Initialize({{"qz_dia_01"}}, listener);
    Step();
    ASSERT_TRUE(platform.store().IsInitialized());
    platform.store().InitiatePurchase("qz_dia_01");
    engine::testing::TestDriver driver(*engine);
    driver.Frames(2);
    // Without a tap the purchase stays pending, however many frames pass here; the tap on the buy
    // button is what leads to ProcessPurchase.
    EXPECT_EQ(listener->completed, 0) << "the sheet waits for the player";
    ASSERT_TRUE(driver.Tap("//PlatformSheet/Panel/btnBuy"));
    driver.Frames(3);
    EXPECT_EQ(listener->completed, 1);
    EXPECT_TRUE(platform.store().Unconfirmed().empty());
}
