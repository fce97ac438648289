// Feature unlocks on the screen registry: a registered feature opens by its rule, in its own
// view, with one spotlight at a time; a flag once set stays set; a broken rule keeps the rest.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/RectTransform.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/GameEvents.h"
#include "game/data/InGameData.h"
#include "game/data/UserAPI.h"
#include "game/ui/UIFocus.h"
#include "game/unlocks/GameUnlockContents.h"
#include "tests/game/ui/ScreensFixture.h"

namespace game::uitest {
namespace {

using Feature = GameUnlockContents::Feature;

// Registers features with a rule, a button and a tutorial key, triggers checks through game events
// and reads back the stored flags, the buttons and the spotlight overlay. A check opens the
// features whose rule holds in the current view, shows their buttons and puts the overlay over a
// new one. While the overlay is up the others wait, and its close starts the next check. The flags
// live in the shared user record, loaded before the test body runs, while features stay in through
// the subscriptions in `registered`. Features are registered before Start, because Init runs the
// first check at once.
struct UnlocksTest : ScreensFixture {
    GameMode mode = GameMode::InGame;
    engine::SubscriptionSet registered;

    UnlocksTest() { UserAPI::LoadAllData(); }

    GameUnlockContents& unlocks() { return GameUnlockContents::Instance(); }
    UIFocus& focus() { return *views->focus; }

    // Starts hidden, so a button found active later was shown by the unlock and not by its
    // construction.
    engine::GameObject* MakeButton(const std::string& name, engine::Vec2 at) {
        auto* button = UIFactory::Button(name, &views->transform(), {100, 100}, at, "",
                                         engine::Color::White());
        button->gameObject().SetActive(false);
        return &button->gameObject();
    }
    // A feature with a spotlight on its button, opening while `due` holds.
    Feature Make(UnLockContent flag, engine::GameObject* button, const bool* due,
                 std::string tutorial, int* taps) {
        // The view is left at its default, which the board's check accepts. A feature of the
        // street has to set `mode` itself.
        Feature f;
        f.flag = flag;
        // The rule reads the test's bool anew at each check, so a test can meet or break it after
        // registration.
        f.due = [due] { return *due; };
        f.button = [button] { return button; };
        f.tutorial = std::move(tutorial);
        f.message = "btn_confirm";
        f.onTap = [taps] { ++*taps; };
        return f;
    }
    void Start() {
        // The view is asked for through a callback, so a later change of `mode` reaches the
        // unlocks without a second Init.
        unlocks().Init([this] { return mode; });
    }
};

TEST_F(UnlocksTest, FeaturesOpenByTheirRulesOneSpotlightAtATime) {
    bool invenDue = false;
    bool bookDue = true;
    int invenTaps = 0;
    int bookTaps = 0;
    // The buttons stand on opposite sides, at -200 and 200, so the centre of the hole tells which
    // one the spotlight is on.
    auto* inven = MakeButton("btnInven", {-200, 0});
    auto* book = MakeButton("btnCollection", {200, 0});
    registered +=
        unlocks().Register(Make(UnLockContent::Inven, inven, &invenDue, "inven", &invenTaps));
    registered += unlocks().Register(
        Make(UnLockContent::Collection, book, &bookDue, "collection", &bookTaps));
    Start();

    EXPECT_FALSE(GameUnlockContents::unlockInven());
    EXPECT_FALSE(inven->activeSelf()) << "a button stays hidden until its feature opens";
    EXPECT_TRUE(GameUnlockContents::unlockCollection());
    EXPECT_TRUE(book->activeSelf());
    ASSERT_TRUE(focus().isOpen());
    EXPECT_FLOAT_EQ(focus().HoleCentre().x, 200) << "the spotlight is on the new button";

    // While the overlay is up, a newly met rule waits: no flag, no second spotlight.
    invenDue = true;
    // A level-up is one of the events that start a check. The rule of inven holds by now, so only
    // the open overlay can keep its flag from being set.
    GameEvents::OnUserLevelUp().Raise(1);
    EXPECT_FALSE(GameUnlockContents::unlockInven());

    driver.Frames(2);
    ASSERT_TRUE(driver.Tap("UIViews/focus/hitFocus"));
    EXPECT_EQ(bookTaps, 1);
    EXPECT_TRUE(GameUnlockContents::IsFinishTutorial("collection"));
    // The overlay's close gives the waiting feature its turn.
    driver.Frames(2);
    // No event was raised after the tap, so the flag can only come from the check that the
    // overlay's close starts.
    EXPECT_TRUE(GameUnlockContents::unlockInven());
    EXPECT_TRUE(inven->activeSelf());
    ASSERT_TRUE(focus().isOpen());
    EXPECT_FLOAT_EQ(focus().HoleCentre().x, -200);
    ASSERT_TRUE(driver.Tap("UIViews/focus/hitFocus"));
    EXPECT_EQ(invenTaps, 1);
    // The overlay is shared by all features, so it must drop the action of the spotlight before;
    // otherwise this second tap would count for the book too.
    EXPECT_EQ(bookTaps, 1) << "each spotlight runs its own action once";

    // Announced once: later checks show nothing, and a rule that no longer holds closes no
    // flag.
    invenDue = false;
    bookDue = false;
    driver.Frames(2);
    // A change of gold starts a check as well. Both rules fail now, which shows that checks open
    // flags and do not take them back.
    GameEvents::OnChangedGold().Raise(5);
    EXPECT_FALSE(focus().isOpen());
    EXPECT_TRUE(GameUnlockContents::unlockInven());
    EXPECT_TRUE(GameUnlockContents::unlockCollection());
}

TEST_F(UnlocksTest, EachViewOpensItsOwnFeatures) {
    bool due = true;
    int taps = 0;
    auto* shop = MakeButton("btnShop", {0, 0});
    auto feature = Make(UnLockContent::Pass, shop, &due, "", &taps);
    // Moves the feature to the street. Its rule already holds, so the view is all that keeps the
    // check at Start from opening it.
    feature.mode = GameMode::OutGame;
    registered += unlocks().Register(std::move(feature));
    Start();
    EXPECT_FALSE(GameUnlockContents::unlockPass()) << "the board's check leaves it alone";

    // Changed before the event is raised, so the callback and the event name the same view during
    // the check.
    mode = GameMode::OutGame;
    GameEvents::OnSwitchInOut().Raise(GameMode::OutGame);
    EXPECT_TRUE(GameUnlockContents::unlockPass());
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_FALSE(focus().isOpen()) << "a feature without a tutorial key opens quietly";
}

TEST_F(UnlocksTest, AnOpenedFeatureShowsItsButtonWithoutAnnouncingItAgain) {
    // The flag and the finished spotlight as an earlier run leaves them. The rule is false here,
    // so the button can appear only because of the stored flag.
    UserAPI::GetContentsData().UnLockContents[UnLockContent::Inven] = true;
    GameUnlockContents::FinishTutorial("inven");
    bool due = false;
    int taps = 0;
    auto* inven = MakeButton("btnInven", {0, 0});
    registered += unlocks().Register(Make(UnLockContent::Inven, inven, &due, "inven", &taps));
    Start();
    EXPECT_TRUE(inven->activeSelf());
    EXPECT_FALSE(focus().isOpen());
    EXPECT_TRUE(GameUnlockContents::unlockInven());
}

TEST_F(UnlocksTest, ABrokenRuleOrADroppedFeatureLeavesTheOthersWorking) {
    bool due = true;
    int taps = 0;
    Feature broken;
    broken.flag = UnLockContent::Shop;
    // Registered first and throwing, so the check meets it before inven. The exception must end
    // this one rule and not the whole pass over the features.
    broken.due = []() -> bool { throw std::runtime_error("no shop data"); };
    registered += unlocks().Register(std::move(broken));
    auto* dropped = MakeButton("btnDropped", {0, 0});
    auto gone =
        unlocks().Register(Make(UnLockContent::Collection, dropped, &due, "collection", &taps));
    // Giving up the subscription takes the feature out. Its rule holds, so it would open at Start
    // if it were still registered.
    gone.Reset();
    auto* inven = MakeButton("btnInven", {0, 0});
    registered += unlocks().Register(Make(UnLockContent::Inven, inven, &due, "inven", &taps));
    Start();
    EXPECT_FALSE(GameUnlockContents::unlockShop());
    EXPECT_FALSE(GameUnlockContents::unlockCollection()) << "a dropped feature is not checked";
    EXPECT_FALSE(dropped->activeSelf());
    EXPECT_TRUE(GameUnlockContents::unlockInven());
    EXPECT_TRUE(focus().isOpen());
}

TEST_F(UnlocksTest, TheFreeDiamondGiftOpensOnlyByTheStreetsPurchase) {
    bool due = false;
    int taps = 0;
    auto* gift = MakeButton("btnFreeDia", {0, 0});
    registered += unlocks().Register(Make(UnLockContent::FreeDia, gift, &due, "", &taps));
    Start();
    EXPECT_FALSE(GameUnlockContents::unlockFreeDiaGift());
    EXPECT_FALSE(gift->activeSelf());
    // Sets the flag and shows the button within the call: the rule stays false, and no event or
    // frame comes between the call and the expectations.
    unlocks().UnlockFreeDiaGift();
    EXPECT_TRUE(GameUnlockContents::unlockFreeDiaGift());
    EXPECT_TRUE(gift->activeSelf());
}

// The record as a restart reads it back from the persistent store.
UserData Stored() {
    // Goes through the saved text instead of the record in memory, so it finds only what was
    // really written. Text that cannot be read gives an empty record, and the expectations then
    // fail on missing entries.
    auto loaded = InGameData::FromText(
        engine::PlayerPrefs::GetString(std::string(InGameData::kStoreKey), ""));
    return loaded ? std::move(loaded).value() : UserData{};
}

TEST_F(UnlocksTest, AnUnlockAndItsSpotlightSurviveARestartRightAfterThem) {
    // Nothing else saves here: the unlock itself must reach the disk.
    bool due = true;
    int taps = 0;
    auto* inven = MakeButton("btnInven", {0, 0});
    registered += unlocks().Register(Make(UnLockContent::Inven, inven, &due, "inven", &taps));
    Start();
    ASSERT_TRUE(GameUnlockContents::unlockInven());
    // The save has to happen within these two frames. The test asks for none itself, so a flag
    // kept only in memory would be missing below.
    driver.Frames(2);
    auto stored = Stored();
    EXPECT_TRUE(stored.Contents.UnLockContents[UnLockContent::Inven]) << "the flag is on disk";

    ASSERT_TRUE(driver.Tap("UIViews/focus/hitFocus"));
    driver.Frames(2);
    // Read again, because the first copy was taken before the tap and does not follow the store.
    stored = Stored();
    // The spotlight's mark is the tutorial key behind the prefix "finish_tutorial/", stored as a
    // count of 1.
    EXPECT_EQ(stored.Log.log["finish_tutorial/inven"], 1) << "and so is the spotlight's mark";
}

TEST_F(UnlocksTest, PresetsOpenAtTheirLevelInTheirView) {
    struct Case {
        UnLockContent flag;
        GameMode mode;
        int32_t level;
    };
    for (auto [flag, mode, level] : {Case{UnLockContent::Inven, GameMode::InGame, 1},
                                     Case{UnLockContent::DailyBonus, GameMode::InGame, 2},
                                     Case{UnLockContent::Collection, GameMode::OutGame, 3},
                                     Case{UnLockContent::Pass, GameMode::OutGame, 4}}) {
        SCOPED_TRACE(engine::EnumToString(flag));
        auto preset = GameUnlockContents::Preset(flag);
        EXPECT_EQ(preset.mode, mode);
        // Stops the test here if there is no rule, since calling an empty std::function throws.
        ASSERT_TRUE(preset.due);
        // Tests both sides of the threshold. For Pass, level 3 must fail and level 4 must pass,
        // which fixes the limit at exactly 4 and shows that the preset reads the level when
        // called.
        UserAPI::GetLevelData().Level = level - 1;
        EXPECT_FALSE(preset.due());
        UserAPI::GetLevelData().Level = level;
        EXPECT_TRUE(preset.due());
        EXPECT_FALSE(preset.tutorial.empty());
    }
    // The preset comes back without a rule, so a caller has to supply `due` before it can be
    // asked.
    EXPECT_FALSE(GameUnlockContents::Preset(UnLockContent::Shop).due) << "no rule of its own";
}

// A plain test without the fixture: the lookup depends on the item type alone and needs neither
// screens nor a loaded record.
TEST(UnLockMagicItemsTest, MagicToolsNameTheirFirstSightKeys) {
    struct Case {
        MergeItemType type;
        const char* name;
    };
    for (auto [type, name] : {Case{MergeItemType::MagicTool_Wand, "wand"},
                              Case{MergeItemType::MagicTool_Scissor, "scissor"},
                              Case{MergeItemType::MagicTool_Battery, "battery"},
                              Case{MergeItemType::MagicTool_Joker, "joker"},
                              Case{MergeItemType::MagicTool_Opener, "opener"},
                              Case{MergeItemType::MagicTool_Dart, "dart"},
                              Case{MergeItemType::MagicPot, ""}, Case{MergeItemType::Object, ""}}) {
        EXPECT_EQ(GameUnlockContents::UnLockMagicItems(type), name);
    }
}

} // namespace
} // namespace game::uitest
