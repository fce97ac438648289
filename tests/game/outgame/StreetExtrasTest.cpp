// The street's build screens, its cat and its cart, over a small row of floors: a hire, a
// claim and an upgrade charge and pay once however often they are tapped, a short wallet
// charges nothing; the cat collects every ready work item of hired floors once, also when the
// street is left mid-flight; the cart comes only to a long street, pays only an ad that
// reported its reward, and never more often a day than its rule; the street's feature buttons
// show only while their features are there.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestDriver.h"
#include "engine/time/ClockModule.h"
#include "engine/ui/Text.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/tables/GameTables.h"
#include "game/outgame/BonixController.h"
#include "game/outgame/HolyCat.h"
#include "game/outgame/HolyCatBtn.h"
#include "game/outgame/IStreetRewardAd.h"
#include "game/outgame/MovingCart.h"
#include "game/outgame/OutGameBuildFrame.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/outgame/OutGameController.h"
#include "game/outgame/OutGameMain.h"
#include "game/outgame/OutGameScreens.h"
#include "game/outgame/SnapScrollRect.h"
#include "game/outgame/StreetCharacters.h"
#include "game/outgame/UIBuildCharacterDetail.h"
#include "game/outgame/UIBuildCompleteReward.h"
#include "game/outgame/UIBuildWorkItemDetail.h"
#include "game/root/GameEntry.h"
#include "game/ui/UIViews.h"
#include "game/unlocks/GameUnlockContents.h"
#include "tests/game/TestWallet.h"
#include "tests/game/outgame/StreetFixture.h"

namespace {

using game::OutGameBuild;
using game::OutGameBuilds;
using game::OutGameBuildWorkItem;
using game::OutGameController;
using game::UserAPI;

// Two decorations, a manager for 10 diamonds, work items of ten minutes, a reward of 7
// diamonds for finishing.
game::OutGameBuildProperty Floor(int32_t id) {
    game::OutGameBuildProperty row;
    row.id = id;
    row.characterId = 200 + id;
    row.managerCostDia = 10;
    // The tests' sums rest on these numbers: 600 is the cycle in seconds, 20 the gold one cycle
    // pays, 10 what a reward upgrade adds. Change the 20 and the cat test's 4 * 20 and 5 * 20 no
    // longer hold.
    row.GoldWork = {600, 60, 20, 10, 30, 15, 5};
    row.EnergyWork = {600, 60, 5, 2, 20, 10, 3};
    row.abilityCost = 40;
    row.abilityAddCost = 40;
    row.decoItems1 = {1, 2};
    row.decoItemCosts1 = {10, 20};
    row.decoItemExps1 = {3, 6};
    row.completeRewards = {{game::ItemType::Dia, "", 7}};
    return row;
}

// An ad service the test answers by hand.
struct FakeAds : game::IStreetRewardAd {
    // Registers this fake as the ad service. The subscription is a member, so it is held for as
    // long as the fake exists.
    engine::Subscription link = IStreetRewardAd::Set(this);
    // Kept after use, so a test decides when the ad pays or closes, and can report the same reward
    // a second time.
    Action reward;
    Action end;
    int shown = 0;
    void ShowRewardAd(const std::string&, Action onReward, Action onEnd) override {
        // Counts the requests, which shows whether a second tap asked for another ad. A new
        // request also replaces the callbacks of the one before.
        ++shown;
        reward = std::move(onReward);
        end = std::move(onEnd);
    }
    void Preload(const std::string&) override {}
};

class StreetExtrasTest : public ::testing::Test {
protected:
    // Members are built in the order written and destroyed in reverse. The directory must stay
    // above the engine, whose options read its path and whose files should lose their folder last.
    engine::testing::TempDir data;
    engine::Engine engine{engine::EngineOptions{
        .dataDir = data.path, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine);
    engine::testing::TestDriver driver{engine};
    // Time is the test's own, so a cycle or a day can be skipped with Advance. The start is
    // mid-afternoon: 25 hours later is the next calendar day, whatever minutes a test has waited
    // before.
    engine::ManualClock& clock = engine.Module<engine::ClockModule>().UseManualClock(
        engine::DateTime(2026, 3, 2, 15, 30, 0));
    game::GameTables tables = [] {
        game::GameTables t;
        // Six rows, while the tests open five floors at the most, so a finished floor has a next
        // one to open.
        for (int32_t id = 1; id <= 6; ++id) {
            t.buildData.properties.push_back(Floor(id));
        }
        t.doubleUpgradeData.properties = {{1, {1}}};
        return t;
    }();
    OutGameBuilds& builds = OutGameBuilds::Get();
    game::UIViews* views = nullptr;
    // Null until ShowStreet runs. ctr() and Frame() follow it unchecked, so a test calls
    // ShowStreet before either.
    game::OutGameMain* street = nullptr;
    game::UserController* wallet = nullptr;

    void SetUp() override {
        wallet = game_test::MakeWallet({{1, 100000}});
        builds.Load(tables);
        views = game::UIViews::Build();
        game::OutGameScreens::Build(*views);
    }
    void ShowStreet() { street = street_test::ShowStreet(driver); }
    OutGameController& ctr() const { return *street->Ctr(); }
    // Dereferences the controller's answer, so the floor must already be open. Where that is
    // itself in question, a test asks ctr().Frame(id) and checks for null first.
    game::OutGameBuildFrame& Frame(int32_t id) const { return *ctr().Frame(id); }
    static void BuyAll(OutGameBuild& build) { street_test::BuyAll(build); }
    // Floors 1 to `count` finished and hired, each reward taken but the last one's.
    void OpenFloors(int count) {
        // Each round needs the one before: taking floor 1's reward is what opens floor 2, which
        // the next round then finds. A count of 5 takes four rewards and leaves five hired floors
        // with ten work items. A failed ASSERT here leaves only this helper, not the test that
        // called it.
        for (int id = 1; id <= count; ++id) {
            auto& build = *builds.Find(id);
            BuyAll(build);
            // Adds exactly the price of one hire, so hiring doesn't depend on the rewards
            // collected on the way.
            UserAPI::GetAssetData().Dia += 10;
            ASSERT_TRUE(ctr().OnHireManager(Frame(id)));
            if (id < count) {
                ctr().OnCompleteReward(Frame(id));
                driver.Wait(0.7);
            }
        }
    }
    template <class T>
    T& Screen(const char* name) const {
        // Fails hard when no such screen was built, so the name must be one that SetUp's
        // OutGameScreens::Build has made.
        return *views->Get<T>(name);
    }
};

TEST_F(StreetExtrasTest, HiringOnItsScreenChargesOnceAndAShortWalletChargesNothing) {
    ShowStreet();
    BuyAll(*builds.Find(1));
    // Six short of the price of 10, which the later AddDia(6) fills exactly.
    UserAPI::GetAssetData().Dia = 4;
    ctr().OpenHireScreen(Frame(1));
    driver.Wait(1);
    auto& hire = Screen<game::UIBuildCharacterDetail>(game::UIBuildCharacterDetail::kName);
    ASSERT_TRUE(hire.isOpen());
    EXPECT_EQ(hire.txtCostDia->color(), engine::Color(1, 0, 0, 1)) << "short: red";

    hire.OnClick(0);
    driver.Wait(1);
    EXPECT_TRUE(hire.isOpen()) << "refused: the screen stays";
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 4);
    EXPECT_FALSE(builds.Find(1)->Character().IsPurchased);

    // Goes through the wallet instead of writing the field, because the open screen has to repaint
    // by itself. The upgrade test writes its stars directly and so has to call UpdateUI.
    wallet->AddDia(6);
    EXPECT_EQ(hire.txtCostDia->color(), engine::Color(1, 1, 1, 1)) << "follows the wallet";
    // Both taps land with no frame between them, before the screen has had time to close.
    hire.OnClick(0);
    hire.OnClick(0);
    driver.Wait(1);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 0) << "exactly the price, once";
    EXPECT_TRUE(builds.Find(1)->Character().IsPurchased);
    EXPECT_FALSE(hire.isOpen());
    EXPECT_TRUE(builds.Find(1)->GoldItem().WorkEnabled());
    // Shown again for a hired manager (a replay of the tap): nothing more is charged.
    UserAPI::GetAssetData().Dia = 50;
    hire.SetCharacter(1).OpenImmediate();
    driver.Wait(1);
    EXPECT_EQ(hire.txtCostDia->text(), "0");
    hire.OnClick(0);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 50);
}

TEST_F(StreetExtrasTest, AWalkingManagersSpeechReadsForwardsWhicheverWayItFaces) {
    ShowStreet();
    BuyAll(*builds.Find(1));
    UserAPI::GetAssetData().Dia = 500;
    ctr().OpenHireScreen(Frame(1));
    driver.Wait(1);
    Screen<game::UIBuildCharacterDetail>(game::UIBuildCharacterDetail::kName).OnClick(0);
    auto* manager = Frame(1).transform().Find("manager");
    ASSERT_NE(manager, nullptr);
    auto* bubble = manager->Find("speechBubble");
    ASSERT_NE(bubble, nullptr);
    std::set<bool> facings, spoken;
    // 2400 frames, 40 seconds at 60 a second: long enough for the manager to turn round and to
    // speak.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        driver.Frames(1);
        // The manager faces left by a negative x scale, which its children inherit. The bubble has
        // to turn itself back, so its scale is read below with those of its parents included.
        const bool left = manager->localScale().x < 0;
        facings.insert(left);
        if (bubble->gameObject().activeInHierarchy()) {
            spoken.insert(left);
            ASSERT_GT(bubble->lossyScale().x, 0) << "mirrored text at frame " << frame;
        }
    }
    // These two checks keep the loop honest: without a turn, or without a word spoken, it would
    // pass having tested nothing.
    EXPECT_EQ(facings.size(), 2u) << "the walk goes both ways";
    EXPECT_FALSE(spoken.empty());
}

TEST_F(StreetExtrasTest, TheCompleteRewardPaysOnceAndOpensOneNextFloorWithItsCutscene) {
    ShowStreet();
    std::vector<int32_t> added;
    // Declared after the vector it writes to, so at the end of the test the subscription goes
    // first and can't reach a dead vector.
    auto watch = game::GameEvents::OnAddedOutGameBuild().Subscribe(
        [&added](int32_t id) { added.push_back(id); });
    BuyAll(*builds.Find(1));
    // BuyAll buys on the floor's data and passes the frame by, so the frame has to be told to look
    // again before it sees the finish.
    Frame(1).Refresh();
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(game::OutGameBuildFrame::ConfettiKey(1)))
        << "the finish is celebrated once, marked at once";
    // Emptied so that the 7 read later can only be this floor's reward.
    UserAPI::GetAssetData().Dia = 0;
    ctr().OpenCompleteReward(Frame(1));
    driver.Wait(1);
    auto& reward = Screen<game::UIBuildCompleteReward>(game::UIBuildCompleteReward::kName);
    ASSERT_TRUE(reward.isOpen());
    ASSERT_TRUE(reward.btnReward);
    reward.OnClickReward();
    reward.OnClickReward();
    driver.Wait(1);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 7) << "paid once";
    EXPECT_EQ(builds.Builds().size(), 2u) << "one next floor, no copy";
    EXPECT_EQ(added, std::vector<int32_t>{2});
    ASSERT_NE(ctr().Frame(2), nullptr);
    // The next floor's first decoration brings the free diamond gift once its zoom is over.
    UserAPI::GetAssetData().Gold += 100;
    // The gift stays locked right after the purchase and opens during the wait, so both moments
    // are checked.
    ctr().OnPurchaseDecoItem(Frame(2), *builds.Find(2)->DecoItems().front());
    EXPECT_FALSE(game::GameUnlockContents::IsUnlocked(game::UnLockContent::FreeDia));
    driver.Wait(2);
    EXPECT_TRUE(game::GameUnlockContents::IsUnlocked(game::UnLockContent::FreeDia));
    // A replayed tap on the finished floor's button opens nothing and pays nothing.
    ctr().OpenCompleteReward(Frame(1));
    driver.Wait(1);
    EXPECT_FALSE(reward.isOpen());
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 7);
}

TEST_F(StreetExtrasTest, UpgradesCostStarsAndARunningItemOpensItsScreen) {
    ShowStreet();
    OpenFloors(1);
    auto& gold = builds.Find(1)->GoldItem();
    // A newly hired floor's item is ready at once. Collecting starts its cycle, and only then is
    // it the running item this test needs.
    ctr().CollectReady(Frame(1), OutGameBuildWorkItem::kWorkTypeGold);
    ctr().OpenWorkItem(Frame(1), OutGameBuildWorkItem::kWorkTypeGold);
    driver.Wait(1);
    auto& detail = Screen<game::UIBuildWorkItemDetail>(game::UIBuildWorkItemDetail::kName);
    ASSERT_TRUE(detail.isOpen()) << "a running item opens its upgrades";
    EXPECT_TRUE(detail.btnStates[0]->transform().parent()->gameObject().activeSelf());

    // Exactly the price: bought, nothing left; then short: nothing taken.
    UserAPI::GetAssetData().Star = gold.RewardCost();
    detail.UpdateUI();
    EXPECT_TRUE(detail.btnStates[2]->IsInteractable());
    int32_t before = gold.RewardValue();
    detail.OnClickUpgrade(2);
    EXPECT_EQ(UserAPI::GetAssetData().Star, 0);
    EXPECT_EQ(gold.RewardLevel(), 2);
    EXPECT_EQ(gold.RewardValue(), before + 10) << "the cycle pays more";
    detail.OnClickUpgrade(2);
    EXPECT_EQ(gold.RewardLevel(), 2) << "no stars, no level";
    EXPECT_EQ(UserAPI::GetAssetData().Star, 0);

    // At the cap the row reads MAX and still shows what the last level pays.
    UserAPI::GetAssetData().Star = 100000;
    // Three of the ten clicks lead from level 2 to the cap of 5; the other seven must change
    // nothing.
    for (int i = 0; i < 10; ++i) {
        detail.OnClickUpgrade(2);
    }
    EXPECT_EQ(gold.RewardLevel(), 5);
    EXPECT_EQ(detail.txtLevels[2]->text(), "MAX");
    EXPECT_EQ(detail.txtCosts[2]->text(), "");
    EXPECT_EQ(detail.txtStats2[1]->text(), std::to_string(gold.NextRewardValue()));

    // The same open screen is handed another item, so a row shown for gold has to be hidden again
    // here.
    detail.SetBuildItem(builds.Find(1)->EnergyItem());
    EXPECT_FALSE(detail.btnStates[0]->transform().parent()->gameObject().activeSelf())
        << "the energy item lends the board nothing";
}

TEST_F(StreetExtrasTest, TheCatCollectsEveryReadyItemOnceAlsoWhenTheStreetIsLeftMidFlight) {
    ShowStreet();
    OpenFloors(5);
    driver.Wait(1);
    ASSERT_EQ(ctr().BuildCount(), 5);
    EXPECT_TRUE(driver.IsActive("//HolyCatBtn/btnHolyCat")) << "more than four floors";
    // Floor 3's manager collected a moment ago; the others wait.
    ctr().CollectReady(Frame(3), OutGameBuildWorkItem::kWorkTypeGold);
    ctr().CollectReady(Frame(3), OutGameBuildWorkItem::kWorkTypeEnergy);
    ASSERT_EQ(ctr().GetPossibleRewardCount(), 8);
    // Read after floor 3 was collected, so the flight can add only the other four floors' gold, 4
    // * 20 = 80.
    int64_t gold = UserAPI::GetAssetData().Gold;

    ASSERT_TRUE(driver.Tap("//HolyCatBtn/btnHolyCat"));
    auto* cat = ctr().Cat();
    ASSERT_NE(cat, nullptr);
    EXPECT_TRUE(cat->isPlaying()) << "the free flight";
    EXPECT_TRUE(game::HolyCatBtn::FreeUseSpent());
    ASSERT_TRUE(driver.Tap("//HolyCatBtn/btnHolyCat")) << "a second tap while it flies";
    driver.Wait(12);
    EXPECT_FALSE(cat->isPlaying());
    EXPECT_EQ(ctr().GetPossibleRewardCount(), 0);
    EXPECT_EQ(UserAPI::GetAssetData().Gold, gold + 4 * 20) << "each gold item once";
    EXPECT_NEAR(ctr().ContentX(), 0, 0.5f) << "back at the first floor";
    EXPECT_TRUE(ctr().Scroll()->enabled());

    // Ready again; the street is left during the flight and shown again.
    clock.Advance(engine::TimeSpan::FromSeconds(700));
    driver.Frames(2);
    ASSERT_EQ(ctr().GetPossibleRewardCount(), 10);
    gold = UserAPI::GetAssetData().Gold;
    // The free flight was spent above, so a purchase is entered before the second one starts.
    UserAPI::GetPurchase().InAppData["qz_autocat_2"].purchaseTime = 1;
    cat->StartMoveHolyCat();
    // Early in the flight, for which the first one was given 12 seconds, so some floors are still
    // uncollected when the street is hidden.
    driver.Wait(1.2);
    street->gameObject().SetActive(false);
    driver.Frames(2);
    EXPECT_FALSE(cat->isPlaying());
    int64_t paid = UserAPI::GetAssetData().Gold - gold;
    street->gameObject().SetActive(true);
    driver.Wait(2);
    EXPECT_TRUE(ctr().Scroll()->enabled());
    EXPECT_LT(paid, 5 * 20) << "the flight ended early";
    // Collects by hand on all five floors, those the cat reached included. Had it paid 40, the
    // rest must bring 60: an item lost or paid twice would miss the 100.
    for (int id = 1; id <= 5; ++id) {
        ctr().CollectReady(Frame(id), OutGameBuildWorkItem::kWorkTypeGold);
    }
    EXPECT_EQ(UserAPI::GetAssetData().Gold - gold, 5 * 20) << "every item paid exactly once";
}

TEST_F(StreetExtrasTest, TheCartPaysOnlyARewardedAdAndNeverMoreThanTheDaysRule) {
    FakeAds ads;
    ShowStreet();
    OpenFloors(4);
    auto* cart = street->Cart();
    ASSERT_NE(cart, nullptr);
    driver.Wait(70);
    EXPECT_FALSE(cart->shown()) << "four floors: never";

    // Taking the reward left over by OpenFloors opens the fifth floor. It is neither decorated nor
    // hired, and still counts for the cart.
    ctr().OnCompleteReward(Frame(4));
    driver.Wait(2);
    ASSERT_EQ(ctr().BuildCount(), 5);
    ASSERT_TRUE(cart->shown()) << "five floors, the cooldown long over";
    // Runs until the cart appears, or gives up after 130 seconds, so it serves both for "comes
    // back" and for "stays away".
    auto showsAgain = [&] {
        return driver.RunUntil([cart] { return cart->shown(); },
                               engine::testing::TestDriver::FramesFor(130));
    };

    UserAPI::GetAssetData().Dia = 0;
    cart->OnPointerClick();
    cart->OnPointerClick();
    EXPECT_EQ(ads.shown, 1) << "one ad at a time";
    // Ends the ad with no reward reported. The cart must be ready for another, as the loop's first
    // tap asks for one.
    ads.end();
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 0) << "closed without its reward: nothing";
    EXPECT_TRUE(cart->shown());

    for (int paid = 1; paid <= 5; ++paid) {
        ASSERT_TRUE(cart->shown()) << paid;
        cart->OnPointerClick();
        ads.reward();
        // The wallet started at 0 and each ad pays 15, so it reads 15, 30 and so on up to 75.
        EXPECT_EQ(UserAPI::GetAssetData().Dia, 15 * paid);
        EXPECT_FALSE(cart->shown()) << "hidden for its cooldown";
        driver.Wait(30);
        EXPECT_FALSE(cart->shown()) << "still cooling down";
        if (paid < 5) {
            ASSERT_TRUE(showsAgain()) << paid;
        }
    }
    EXPECT_FALSE(showsAgain()) << "five a day";
    // Calls the fifth ad's stored callback once more.
    ads.reward();
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 75) << "a reward reported again pays nothing";
    EXPECT_EQ(game::MovingCart::CurrentAdViewCount(), 5);

    // The next day the count starts again.
    clock.Advance(engine::TimeSpan::FromHours(25));
    street->gameObject().SetActive(false);
    driver.Frames(1);
    street->gameObject().SetActive(true);
    EXPECT_EQ(game::MovingCart::CurrentAdViewCount(), 0);
}

} // namespace

TEST_F(StreetExtrasTest, TheStreetsManagersKeepTimesOfTheirOwn) {
    ShowStreet();
    // Three floors' managers on one pavement, seen once a second for half a minute.
    std::vector<engine::GameObject*> managers;
    // All three stand under floor 1's frame, so their x positions are measured from the same
    // origin and can be compared.
    for (int32_t id : {1, 2, 3}) {
        auto* manager = game::StreetCharacters::AddManager(Frame(1).transform(), id, 100 + id);
        manager->SetActive(true);
        managers.push_back(manager);
    }
    std::vector<std::string> traces(managers.size());
    for (int second = 0; second < 30; ++second) {
        driver.Wait(1);
        for (size_t i = 0; i < managers.size(); ++i) {
            auto report = managers[i]->GetComponent<game::BonixController>()->Report(1);
            // Adds the state and the x cut to a whole number, one entry a second. Differences
            // below one unit mostly vanish, so managers that walk in step give equal traces.
            traces[i] += report["state"].get<std::string>() + "@" +
                         std::to_string(static_cast<int>(report["x"].get<double>())) + " ";
        }
    }
    // Compares each pair once. One differing second in thirty is enough to tell two managers
    // apart.
    for (size_t i = 0; i < traces.size(); ++i) {
        for (size_t j = i + 1; j < traces.size(); ++j) {
            EXPECT_NE(traces[i], traces[j])
                << "managers " << i + 1 << " and " << j + 1 << " move as one: " << traces[i];
        }
    }
}

TEST_F(StreetExtrasTest, TheHireScreenShowsItsFloorsShopFrontNotAPlaceholder) {
    ShowStreet();
    BuyAll(*builds.Find(1));
    ctr().OpenHireScreen(Frame(1));
    driver.Wait(1);
    auto& hire = Screen<game::UIBuildCharacterDetail>(game::UIBuildCharacterDetail::kName);
    ASSERT_TRUE(hire.isOpen());
    auto sprite = hire.storeImg->sprite();
    ASSERT_NE(sprite, nullptr);
    // The floor's front (a picture of its own size), not the initials of a missing picture of
    // the manager's id.
    EXPECT_EQ(sprite->name, "BLD1");
    ASSERT_NE(sprite->texture, nullptr);
    EXPECT_EQ(sprite->texture->width(), 256);
}
