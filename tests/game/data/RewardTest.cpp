// The reward routine: every kind of reward reaches the wallet, the energy modes or the event
// box, and its icons fly to the counter that shows it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/time/ClockModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/data/GameEffect.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameLog.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameRun.h"
#include "game/data/GameString.h"
#include "game/data/UITextValueUpdater.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/WalletLinks.h"
#include "game/data/tables/LevelUpExpData.h"
#include "game/root/GameEntry.h"
#include "tests/game/RecordingEventBox.h"
#include "tests/game/TestWallet.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using game::GameItemProvider;
using game::ItemType;
using game::UserAPI;

// A counter bar of the test's own: one icon per kind at a known place.
struct Targets : game::IRewardTargets {
    // The members below depend on their order: Icon needs the canvas, and the monitor needs the
    // text on the gold icon.
    engine::GameObject* canvas = engine::GameObject::CreateUI("Targets");
    engine::GameObject* gold = Icon("gold", {600, 1200});
    engine::GameObject* box = Icon("box", {60, 1100});
    engine::Text* goldText = gold->AddComponent<engine::Text>();
    game::UITextValueUpdater goldMonitor{[] { return UserAPI::GetAssetData().Gold; }, goldText, ""};

    engine::GameObject* Icon(const char* name, engine::Vec2 at) {
        // The first call adds the Canvas component and later ones find it there.
        if (!canvas->GetComponent<engine::Canvas>()) {
            canvas->AddComponent<engine::Canvas>();
        }
        auto* go = engine::GameObject::CreateUI(name, &canvas->transform());
        auto& rt = *go->transform().rectTransform();
        // Both anchors in one corner keep the size fixed and make the position count from that
        // corner of the canvas.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetSizeDelta({40, 40});
        rt.SetAnchoredPosition(at);
        return go;
    }
    engine::Transform* TargetIcon(ItemType type) override {
        if (type == ItemType::BoardItem) {
            return &box->transform();
        }
        // Energy shares the gold icon. Other kinds get null, which means that the bar has no
        // counter for them.
        return type == ItemType::Gold || type == ItemType::Energy ? &gold->transform() : nullptr;
    }
    game::UITextValueUpdater* Monitor(ItemType type) override {
        return type == ItemType::Gold ? &goldMonitor : nullptr;
    }
};

struct Feedback : game::IRewardFeedback {
    std::vector<std::string> clips;
    int vibrations = 0;
    void PlayEffect(std::string_view clip, float volume) override {
        // Keeps the volume as three characters: 0.5 becomes "0.500000" and then "0.5".
        clips.push_back(std::string(clip) + "@" + std::to_string(volume).substr(0, 3));
    }
    void VibrateWeak() override { ++vibrations; }
};

using EventBox = game_test::RecordingEventBox;

class RewardTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine);
    engine::ManualClock& clock =
        engine.Module<engine::ClockModule>().UseManualClock(DateTime(2026, 3, 2, 15, 30, 0));
    // The box stands before its link, so on destruction the link is dropped while the box still
    // exists.
    EventBox box;
    engine::Subscription boxLink = game::WalletLinks::Get().SetEventBox(&box);
    // A small experience table of the test's own: level and the experience it asks for.
    game::UserController* wallet = game_test::MakeWallet({{1, 10}, {2, 20}, {3, 30}});

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // A fixed step of a sixtieth of a second, so frame counts in the tests stand for known
            // times: 30 frames are half a second.
            engine.Step(1.0 / 60);
        }
    }
};

TEST_F(RewardTest, CurrenciesAndExperienceReachTheWalletAndTheSaveRecord) {
    UserAPI::GetAssetData().Energy = 10;
    EXPECT_TRUE(GameItemProvider::Provide(ItemType::Gold, 25));
    EXPECT_TRUE(GameItemProvider::Provide(ItemType::Energy, 150));
    EXPECT_TRUE(GameItemProvider::Provide(ItemType::Dia, 6));
    EXPECT_TRUE(GameItemProvider::Provide(ItemType::Star, 4));
    EXPECT_TRUE(GameItemProvider::Provide(ItemType::Exp, 12));
    // Goes through the saved text instead of the live fields, so it also proves that the amounts
    // are written out under these names.
    auto record = nlohmann::json::parse(game::InGameData::ToText(UserAPI::GetAllData()));
    EXPECT_EQ(record["Asset"]["Gold"], 25);
    EXPECT_EQ(record["Asset"]["Energy"], 160) << "a reward may pass the recharge cap";
    EXPECT_EQ(record["Asset"]["Dia"], 6);
    EXPECT_EQ(record["Asset"]["Star"], 4);
    EXPECT_EQ(record["Level"]["Level"], 1);
    // 12 experience pays the 10 of the first table row and leaves 2.
    EXPECT_EQ(record["Level"]["Exp"], 2);

    // Taking 7 from 6 is refused as a whole: the balance is not run down to 0.
    EXPECT_FALSE(GameItemProvider::Provide(ItemType::Dia, -7)) << "a spend it cannot cover";
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 6);

    // Packages and ad removal are unpacked elsewhere: they only sound.
    Feedback feedback;
    // Linked only now, so the sounds of the grants above are not in the list. It is declared after
    // the feedback object and therefore let go before it.
    auto link = game::WalletLinks::Get().SetFeedback(&feedback);
    auto before = game::InGameData::ToText(UserAPI::GetAllData());
    for (auto kind : {ItemType::Package, ItemType::AdRemove}) {
        // The sound is played although the answer is false, so false here does not mean that
        // nothing happened.
        EXPECT_FALSE(GameItemProvider::Provide(kind, 1));
        EXPECT_FALSE(GameItemProvider::Grants(kind)) << "the operator tool refuses such gifts";
    }
    for (auto kind :
         {ItemType::Gold, ItemType::Energy, ItemType::Dia, ItemType::Star, ItemType::Exp,
          ItemType::BoardItem, ItemType::BoostEnergy, ItemType::UnlimitedEnergy}) {
        EXPECT_TRUE(GameItemProvider::Grants(kind));
    }
    EXPECT_EQ(game::InGameData::ToText(UserAPI::GetAllData()), before);
    EXPECT_EQ(feedback.clips, (std::vector<std::string>(2, "purchaseBuildDeco@0.5")));
}

TEST_F(RewardTest, IconsAreFewForSmallRewardsAndCappedForLargeOnes) {
    // A quantity of 5 shows five icons. From 6 on the expected numbers fit three tenths of the
    // quantity, rounded down and held between 4 and 10: 16 gives 4.8 and so 4, 17 gives 5.1 and so
    // 5, 33 gives 9.9 and so 9, 34 gives 10.2 and so 10.
    const std::pair<int64_t, int> cases[] = {{0, 0},  {5, 5},   {6, 4},    {16, 4},        {17, 5},
                                             {33, 9}, {34, 10}, {100, 10}, {1'000'000, 10}};
    for (const auto& [qty, icons] : cases) {
        EXPECT_EQ(GameItemProvider::IconCount(qty), icons) << qty;
    }
}

TEST_F(RewardTest, GoldIconsFlyToTheCounterWhichCountsUpWhenTheyLand) {
    Targets targets;
    Feedback feedback;
    auto link = game::WalletLinks::Get().SetTargets(&targets);
    auto felt = game::WalletLinks::Get().SetFeedback(&feedback);
    // Starts the monitor watching the gold amount; the step after it lets the text show the
    // opening 0 before anything is granted.
    targets.goldMonitor.StartInterval(*targets.goldText);
    Step();
    GameItemProvider::Params from;
    from.ThrowStartPos = {0, 0, 0.5f}; // the board's middle, without a camera the screen's
    ASSERT_TRUE(GameItemProvider::Provide(ItemType::Gold, 100, from));
    EXPECT_EQ(UserAPI::GetAssetData().Gold, 100) << "granted at once";
    EXPECT_TRUE(targets.goldMonitor.IsStop()) << "the number waits for the coins";

    int most = 0;
    // At least five frames run whatever the count says, because icons need not be up in the first
    // ones. After that the loop ends when none is flying, and 240 frames, four seconds, bound it
    // if one never lands.
    for (int frame = 0; frame < 240 && (frame < 5 || game::GameEffect::FlyingCount() > 0);
         ++frame) {
        Step();
        // Icons may start and land at different times, so the highest number seen is kept.
        most = std::max(most, game::GameEffect::FlyingCount());
        if (frame < 30) {
            EXPECT_EQ(targets.goldText->text(), "0") << "counting starts as the coins land";
        }
    }
    // Fewer than the ten that IconCount names for 100, so the two numbers must not be taken for
    // one another.
    EXPECT_EQ(most, 7) << "a hundred coins throw seven";
    EXPECT_EQ(feedback.vibrations, 7) << "each landing is felt";
    EXPECT_EQ(game::GameEffect::FlyingCount(), 0);
    // Half a second for the counter to run from 0 up to its final value.
    Step(30);
    EXPECT_FALSE(targets.goldMonitor.IsStop());
    EXPECT_EQ(targets.goldText->text(), "100");
}

TEST_F(RewardTest, BoostAndUnlimitedEnergyAddToARunningPeriodOrStartFromNow) {
    auto now = DateTime(2026, 3, 2, 15, 30, 0);
    struct Case {
        const char* what;
        ItemType kind;
        // Days for the boost, minutes for unlimited energy.
        int64_t qty;
        DateTime endBefore;
        DateTime endAfter;
    };
    // The new end is the later of now and the old end, plus the granted span. Noon on the 3rd is
    // still ahead, so a day leads to noon on the 4th; 23 February is past, so the day counts from
    // now. Unlimited energy until 15:40 becomes 16:10 with thirty minutes more.
    const Case cases[] = {
        {"a day of boost from nothing", ItemType::BoostEnergy, 1, DateTime(),
         now + TimeSpan(1, 0, 0, 0)},
        {"a day onto a boost until tomorrow noon", ItemType::BoostEnergy, 1,
         DateTime(2026, 3, 3, 12, 0, 0), DateTime(2026, 3, 4, 12, 0, 0)},
        {"a boost that ended last week starts again", ItemType::BoostEnergy, 1,
         DateTime(2026, 2, 23, 12, 0, 0), now + TimeSpan(1, 0, 0, 0)},
        {"thirty minutes onto a running unlimited period", ItemType::UnlimitedEnergy, 30,
         now + TimeSpan(0, 10, 0), now + TimeSpan(0, 40, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& mode = UserAPI::GetModeData();
        // A reference into the run's own data, where both ends are kept as ticks. Writing through
        // it sets up the row, and reading it after Provide shows the new end.
        auto& end =
            c.kind == ItemType::BoostEnergy ? mode.BoostEnergyEndTime : mode.UnLimitedEnergyEndTime;
        end = c.endBefore.Ticks();
        EXPECT_TRUE(GameItemProvider::Provide(c.kind, c.qty));
        EXPECT_EQ(DateTime(end), c.endAfter);
    }
    // The clock has not moved during the loop, so the last ends written still hold: 16:10 today
    // and 15:30 tomorrow. Two days later both are past.
    EXPECT_TRUE(wallet->IsUnlimitedEnergy());
    EXPECT_TRUE(wallet->IsBoostEnergy());
    clock.Advance(TimeSpan(2, 0, 0, 0));
    EXPECT_FALSE(wallet->IsUnlimitedEnergy());
    EXPECT_FALSE(wallet->IsBoostEnergy());
}

TEST_F(RewardTest, BoardItemsGoToTheEventBoxOneByOne) {
    std::vector<int32_t> fadeCounts;
    // The handler checks the item and keeps the count, because a grant of three raises this event
    // once with a count of 3 while the box receives three separate items.
    auto fade = game::GameEvents::OnFadeIn().Subscribe(
        [&](engine::Vec3, int32_t group, int32_t value, int32_t count, float, float) {
            EXPECT_EQ(group, 101);
            EXPECT_EQ(value, 2);
            fadeCounts.push_back(count);
        });
    GameItemProvider::Params item;
    // The identity text is the group and the value joined by an underscore: group 101, value 2.
    item.ItemValue = "101_2";
    ASSERT_TRUE(GameItemProvider::Provide(ItemType::BoardItem, 3, item));
    EXPECT_EQ(box.added, (std::vector<std::pair<int32_t, int32_t>>(3, {101, 2})));
    EXPECT_EQ(fadeCounts, (std::vector<int32_t>{3}));

    // Thrown to the event box's cell where there is one, instead of the fade-in.
    Targets targets;
    auto link = game::WalletLinks::Get().SetTargets(&targets);
    item.ThrowingBoardItem = true;
    ASSERT_TRUE(GameItemProvider::Provide(ItemType::BoardItem, 1, item));
    Step();
    EXPECT_EQ(game::GameEffect::FlyingCount(), 1);
    // Still the one entry from the first grant: throwing took the place of the fade-in.
    EXPECT_EQ(fadeCounts.size(), 1u);

    engine::LogCapture log;
    // An identity needs two numbers around the underscore. A text that fails this is refused
    // before the box is touched, so the box keeps its 3 + 1 items.
    for (const char* bad : {"", "101", "101_x", "_2", "a_b"}) {
        item.ItemValue = bad;
        EXPECT_FALSE(GameItemProvider::Provide(ItemType::BoardItem, 1, item)) << bad;
    }
    EXPECT_EQ(box.added.size(), 4u);
    EXPECT_TRUE(log.Contains("is no item identity"));
}

TEST_F(RewardTest, AListIsPaidInOrderAndEachRefusedRewardIsToldWithItsPlace) {
    // A table row's columns: the missing quantity is 0 and the missing value empty.
    auto rows = GameItemProvider::Columns(
        {ItemType::Gold, ItemType::BoardItem, ItemType::Dia, ItemType::BoardItem, ItemType::Star},
        {40, 2, -5, 1}, {"", "101_2", "", "101_x"});
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[4].qty, 0);
    EXPECT_EQ(rows[4].value, "");

    // Collects positions in the list, counted from 0, as the callback reports them.
    std::vector<size_t> refused;
    auto granted = GameItemProvider::ProvideList(
        rows, {}, [&](size_t i, const GameItemProvider::Reward&) { refused.push_back(i); });
    // A spend the wallet cannot cover and an unreadable item are refused, the rest paid; a
    // refusal stops nothing after it.
    EXPECT_EQ(refused, (std::vector<size_t>{2, 3}));
    // Gold, the two board items as one reward, and the star row with quantity 0, which counts as
    // granted although it adds nothing.
    EXPECT_EQ(granted, 3u);
    EXPECT_EQ(UserAPI::GetAssetData().Gold, 40);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 0);
    EXPECT_EQ(box.added, (std::vector<std::pair<int32_t, int32_t>>(2, {101, 2})));

    // A table's own list, projected; the caller's params (here: thrown to the event box's
    // cell) reach every board item.
    Targets targets;
    auto link = game::WalletLinks::Get().SetTargets(&targets);
    // A row type unknown to the provider, to show that the projection is all it needs to pay a
    // table's list.
    struct Row {
        ItemType kind;
        int32_t count;
        std::string id;
    };
    std::vector<Row> list{{ItemType::BoardItem, 1, "101_3"}, {ItemType::Gold, 5, ""}};
    GameItemProvider::Params thrown;
    thrown.ThrowingBoardItem = true;
    // Returns the number of rewards granted, as ProvideList does.
    EXPECT_EQ(GameItemProvider::ProvideRows(
                  list,
                  [](const Row& row) {
                      return GameItemProvider::Reward{row.kind, row.count, row.id};
                  },
                  thrown),
              2u);
    EXPECT_EQ(box.added.back(), (std::pair<int32_t, int32_t>{101, 3}));
    // 40 from the list above plus 5.
    EXPECT_EQ(UserAPI::GetAssetData().Gold, 45);
    Step();
    // At least one, because the gold of the same list may throw icons as well.
    EXPECT_GE(game::GameEffect::FlyingCount(), 1);
}

TEST_F(RewardTest, PicturesNamesAndLogFlagsAreFoundByTheirKeys) {
    const std::pair<ItemType, const char*> icons[] = {
        {ItemType::Gold, "Img/GameItem/Gold"},
        {ItemType::Energy, "Img/GameItem/Energy"},
        {ItemType::Dia, "Img/GameItem/Dia"},
        {ItemType::Star, "Img/GameItem/Star"},
        {ItemType::Exp, "Img/GameItem/Exp"},
        {ItemType::BoostEnergy, "Img/GameItem/BoostEnergy"},
        {ItemType::UnlimitedEnergy, "Img/GameItem/UnlimitedEnergy"},
    };
    for (const auto& [kind, path] : icons) {
        // The second argument is left blank because these kinds have a fixed picture that does not
        // depend on an item value.
        EXPECT_EQ(game::GameResLoader::ItemPath(kind, ""), path);
        // Drawn, not the loader's stand-in for a missing file.
        EXPECT_TRUE(std::filesystem::exists(engine::Engine::SourceAssetsDir() /
                                            (std::string(path) + ".png")))
            << path;
    }
    // No path at all, so a caller must be ready for a kind without a picture.
    EXPECT_EQ(game::GameResLoader::ItemPath(ItemType::Package, ""), std::nullopt);

    // A timed item without a closed look of its own shows its plain picture.
    game::BoardItemProperty timed;
    timed.resource = "zz_unpainted";
    timed.unlockDuration = 60;
    // Expects the very object that a second Load of the same path returns.
    EXPECT_EQ(game::GameResLoader::BoardItem(&timed, false),
              engine::Resources::Load("Img/Item/zz_unpainted"));
    // A missing property and a property without a resource name both give null, so callers have to
    // check before drawing.
    EXPECT_EQ(game::GameResLoader::BoardItem(nullptr, true), nullptr);
    timed.resource.clear();
    EXPECT_EQ(game::GameResLoader::BoardItem(&timed, true), nullptr);

    EXPECT_EQ(game::GameString::BoardItemName(1, 1), "Coffee Beans");
    // An unknown item shows its lookup key behind an @, built from group and value, which makes a
    // missing text easy to trace.
    EXPECT_EQ(game::GameString::BoardItemName(9999, 1), "@item_name_9999_1");
    EXPECT_EQ(game::GameString::BuildName(9999), "");

    struct Quests : game::IQuestProgress {
        int spawns = 0;
        void SetDailyQuestProgress(game::GameActionType type, int32_t amount) override {
            // Adds up the amounts of spawn actions and leaves out other action types, so
            // DailyCheckIn and the visits below cannot disturb the number.
            spawns += type == game::GameActionType::ORIGIN_ITEM_SPAWN ? amount : 0;
        }
        void AddSeasonPassQuestProgress(game::GameActionType, int32_t) override {}
    } quests;
    auto link = game::WalletLinks::Get().SetQuests(&quests);
    EXPECT_FALSE(game::GameLog::IsSpawned());
    game::GameLog::Spawn();
    game::GameLog::Spawn();
    EXPECT_TRUE(game::GameLog::IsSpawned());
    // The flag and the quest progress come from the same Spawn calls, two of them.
    EXPECT_EQ(quests.spawns, 2);
    game::GameLog::DailyCheckIn();
    game::GameLog::DailyCheckIn();
    // The clock did not move between the two calls: the number counts calls, not days, so calling
    // once a day is up to the caller.
    EXPECT_EQ(game::GameLog::DailyCheckInDay(), 2);
    game::GameLog::VisitContent("Shop");
    game::GameLog::ReceivedHighLevelReward(101, 2);
    EXPECT_TRUE(game::GameLog::IsVisitedContent("Shop"));
    // Visiting and using the same content are kept under separate keys.
    EXPECT_FALSE(game::GameLog::IsUsedContent("Shop"));
    EXPECT_TRUE(game::GameLog::IsReceivedHighLevelReward(101, 2));
    // The key is the kind of flag, a slash, and the group and value joined by an underscore.
    EXPECT_EQ(UserAPI::GetLogData("high_level_reward/101_2", 0), 1);
    // Writes past GameLog to give the flag a value other than 1.
    UserAPI::UpdateLogData("use_content/Shop", 2);
    EXPECT_FALSE(game::GameLog::IsUsedContent("Shop")) << "a flag holds at exactly 1";
}

} // namespace
