// The post box and the offer wall played from a started game through the test driver, with the
// operator tool writing what an operator or the partner would: a gift is granted once and is
// gone after a restart, gifts that cannot be read stay for the operator, and an offer-wall
// claim pays 150 energy once, also across restarts.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/BackendOperator.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/PlatformModule.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/DeviceClock.h"
#include "engine/ui/EventSystem.h"
#include "game/data/UserAPI.h"
#include "game/hud/InGameUI.h"
#include "game/hud/NPayIconSwapper.h"
#include "game/root/GameController.h"
#include "game/services/CrossPromotionGift.h"
#include "game/services/FreeCashManager.h"
#include "game/services/PostBoxProcessor.h"
#include "game/services/Quill_Ory.h"
#include "game/services/SDKInitializer.h"
#include "game/services/UIAdPopcornPointBox.h"
#include "game/services/UIFreeCash.h"
#include "game/services/UIRateApp.h"
#include "game/shop/ShopFreeDia.h"
#include "game/ui/UIViews.h"
#include "tests/game/root/StartupFixture.h"

using game::UserAPI;

namespace {

// Plays a whole booted game through the driver. What a run saves stays under dataDir, so a test
// can call Stop and then Start to see what the next run finds there. The operator tool is opened
// on the same directory, which is how its gifts, marks and messages reach the game.
struct OutsideScreensTest : shell_test::StartupTest {
    void Start(const std::string& region = "US", const std::string& pointAccount = "") {
        // Written before Boot so that the run starts with these settings. Links are recorded in
        // openedLinks instead of leaving the game, and focus returns after 500 ms, so a one-second
        // wait after a tap covers the return.
        WriteServices({{"notifications", {{"permission", "grant"}}},
                       {"ads", {{"pointAccount", pointAccount}, {"pointLimit", 10}}},
                       {"device", {{"links", "record"}, {"returnAfterMs", 500}}}});
        Boot({.region = region, .firstPlayTutorial = false});
        ASSERT_TRUE(ReachBoard());
    }
    std::string PlayerId() {
        return engine->Module<engine::PlatformModule>().gameService().LocalPlayerId();
    }
    void GoToStreet() {
        game::GameController::Instance()->GoToOutGame();
        driver->Wait(3);
    }
    // Looked up on each call, so it gives the current run's box after a Stop and Start.
    game::PostBoxProcessor& box() { return *game::SDKInitializer::Instance().PostBoxProcessor(); }
};

} // namespace

TEST_F(OutsideScreensTest, AnOperatorsGiftIsGrantedOnceAndGoneAfterARestart) {
    Start();
    const std::string player = PlayerId();
    ASSERT_FALSE(player.empty());
    engine::BackendOperator op(dataDir);
    // PlaceGift returns the entry's index, here 0, 1 and 2. The same number appears in the
    // database path and in the name of the row on screen.
    ASSERT_EQ(op.PlaceGift(player, "gold", "Gold", 100), 0);
    ASSERT_EQ(op.PlaceGift(player, "Banana", "Banana", 3), 1) << "a kind no game knows";
    ASSERT_EQ(op.PlaceGift(player, "Dia", "Dia", 5), 2);
    const int64_t gold = UserAPI::GetAssetData().Gold;
    const int64_t dia = UserAPI::GetAssetData().Dia;

    // The capture has to begin before the street is entered, because the box is read on the way
    // there.
    engine::LogCapture log;
    GoToStreet();
    ASSERT_TRUE(driver->IsActive("//btnPostBox"));
    EXPECT_TRUE(log.Contains("mail entry 1 is unreadable; left for the operator"));
    ASSERT_TRUE(driver->Tap("//btnPostBox"));
    driver->Wait(1);
    EXPECT_TRUE(driver->IsActive("//PostItem_0"));
    // The unreadable entry gets no row, and the one after it still keeps its own index: the
    // diamonds are in PostItem_2, not PostItem_1.
    EXPECT_FALSE(driver->IsActive("//PostItem_1"));
    ASSERT_TRUE(driver->Tap("//PostItem_0/btnReceive"));
    // The result of the second tap is left unchecked, since the row may already be gone; the
    // balance below is what counts.
    driver->Tap("//PostItem_0/btnReceive");
    driver->Wait(1);
    EXPECT_EQ(UserAPI::GetAssetData().Gold, gold + 100) << "granted once for two taps";
    EXPECT_EQ(op.Show("PostBox/" + player + "/0"), "null");
    // Of three entries, 0 has been granted and 1 could not be read, which leaves the diamonds.
    ASSERT_EQ(box().inBoxData().size(), 1u);

    // Granted and saved, then the game stops before the deletion reaches the database.
    ASSERT_TRUE(driver->Tap("//PostItem_2/btnReceive"));
    // There is no wait between the tap and the stop, so the deletion is still outstanding and the
    // entry can be found in the database.
    Stop();
    EXPECT_NE(op.Show("PostBox/" + player + "/2"), "null");
    Start();
    // Checked before the street is visited, so the diamonds come from the loaded save and not from
    // a second reading of the box.
    EXPECT_EQ(UserAPI::GetAssetData().Dia, dia + 5) << "the grant was saved with its mark";
    GoToStreet();
    EXPECT_EQ(UserAPI::GetAssetData().Dia, dia + 5) << "not granted again";
    EXPECT_EQ(op.Show("PostBox/" + player + "/2"), "null") << "its deletion was finished";
    EXPECT_TRUE(box().inBoxData().empty());
    EXPECT_FALSE(driver->IsActive("//btnPostBox"));
    EXPECT_NE(op.Show("PostBox/" + player + "/1"), "null") << "kept for the operator";
    EXPECT_EQ(UserAPI::GetAssetData().Gold, gold + 100);
}

TEST_F(OutsideScreensTest, AnOfferWallClaimPays150EnergyOnceAcrossRestarts) {
    Start("KR");
    // A player of a listed country, a day after the first session, with the shop open.
    UserAPI::GetContentsData().FirstSession =
        engine::DeviceClock::Now().AddSeconds(-25 * 3600.0).Ticks();
    UserAPI::GetContentsData().UnLockContents[game::UnLockContent::Shop] = true;
    // ... and has seen its spotlight.
    UserAPI::UpdateLogData("finish_tutorial/shop", 1);
    // The shop and its spotlight are set before this move, so the street's buttons are judged with
    // them in place.
    GoToStreet();
    ASSERT_TRUE(driver->IsActive("//btnFreeCash"));
    ASSERT_TRUE(driver->Tap("//btnFreeCash"));
    driver->Wait(1);
    ASSERT_TRUE(driver->Tap("//freeCash/Panel/btnAction"));
    auto& device = engine->Module<engine::PlatformModule>().device();
    ASSERT_EQ(device.openedLinks().size(), 1u);
    // The link carries the player's id as its click id. The mark made below uses the same id,
    // which is what ties the partner's claim to this player.
    EXPECT_NE(device.openedLinks()[0].find("&click_id=" + game::FreeCashManager::UserID()),
              std::string::npos);

    auto* wall = game::UIViews::Instance()->Get<game::UIFreeCash>("freeCash");
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(wall->isCooldown());
    // Two seconds beyond the cooldown leave time for the check that follows it, which finds no
    // mark.
    driver->Wait(game::UIFreeCash::COOLDOWN_DURATION + 2);
    EXPECT_FALSE(wall->canReceiveReward()) << "the partner has not marked the claim yet";
    engine::BackendOperator op(dataDir);
    ASSERT_TRUE(op.MarkRewarded(game::FreeCashManager::UserID()));
    // The wall asks again at intervals, so one interval and a margin are enough for it to see the
    // new mark.
    driver->Wait(game::UIFreeCash::RETRY_INTERVAL + 2);
    ASSERT_TRUE(wall->canReceiveReward());
    const int64_t energy = UserAPI::GetAssetData().Energy;
    ASSERT_TRUE(driver->Tap("//freeCash/Panel/btnAction"));
    driver->Wait(1);
    EXPECT_EQ(UserAPI::GetAssetData().Energy, energy + game::UIFreeCash::REWARD_ENERGY_AMOUNT);
    EXPECT_FALSE(wall->isOpen());

    Stop();
    Start("KR");
    GoToStreet();
    EXPECT_FALSE(driver->IsActive("//btnFreeCash")) << "the offer is over for good";
    const int64_t after = UserAPI::GetAssetData().Energy;
    // The earlier pointer belonged to the stopped game, so the view is looked up again. It is
    // opened directly because its button is now hidden.
    wall = game::UIViews::Instance()->Get<game::UIFreeCash>("freeCash");
    wall->OpenImmediate();
    // Two intervals give the wall time to ask again while the partner's mark still stands, so a
    // refusal here comes from the player's own record.
    driver->Wait(game::UIFreeCash::RETRY_INTERVAL * 2);
    EXPECT_FALSE(wall->canReceiveReward());
    driver->Tap("//freeCash/Panel/btnAction");
    driver->Wait(1);
    EXPECT_EQ(UserAPI::GetAssetData().Energy, after) << "the mark pays once";
}

TEST_F(OutsideScreensTest, TheCrossPromotionPaysOnceWhenThePlayerComesBackFromItsLink) {
    Start();
    GoToStreet();
    ASSERT_TRUE(driver->IsActive("//crossBanner/gift"));
    const int64_t dia = UserAPI::GetAssetData().Dia;
    ASSERT_TRUE(driver->Tap("//crossBanner"));
    auto& device = engine->Module<engine::PlatformModule>().device();
    ASSERT_EQ(device.openedLinks().size(), 1u);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, dia) << "paid on the return, not on the tap";
    // Covers the 500 ms until focus returns, which is when the 20 diamonds are paid.
    driver->Wait(1);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, dia + 20);
    EXPECT_FALSE(driver->IsActive("//crossBanner/gift"));
    // Another return, and another tap and return: nothing more.
    engine->SetApplicationFocused(false);
    // Losing and regaining focus by hand is a return with no link behind it.
    engine->SetApplicationFocused(true);
    driver->Tap("//crossBanner");
    driver->Wait(1);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, dia + 20);
    Stop();
    Start();
    GoToStreet();
    EXPECT_FALSE(driver->IsActive("//crossBanner/gift"));
    EXPECT_EQ(UserAPI::GetAssetData().Dia, dia + 20) << "the gift was saved with its mark";
}

TEST_F(OutsideScreensTest, AnArmedBannerPaysNothingForAGiftARestoredRecordHoldsTaken) {
    Start();
    GoToStreet();
    const int64_t dia = UserAPI::GetAssetData().Dia;
    ASSERT_TRUE(driver->Tap("//crossBanner"));
    // While the player is at the link, a cloud copy in which the gift was taken is restored.
    auto restored = UserAPI::GetAllData();
    restored.Contents.RewardContents[game::CrossPromotionGift::kKey] = true;
    // The tap armed the banner while the gift was still open, and this replaces the record before
    // focus returns. The payment must therefore consult the record at the return; relying on what
    // held at the tap would pay a second time.
    UserAPI::SyncData(std::move(restored));
    driver->Wait(1);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, dia);
}

TEST_F(OutsideScreensTest, TheRatePromptSendsFewStarsToTheMailAndManyToTheStore) {
    Start();
    // Input may still be blocked as the start-up finishes, so frames run until it opens, for ten
    // seconds at most.
    driver->RunUntil([] { return engine::EventSystem::Get().inputEnabled(); },
                     engine::testing::TestDriver::FramesFor(10));
    auto* rate = game::UIViews::Instance()->Get<game::UIRateApp>("rateApp");
    ASSERT_NE(rate, nullptr);
    auto& device = engine->Module<engine::PlatformModule>().device();
    struct Case {
        const char* press;
        const char* slideTo;
        int mode;
        const char* link;
        int64_t stored;
    };
    // Stars count from zero, so sliding to star2 gives three stars and mode 1, the mail, while
    // star3 gives four and mode 2, the store. Each press begins on a lower star, so the mode has
    // to follow where the slide ends.
    const Case cases[] = {
        {"//rateApp/Panel/rootCell/star0", "//rateApp/Panel/rootCell/star2", 1, "mailto:", 1},
        {"//rateApp/Panel/rootCell/star1", "//rateApp/Panel/rootCell/star3", 2, "?id=", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slideTo);
        // Setting the stored answer to 0 makes the player unrated again, so the second case does
        // not inherit the first one's result.
        UserAPI::UpdateLogData(game::UIRateApp::kLogKey, 0);
        EXPECT_FALSE(game::UIRateApp::IsRated());
        rate->OpenImmediate();
        driver->Wait(0.5);
        ASSERT_TRUE(driver->RunUntil([] { return engine::EventSystem::Get().inputEnabled(); },
                                     engine::testing::TestDriver::FramesFor(10)));
        ASSERT_TRUE(driver->Press(c.press));
        // The frames between press, move and release let each step be handled as its own input.
        driver->Frames(2);
        ASSERT_TRUE(driver->Move(c.slideTo));
        driver->Frames(2);
        ASSERT_TRUE(driver->Release(c.slideTo));
        driver->Frames(1);
        EXPECT_EQ(rate->mode(), c.mode);
        // The list grows over the cases, so the count is taken afresh before each tap.
        const size_t before = device.openedLinks().size();
        ASSERT_TRUE(driver->Tap("//rateApp/Panel/btn"));
        ASSERT_EQ(device.openedLinks().size(), before + 1);
        EXPECT_NE(device.openedLinks().back().find(c.link), std::string::npos)
            << device.openedLinks().back();
        EXPECT_EQ(UserAPI::GetLogData(game::UIRateApp::kLogKey, 0), c.stored);
        driver->Wait(1);
    }
    // Left alone, the prompt offers a disabled "later" that stores nothing.
    UserAPI::UpdateLogData(game::UIRateApp::kLogKey, 0);
    rate->OpenImmediate();
    // Half a second past the idle limit, with no star touched.
    driver->Wait(game::UIRateApp::kIdleSeconds + 0.5);
    EXPECT_EQ(rate->mode(), game::UIRateApp::TimedOut);
    const size_t before = device.openedLinks().size();
    // The tap itself must find the button; it is the unchanged link count and the unrated state
    // that show it did nothing.
    ASSERT_TRUE(driver->Tap("//rateApp/Panel/btn"));
    EXPECT_EQ(device.openedLinks().size(), before);
    EXPECT_FALSE(game::UIRateApp::IsRated());
    // The first link recorded is the mail one, because the three-star case ran first.
    const auto mail = device.openedLinks().front();
    EXPECT_EQ(mail.find(' '), std::string::npos) << "subject and body are percent-encoded";
}

TEST_F(OutsideScreensTest, AMessagePushedWhileTheGamePlaysShowsAsANotification) {
    Start();
    auto& notifications = engine->Module<engine::PlatformModule>().notifications();
    std::vector<engine::LocalNotification> shown;
    auto sub = notifications.onDelivered.Subscribe(
        [&](engine::LocalNotification n) { shown.push_back(n); });
    // Saving puts a real record under the key USERDATA, so there is something to compare with
    // after the message arrives.
    ASSERT_TRUE(UserAPI::SaveAllData(false));
    const std::string record = engine::PlayerPrefs::GetString("USERDATA");
    ASSERT_FALSE(record.empty());
    engine::BackendOperator op(dataDir);
    // The title is the save record's own key on purpose: if titles were used as storage keys, this
    // message would overwrite the player's data.
    ASSERT_TRUE(op.QueueMessage("USERDATA", "A gift waits on the street"));
    driver->Wait(2);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "USERDATA");
    EXPECT_EQ(shown[0].text, "A gift waits on the street");
    EXPECT_EQ(engine::PlayerPrefs::GetString("USERDATA"), record)
        << "a message's title never names a key of the store";
}

TEST_F(OutsideScreensTest, ThePointRewardPagesShowTheLinkedAndTheUnlinkedPlayer) {
    struct Case {
        const char* account;
        const char* status;
        const char* panel;
    };
    // The linked player sees the points so far against the limit of 10 set in Start, hence 0 / 10.
    // An empty account name stands for a player who is not linked.
    const Case cases[] = {{"naver-abc", "0 / 10", "//naver/Panel/NaverSigned"},
                          {"", "Not linked", "//naver/Panel/NaverUnSigned"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        Start("KR", c.account);
        driver->RunUntil([] { return engine::EventSystem::Get().inputEnabled(); },
                         engine::testing::TestDriver::FramesFor(10));
        GoToStreet();
        ASSERT_TRUE(driver->IsActive("//naverPointIcon"));
        EXPECT_EQ(driver->TextOf("//naverPointIcon/status").value_or(""), c.status);
        ASSERT_TRUE(driver->Tap("//naverPointIcon"));
        driver->Wait(1);
        EXPECT_TRUE(driver->IsActive(c.panel));
        // The account is part of the services file read for a run, so each case needs a run of its
        // own.
        Stop();
    }
    // The appeal button: its first tap pays 10 energy, once.
    Start("KR", "naver-abc");
    UserAPI::GetContentsData().UnLockContents[game::UnLockContent::Shop] = true;
    // ... and has seen its spotlight.
    UserAPI::UpdateLogData("finish_tutorial/shop", 1);
    GoToStreet();
    ASSERT_TRUE(driver->IsActive("//btnNPayAppeal"));
    EXPECT_TRUE(driver->IsActive("//btnNPayAppeal/energyBadge"));
    const int64_t energy = UserAPI::GetAssetData().Energy;
    ASSERT_TRUE(driver->Tap("//btnNPayAppeal"));
    // A second tap straight after the first must add nothing, so exactly 10 energy is expected
    // below.
    driver->Tap("//btnNPayAppeal");
    driver->Wait(1);
    EXPECT_EQ(UserAPI::GetAssetData().Energy, energy + 10);
    EXPECT_FALSE(driver->IsActive("//btnNPayAppeal/energyBadge"));
}

namespace {

// A missing image or sprite gives a readable placeholder, so a comparison fails with a message
// instead of a crash on a null pointer.
std::string SpriteName(const engine::Image* image) {
    return image && image->sprite() ? image->sprite()->name : "<none>";
}

// Gives null when the button, its imgIcon child or the image component is missing, which the
// callers check before using it.
engine::Image* IconOf(engine::GameObject* button) {
    auto* icon = button ? button->transform().Find("imgIcon") : nullptr;
    return icon ? icon->gameObject().GetComponent<engine::Image>() : nullptr;
}

} // namespace

TEST_F(OutsideScreensTest, ThePointServicesArtShowsOnItsButtonsAndBoxInItsTwoRegionsOnly) {
    struct Case {
        const char* region;
        const char* art; // nullptr: the buttons keep their own icons
    };
    const Case cases[] = {{"KR", "NPay"}, {"JP", "PayPay"}, {"US", nullptr}};
    for (const auto& c : cases) {
        // Stopping comes first so that each region boots anew; on the first pass it runs before
        // this test has started a game.
        Stop();
        // Each region gets its own directory. Otherwise the counts of 5 and 11 set at the end of
        // one pass could be saved and leave the next region without its art.
        dataDir = dir.path / c.region;
        std::filesystem::create_directories(dataDir);
        Start(c.region);
        auto* ui = game::InGameUI::Instance();
        ASSERT_NE(ui, nullptr);
        auto* shop = IconOf(ui->btnShop.get());
        auto* track = IconOf(ui->btnDailyBonusTrack.get());
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(track, nullptr);
        const std::string shopOwn = "Dia", trackOwn = "icon_daily_bonus";
        // Gives the region's art where there is one, else the button's own icon: for btnShop that
        // is NPay in KR and Dia in US.
        auto expect = [&](const std::string& own) { return c.art ? c.art : own; };
        EXPECT_EQ(SpriteName(shop), expect(shopOwn)) << c.region;
        EXPECT_EQ(SpriteName(track), expect(trackOwn)) << c.region;

        // The point box shows the region's service, else its own picture.
        auto* box = dynamic_cast<game::UIAdPopcornPointBox*>(
            game::UIViews::Instance()->Find(game::UIAdPopcornPointBox::kName));
        ASSERT_NE(box, nullptr);
        box->OpenImmediate();
        driver->Wait(1);
        EXPECT_EQ(SpriteName(box->icon.get()), c.art ? c.art : "PointBox") << c.region;
        box->Close();
        driver->Wait(1);

        // The shop's button keeps the art for the first five free diamonds of the day, the
        // bonus track's up to its eleventh cell; then their own icons come back.
        UserAPI::UpdateLogData("shop_free_dia/count", 4);
        UserAPI::UpdateLogData("daily_bonus_track/received_idx", 10);
        // 4 and 10 are the last values that keep the art, and 5 and 11 below are the first that
        // drop it, so both sides of each limit are tested.
        game::NPayIconSwapper::RefreshOn(ui->btnShop.get());
        game::NPayIconSwapper::RefreshOn(ui->btnDailyBonusTrack.get());
        EXPECT_EQ(SpriteName(shop), expect(shopOwn)) << c.region;
        EXPECT_EQ(SpriteName(track), expect(trackOwn)) << c.region;
        UserAPI::UpdateLogData("shop_free_dia/count", 5);
        UserAPI::UpdateLogData("daily_bonus_track/received_idx", 11);
        game::NPayIconSwapper::RefreshOn(ui->btnShop.get());
        game::NPayIconSwapper::RefreshOn(ui->btnDailyBonusTrack.get());
        // The own icon is expected here for every region, so expect is not used.
        EXPECT_EQ(SpriteName(shop), shopOwn) << c.region;
        EXPECT_EQ(SpriteName(track), trackOwn) << c.region;
    }
    // The two classes each hold the key as a constant of their own, and the texts must agree. If
    // they drifted apart, the swapper would follow a count that the shop does not write.
    EXPECT_STREQ(game::NPayIconSwapper::kShopFreeDiaCountKey, game::ShopFreeDia::kCountKey);
}
