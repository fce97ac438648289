/*
 * Checks when the offer wall and the pay-point appeal may be shown, and how the offer wall keeps
 * its ids and flags. The conditions are set directly: the region, a manual clock, the first
 * session in the save record and the ad network's ready signal. Restart stands for a new run on
 * the same stored data.
 */
#include <string>

#include "engine/storage/PlayerPrefs.h"
#include "engine/task/Task.h"
#include "engine/time/ClockModule.h"
#include "game/data/UserAPI.h"
#include "game/services/FreeCashManager.h"
#include "game/services/NPayAppealManager.h"
#include "game/services/SDKInitializer.h"
#include "tests/game/PlatformRunTest.h"

using game::FreeCashManager;
using ServicesTest = game_test::PlatformRunTest;

TEST_F(ServicesTest, OfferWallShowsInListedCountriesADayAfterTheFirstSessionUntilRewarded) {
    // Letter case does not matter, but the code must be a two-letter one from the list, so an
    // empty code and USA fail.
    const std::pair<const char*, bool> codes[] = {{"US", true},  {"us", true}, {"KR", true},
                                                  {"CN", false}, {"", false},  {"USA", false}};
    for (const auto& [code, listed] : codes) {
        EXPECT_EQ(FreeCashManager::IsWhiteListed(code), listed) << code;
    }

    SetRegion("JP");
    auto& clock =
        engine->Module<engine::ClockModule>().UseManualClock(engine::DateTime(2026, 5, 1, 9, 0, 0));
    EXPECT_FALSE(FreeCashManager::IsOver24Hours()) << "no first session yet";
    game::UserAPI::GetContentsData().FirstSession = engine::DateTime(2026, 5, 1, 9, 0, 0).Ticks();
    // 23.9 hours is still too early; the further 0.1 completes the 24 hours, and the offer shows
    // at that point.
    clock.Advance(engine::TimeSpan::FromHours(23.9));
    EXPECT_FALSE(FreeCashManager::CanShow());
    clock.Advance(engine::TimeSpan::FromHours(0.1));
    EXPECT_TRUE(FreeCashManager::CanShow());
    FreeCashManager::SetHadReward(true);
    EXPECT_FALSE(FreeCashManager::CanShow());
}

TEST_F(ServicesTest, OfferWallIdsAreMadeOnceAndKept) {
    auto init = FreeCashManager::InitializeIDAsync();
    init.Start();
    Step(3);
    ASSERT_TRUE(FreeCashManager::IsIDInitialized());
    const auto id = FreeCashManager::UserID();
    // Searching backwards from position 0 can match just at the start, so this tests the prefix.
    EXPECT_EQ(id.rfind("device_", 0), 0u);
    EXPECT_FALSE(FreeCashManager::GAID().empty());
    Restart();
    auto again = FreeCashManager::InitializeIDAsync();
    again.Start();
    Step(3);
    EXPECT_EQ(FreeCashManager::UserID(), id);
}

TEST_F(ServicesTest, PayPointAppealOnlyWhileTheAdNetworkIsReadyInPayingRegions) {
    SetRegion("KR");
    EXPECT_FALSE(game::NPayAppealManager::CanShow());
    game::SDKInitializer::Instance().InitSDK();
    StepSeconds(2);
    EXPECT_TRUE(game::NPayAppealManager::CanShow());
    // Raising false reports the network as not ready, which withdraws an appeal that was already
    // allowed.
    game::SDKInitializer::PopcornInit().Raise(false);
    EXPECT_FALSE(game::NPayAppealManager::CanShow());
}

TEST_F(ServicesTest, OfferWallFlagsOfTheOlderLayoutMoveIntoTheSaveRecordOnce) {
    game::UserAPI::LoadAllData();
    engine::PlayerPrefs::SetInt("freecash_hadReward", 1);
    engine::PlayerPrefs::SetInt("freecash_linked", 0);
    // The first read copies the old flag into the save record and then deletes its key, so the
    // second read cannot depend on PlayerPrefs.
    EXPECT_TRUE(FreeCashManager::HasReceivedReward());
    EXPECT_TRUE(game::UserAPI::GetContentsData().freeCashHadReward);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("freecash_hadReward"));
    EXPECT_TRUE(FreeCashManager::HasReceivedReward()) << "now read from the save record";
    // A stored 0 is moved as well: it reads as false and its key goes away.
    EXPECT_FALSE(FreeCashManager::HasClickedLink());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("freecash_linked"));
    // A name that is neither of the two flags is not stored, so it reads back as false.
    FreeCashManager::SaveBool("other", true);
    EXPECT_FALSE(FreeCashManager::LoadBool("other"));
}
