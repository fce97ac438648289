// The everyday rewards over simulated days: the seven-day check-ins, the daily bonus track and
// the collection book's discoveries, each paying once however it is tapped, replayed or the
// clock is turned; and the new-generator popup's spawn list and the magic tools' guide numbers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/ClockModule.h"
#include "engine/time/ManualClock.h"
#include "game/data/GameEvents.h"
#include "game/data/GameLog.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/WalletLinks.h"
#include "game/data/tables/LevelUpExpData.h"
#include "game/hud/CollectionBook.h"
#include "game/hud/DailyBonusTrack.h"
#include "game/hud/DailyCheckIn.h"
#include "game/hud/GameNotificationUI.h"
#include "game/hud/UIInfoPopups.h"
#include "game/root/GameEntry.h"
#include "game/unlocks/GameOpenSequence.h"
#include "tests/game/TestWallet.h"

namespace hud_test {
namespace {

using engine::DateTime;
using engine::TimeSpan;
using game::DailyCheckIn;
using game::ItemType;
using game::UserAPI;

// Test double for the event box: it keeps an item handed over as text in the "group_value" form,
// so group 1 with value 2 is stored as "1_2". It answers false to a pop, so nothing ever comes
// back out of it.
struct NoBox : game::IEventBox {
    std::vector<std::string> added;
    void AddEventItem(int32_t group, int32_t value) override {
        added.push_back(std::to_string(group) + "_" + std::to_string(value));
    }
    bool PopEventItem() override { return false; }
};

class EverydayTest : public ::testing::Test {
protected:
    // The order of these fields matters. C++ builds members from top to bottom, so the engine
    // exists before the run and the clock that are made from it. Teardown goes the other way, so
    // boxLink is dropped before the box whose address it was given.
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine);
    // Starting at half past three in the afternoon leaves hours on both sides of midnight. The
    // minute-long waits and the extra hour in the bonus track test therefore stay within one date,
    // while NextDay moves to another.
    engine::ManualClock& clock =
        engine.Module<engine::ClockModule>().UseManualClock(DateTime(2026, 3, 2, 15, 30, 0));
    NoBox box;
    engine::Subscription boxLink = game::WalletLinks::Get().SetEventBox(&box);
    game::UserController* wallet = game_test::MakeWallet({{1, 10}, {2, 20}, {3, 30}});

    static int64_t Gold() { return UserAPI::GetAssetData().Gold; }
    static int64_t Dia() { return UserAPI::GetAssetData().Dia; }
    // Adds whole days and keeps the time of day. The check-in tests must still call CheckDay
    // afterwards, because they read the new day from that call and not from the clock moving.
    void NextDay(int days = 1) { clock.Advance(TimeSpan::FromDays(days)); }
};

// A week of gifts: day n pays n gold, day 7 pays 7 gold and 1 diamond; the daily gift's later
// weeks pay 100 + n gold.
game::DailyGiftData GiftTable() {
    game::DailyGiftData table;
    // 196 rows are 28 weeks of seven rows, and the last week starts at row 189. Row 188 is day 7
    // and pays 7 gold, row 189 is day 1 and pays 101, and row 195 is day 7 and pays 107 gold with
    // a diamond.
    for (int i = 0; i < 196; ++i) {
        int day = i % 7 + 1;
        game::GiftProperty row;
        row.day = day;
        row.rewardTypes = {ItemType::Gold};
        row.rewardQtys = {i >= 189 ? 100 + day : day};
        if (day == 7) {
            // The types and the quantities are parallel lists, matched by position, so a second
            // reward has to be added to both.
            row.rewardTypes.push_back(ItemType::Dia);
            row.rewardQtys.push_back(1);
        }
        table.properties.push_back(row);
    }
    return table;
}

TEST_F(EverydayTest, CheckInPaysEachDayOnceAndAMissedDayWaits) {
    auto table = GiftTable();
    DailyCheckIn gift(DailyCheckIn::kStarGift, table);
    gift.CheckDay();
    EXPECT_EQ(gift.Day(), 1);
    EXPECT_TRUE(gift.IsReceivedPossible());
    EXPECT_TRUE(game::GameLog::IsVisitedContent("daily_gift2"));

    ASSERT_NE(gift.TodayRow(), nullptr);
    // The row is kept by reference past its own day, so that it can be offered again after the
    // roll-over as a row that is no longer today's.
    const auto& day1 = *gift.TodayRow();
    EXPECT_TRUE(gift.Claim(day1));
    EXPECT_FALSE(gift.Claim(day1)) << "a second tap pays nothing";
    EXPECT_EQ(Gold(), 1);
    EXPECT_TRUE(game::GameLog::IsUsedContent("daily_gift2_day1_receive"));
    gift.CheckDay();
    EXPECT_EQ(gift.Day(), 1) << "the same day does not roll over";

    // Days 2 and 3 on their days, then two days away: day 4 is offered, one step on.
    NextDay();
    gift.CheckDay();
    // The refused claim must also leave today untouched: the very next line claims day 2 and
    // expects it to be paid.
    EXPECT_FALSE(gift.Claim(day1)) << "yesterday's row is not today's";
    EXPECT_TRUE(gift.Claim(*gift.TodayRow()));
    NextDay();
    gift.CheckDay();
    EXPECT_TRUE(gift.Claim(*gift.TodayRow()));
    EXPECT_EQ(gift.Day(), 3);
    NextDay(3);
    gift.CheckDay();
    EXPECT_EQ(gift.Day(), 4);
    // Three paid days make 6 gold. The second tap, yesterday's row and the days away added
    // nothing, and day 4 is offered but not yet paid.
    EXPECT_EQ(Gold(), 1 + 2 + 3);

    // Not taken today: the next day offers day 4 again.
    NextDay();
    gift.CheckDay();
    EXPECT_EQ(gift.Day(), 4);
    EXPECT_TRUE(gift.IsReceivedPossible());

    // A clock turned back after a claim never opens the day again.
    EXPECT_TRUE(gift.Claim(*gift.TodayRow()));
    // Day 4 has just been claimed. Going back two days and later forward three ends one day after
    // that claim, which is why the loop below starts with day 5 due.
    clock.Advance(-TimeSpan::FromDays(2));
    gift.CheckDay();
    EXPECT_FALSE(gift.IsReceivedPossible());
    EXPECT_EQ(gift.Day(), 4);
    clock.Advance(TimeSpan::FromDays(3));

    for (int day = 5; day <= 7; ++day) {
        gift.CheckDay();
        // A wrong day has to stop the test here, because the next line dereferences TodayRow, and
        // that is null once the gift has reached day 8.
        ASSERT_EQ(gift.Day(), day);
        EXPECT_TRUE(gift.Claim(*gift.TodayRow()));
        NextDay();
    }
    // 1 + 2 + 3 + 4 + 5 + 6 + 7 = 28, so all seven days were paid exactly once in spite of the
    // gaps and the turned clock. The diamond comes from day 7 alone.
    EXPECT_EQ(Gold(), 28);
    EXPECT_EQ(Dia(), 1);
    EXPECT_TRUE(gift.Day7Receive());
    // The star gift runs one week: day 8 for good, nothing left to claim.
    for (int i = 0; i < 3; ++i) {
        // The last pass of the claim loop has already moved the clock beyond day 7, so the first
        // check here gives 8. The further days show that the value neither grows nor wraps to a
        // new week.
        gift.CheckDay();
        EXPECT_EQ(gift.Day(), 8);
        EXPECT_FALSE(gift.IsReceivedPossible());
        EXPECT_EQ(gift.TodayRow(), nullptr);
        NextDay();
    }
}

TEST_F(EverydayTest, DailyGiftStartsAgainWithItsLaterWeek) {
    auto table = GiftTable();
    DailyCheckIn gift(DailyCheckIn::kDailyGift, table);
    for (int day = 1; day <= 7; ++day) {
        gift.CheckDay();
        // Stops the loop at the first day that does not pay, and names that day. Going on would
        // only repeat the failure with the wrong row.
        ASSERT_TRUE(gift.Claim(*gift.TodayRow())) << day;
        NextDay();
    }
    EXPECT_EQ(Gold(), 28);
    EXPECT_TRUE(gift.Day7Receive());
    // The clock already stands one day after the claim of day 7. The same roll-over that leaves
    // the star gift on day 8 takes the daily gift back to day 1 and moves it to the later week.
    gift.CheckDay();
    EXPECT_EQ(gift.Day(), 1);
    EXPECT_FALSE(gift.Day7Receive());
    EXPECT_FALSE(gift.IsFirstWeek());
    EXPECT_EQ(UserAPI::GetLogData("daily_gift/is_first", 0), 1);
    // 189 is 27 weeks of seven rows, so it is the first row of the table's last week. That row
    // pays 100 + 1 gold, which makes the 28 + 101 checked below.
    EXPECT_EQ(gift.StartIndex(), 189);
    EXPECT_TRUE(gift.Claim(*gift.TodayRow()));
    EXPECT_EQ(Gold(), 28 + 101);
    // The once-a-day popup flag is cleared by a roll-over.
    auto& sequence = game::GameOpenSequence::Instance();
    // The flag is raised by hand so that its clearing can be seen. Day 1 has been claimed by now,
    // so the next day's CheckDay does roll over.
    sequence.SetPopupOpened(game::EOpenPopupSequenceType::Daily, true);
    NextDay();
    gift.CheckDay();
    EXPECT_FALSE(sequence.GetPopupOpened(game::EOpenPopupSequenceType::Daily));
}

TEST_F(EverydayTest, CheckInDayIsCappedWhateverIsWritten) {
    auto table = GiftTable();
    DailyCheckIn gift(DailyCheckIn::kStarGift, table);
    // Writes the stored day directly and so goes around SetDay. Day() has to cap the 40 when
    // reading, while SetDay(12) caps when writing. The cap is 8 and not 7, because 8 is how a
    // finished star gift is told.
    UserAPI::UpdateLogData("daily_gift2/day", 40);
    EXPECT_EQ(gift.Day(), 8);
    gift.SetDay(12);
    EXPECT_EQ(UserAPI::GetLogData("daily_gift2/day", 0), 8);
}

game::DailyBonusRewardData TrackTable(int rows) {
    game::DailyBonusRewardData table;
    for (int i = 0; i < rows; ++i) {
        // Cell i pays 10 * (i + 1) gold, so four rows pay 10, 20, 30 and 40. Since all amounts
        // differ, the total shows which cells were paid.
        table.properties.push_back({ItemType::Gold, 10 * (i + 1), ""});
    }
    return table;
}

TEST_F(EverydayTest, BonusTrackOpensAMinuteApartAndEveryThirdAfterAVideo) {
    auto table = TrackTable(4);
    game::DailyBonusTrack track(table);
    int available = 0;
    auto sub = game::GameEvents::OnRewardAvailable().Subscribe([&] { ++available; });

    EXPECT_TRUE(track.IsReceivePossible());
    // The track was built before the subscription, so this one event was raised by the question on
    // the line above.
    EXPECT_EQ(available, 1);
    EXPECT_FALSE(track.Claim(1)) << "not the next cell";
    EXPECT_TRUE(track.Claim(0));
    EXPECT_FALSE(track.Claim(0)) << "a replayed claim";
    EXPECT_EQ(Gold(), 10);
    EXPECT_FALSE(track.IsReceivePossible()) << "the next cell waits its minute";
    EXPECT_FALSE(track.Claim(1));
    // One second more than the minute, so the check does not depend on how the exact boundary is
    // treated.
    clock.AdvanceSeconds(61);
    EXPECT_TRUE(track.IsReceivePossible());
    EXPECT_TRUE(track.Claim(1));
    clock.AdvanceSeconds(61);
    // Cells are counted from 0: cell 2 is the third one and needs a video, cell 3 is the fourth
    // and does not.
    EXPECT_TRUE(game::DailyBonusTrack::IsAdCell(2));
    EXPECT_FALSE(game::DailyBonusTrack::IsAdCell(3));
    // The refusal must neither use up the cell nor start its wait again, since the same cell pays
    // on the next line with no time in between. The second argument there says that the video was
    // watched.
    EXPECT_FALSE(track.Claim(2)) << "a video cell pays after its video";
    EXPECT_TRUE(track.Claim(2, true));
    clock.AdvanceSeconds(61);
    EXPECT_TRUE(track.Claim(3));
    // 10 + 20 + 30 + 40 = 100. The early, repeated and videoless claims added nothing.
    EXPECT_EQ(Gold(), 100);
    EXPECT_FALSE(track.IsReceivePossible()) << "the day's track is done";
    clock.AdvanceSeconds(3600);
    EXPECT_FALSE(track.IsReceivePossible());

    // The next day starts again from the first cell, which never waits.
    track.SetFinishTimeTick((clock.UtcNow() + TimeSpan::FromDays(2)).Ticks());
    // The finish time was set two days ahead, so after this step it still lies a day in the
    // future. The first cell opens all the same, which shows that it does not look at that time.
    NextDay();
    EXPECT_EQ(track.ReceivedIdx(), 3) << "nothing resets before the day is asked";
    // This question is what starts the new day: the index read before it is still yesterday's 3,
    // and NextIndex after it is 0. Code that reads the index without asking first sees the old
    // day.
    EXPECT_TRUE(track.IsReceivePossible());
    EXPECT_EQ(track.NextIndex(), 0);
    EXPECT_TRUE(track.Claim(0));
    // A clock turned back does not start the day again.
    clock.Advance(-TimeSpan::FromDays(1));
    track.UpdateDlc();
    // Here 0 means that the first cell is taken, just as 3 above meant the last. Had the earlier
    // date started the track again, the claim just made would have been forgotten.
    EXPECT_EQ(track.ReceivedIdx(), 0);
}

// Builds an item table from short rows of group, value, kind and destroy flag. Row order is kept,
// and the collection test relies on it when it picks items by index and compares the tabs' lists.
game::ItemData Items(std::initializer_list<std::tuple<int, int, game::MergeItemType, bool>> rows) {
    game::ItemData table;
    for (auto [group, value, kind, destroy] : rows) {
        game::BoardItemProperty row;
        row.group = group;
        row.value = value;
        row.mergeItemType = kind;
        row.destroy = destroy;
        table.properties.push_back(row);
    }
    return table;
}

TEST_F(EverydayTest, CollectionTabsSortTheChainsAndEachDiscoveryPaysOnce) {
    using K = game::MergeItemType;
    // The rows cover the sorting cases: a plain chain (1), generators (200, 9002), generators that
    // are used up (20200, 9001), a tool (1001), and chain 30, which holds both a generator and an
    // ordinary object.
    auto items = Items({{1, 1, K::Object, false},
                        {1, 2, K::Object, false},
                        {200, 1, K::Origin, false},
                        {20200, 1, K::Origin, true},
                        {9001, 1, K::Origin, true},
                        {9002, 1, K::Origin, false},
                        {1001, 1, K::MagicTool_Wand, false},
                        {30, 1, K::Origin, false},
                        {30, 2, K::Object, false}});
    game::CharacterData characters;
    characters.properties = {{1, game::CharacterType::Main, "main", 0},
                             {101, game::CharacterType::Customer, "nell", 0},
                             {301, game::CharacterType::Special, "guest", 0}};
    game::CollectionBook book(items, characters);
    EXPECT_EQ(book.Groups(0), (std::vector<int32_t>{1, 30}));
    // Chain 30 stands in this tab and in tab 0, because it has rows of both kinds. The groups come
    // in the order of the table and not by number, so 30 follows 9002.
    EXPECT_EQ(book.Groups(1), (std::vector<int32_t>{200, 9002, 30}));
    EXPECT_EQ(book.Groups(2), (std::vector<int32_t>{20200})) << "9001 stands in no tab";
    EXPECT_EQ(book.Groups(3), (std::vector<int32_t>{1001}));
    ASSERT_EQ(book.Characters().size(), 2u) << "the main characters are not listed";
    EXPECT_EQ(book.ChainRows(30).size(), 2u);

    for (int tab = 0; tab < game::CollectionBook::kTabCount; ++tab) {
        EXPECT_FALSE(book.IsRewardPossible(tab));
    }
    auto& collection = UserAPI::GetCollectionData();
    // Discoveries are written straight into the saved data. Items are keyed by "group_value" text
    // and characters by their number.
    collection.boardCollection.insert_or_assign("1_2", true);
    collection.characterCollection.insert_or_assign(101, "met");
    EXPECT_TRUE(book.IsRewardPossible(0));
    EXPECT_TRUE(book.IsRewardPossible(4));
    EXPECT_FALSE(book.IsRewardPossible(1));
    // One found level is enough for the whole chain to count as discovered: 1_1 has not been
    // found, only 1_2.
    EXPECT_TRUE(book.GroupDiscovered(1));
    EXPECT_FALSE(book.GroupDiscovered(30));

    int changes = 0;
    auto sub = game::GameEvents::OnChangedCollectionSet().Subscribe([&] { ++changes; });
    // Finding level 2 does not pay for level 1: each row is looked up under its own key, so 1_1 is
    // refused although its chain is known.
    const auto& notFound = items.properties[0];
    const auto& found = items.properties[1];
    EXPECT_FALSE(game::CollectionBook::TakeReward(notFound));
    EXPECT_TRUE(game::CollectionBook::TakeReward(found));
    EXPECT_FALSE(game::CollectionBook::TakeReward(found));
    EXPECT_TRUE(game::CollectionBook::TakeReward(*book.Characters()[0]));
    EXPECT_FALSE(game::CollectionBook::TakeReward(*book.Characters()[0]));
    EXPECT_FALSE(game::CollectionBook::TakeReward(*book.Characters()[1])) << "not met";
    EXPECT_EQ(Dia(), 2);
    // Two rewards were paid, one for an item and one for a character, at one diamond each. The
    // four refused calls raised no event.
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(book.IsRewardPossible(0));
    EXPECT_FALSE(book.IsRewardPossible(4));
    auto report = book.Report();
    EXPECT_EQ(report["discovered"], 1);
    EXPECT_EQ(report["paid"], 1);
    EXPECT_EQ(report["met"], 1);
    EXPECT_EQ(report["customersPaid"], 1);
}

TEST_F(EverydayTest, BadgesFollowTheirClaimChecksAndGoOutWithTheirFeature) {
    auto* root = engine::GameObject::CreateUI("hub");
    auto* hub = root->AddComponent<game::GameNotificationUI>();
    auto* button = engine::GameObject::CreateUI("btnFeature", &root->transform());
    auto* other = engine::GameObject::CreateUI("btnOther", &root->transform());
    bool claimable = true;
    bool counts = false;
    auto pass =
        hub->Register({"pass", [button] { return button; }, [&] { return claimable; }, true});
    // This check answers false throughout the test, so its dot stands for a feature with nothing
    // to claim.
    auto post =
        hub->Register({"postBox", [other] { return other; }, [&] { return counts; }, false});
    auto step = [this](double seconds) {
        // Turns seconds into frames at 60 a second, with the fraction cut off: 0.2 gives 12
        // frames, 0.5 gives 30 and 1.1 gives 66.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            engine.Step(1.0 / 60);
        }
    };
    step(0.2);
    EXPECT_TRUE(hub->LitBadges().empty()) << "nothing is asked before the hub has settled";
    step(0.5);
    auto* dot = game::GameNotificationUI::DotOf(button);
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->activeSelf());
    // The feature with nothing to claim has a dot as well. It exists but is inactive, so callers
    // must look at its state and not at whether it is there.
    EXPECT_FALSE(game::GameNotificationUI::DotOf(other)->activeSelf());
    EXPECT_EQ(hub->LitBadges(), (std::vector<std::string>{"pass", "home"}))
        << "the home button sums up the pass";

    // Claimed: the dot goes out at the next second, and with it the home button's.
    claimable = false;
    step(1.1);
    EXPECT_FALSE(dot->activeSelf());
    EXPECT_TRUE(hub->LitBadges().empty());
    claimable = true;
    // Asks one feature at once. The dot is lit on the next line with no engine step in between, so
    // a caller need not wait for the regular check.
    hub->Check("pass");
    EXPECT_TRUE(dot->activeSelf());
    // A feature that goes takes its dot with it.
    pass.Reset();
    // The claim check would still answer true here, so the dot goes out because the registration
    // ended and not because there is nothing left to claim.
    EXPECT_FALSE(dot->activeSelf());
    EXPECT_FALSE(hub->IsLit("pass"));
}

TEST(NewItemPopups, SpawnListAndGuideNumbers) {
    game::BoardItemProperty explicitList;
    // Of these entries just "201_1" has two numbers joined by an underscore. The others are
    // skipped and do not spoil the rest of the list.
    explicitList.spawnItems = {"201_1", "bad", "202_x", ""};
    EXPECT_EQ(game::UINewOriginItem::SpawnList(explicitList),
              (std::vector<std::pair<int32_t, int32_t>>{{201, 1}}));
    game::BoardItemProperty chains;
    chains.spawnGroupIds = {1, 2};
    // Three rates stand for levels 1 to 3 of each group, so two groups give six pairs, with the
    // first group's levels listed first. The size of a rate does not show in the result.
    chains.spawnValueRates = {60, 30, 10};
    EXPECT_EQ(
        game::UINewOriginItem::SpawnList(chains),
        (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}));

    using K = game::MergeItemType;
    using Scope = std::pair<int, int>;
    EXPECT_EQ(game::UINewMagicItem::GetMagicItemScope(K::MagicTool_Wand, 2), Scope(1, 7));
    EXPECT_EQ(game::UINewMagicItem::GetMagicItemScope(K::MagicTool_Battery, 3), Scope(3, 8));
    EXPECT_EQ(game::UINewMagicItem::GetMagicItemScope(K::MagicTool_Joker, 1), Scope(1, 5));
    EXPECT_EQ(game::UINewMagicItem::GetMagicItemScope(K::MagicTool_Dart, 3), Scope(1, 12));
    EXPECT_EQ(game::UINewMagicItem::GetMagicItemScope(K::MagicTool_Scissor, 4), Scope(2, 0));
    // A kind that is no tool gives a pair of zeros.
    EXPECT_EQ(game::UINewMagicItem::GetMagicItemScope(K::Object, 1), Scope(0, 0));
    EXPECT_EQ(game::UINewMagicItem::TypeName(K::MagicTool_Opener), "opener");
}

} // namespace
} // namespace hud_test
