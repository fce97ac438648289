// Generators on the board as a player taps them: the throw onto the nearest free cell on its
// arc and what it costs, the taps that must cost nothing (no free cell, an empty battery, no
// energy, a locked box), power mode and unlimited energy, the self-destroying generator, timed
// boxes, the gauge, the reminders on pause, and the battery keys that must leave the save
// record with their generator.

#include "BoardFixture.h"

#include <fstream>
#include <set>

#include "engine/platform/PlatformModule.h"
#include "engine/time/ManualClock.h"
#include "game/board/BoardOriginItemBattery.h"
#include "game/board/BoardOriginItemBehaviour.h"
#include "game/board/EventPassParticles.h"
#include "game/data/GameLog.h"
#include "game/data/TimeProvider.h"
#include "game/services/AppNotification.h"

namespace board_test {
namespace {

using game::BoardOriginItemBehaviour;

struct GeneratorTest : OpenBoardTest {
    // Gives null for an empty cell as well as for an item that is not a generator, so tests can
    // use it to check that a generator is still there.
    BoardOriginItemBehaviour* Gen(int x, int y) const {
        return dynamic_cast<BoardOriginItemBehaviour*>(item(x, y));
    }
    // Leaves the battery with exactly `charges`, by spending the difference: from 40 down to 3 it
    // consumes 37. The default of -1 keeps whatever the generator came with, and a generator
    // without a battery is returned as it is.
    BoardOriginItemBehaviour* PutGen(int x, int y, int group, int value, int charges = -1) {
        auto* gen = dynamic_cast<BoardOriginItemBehaviour*>(Put(x, y, group, value));
        if (gen && gen->Battery() && charges >= 0) {
            gen->Battery()->Consume(gen->Battery()->Count() - charges);
        }
        return gen;
    }
    static int& Energy() { return UserAPI::GetAssetData().Energy; }
    int ItemCount() const { return static_cast<int>(board().GetBoardItems().size()); }
    // Select, then the tap that spawns.
    void TapTwice(int x, int y) {
        Tap(x, y);
        Tap(x, y);
    }
    // Every charge-section key of a generator id.
    static std::set<std::string> KeysOf(int64_t id) {
        std::set<std::string> keys;
        auto prefix = std::to_string(id);
        for (const auto& [key, value] : UserAPI::GetChargeData().Charged) {
            // The separator is part of the match, so that id 12 does not also collect the keys of
            // id 123. Searching backwards from position 0 can match at the start of the key alone.
            if (key.rfind(prefix + "/", 0) == 0 || key.rfind(prefix + "_", 0) == 0) {
                keys.insert(key);
            }
        }
        return keys;
    }
};

TEST_F(GeneratorTest, ASpawnFliesOnAnArcToTheNearestFreeCellAndThenCostsEnergyAndACharge) {
    auto* gen = PutGen(3, 5, 200, 3, 20);
    // With 3,6 and 4,6 taken, the next cell clockwise is 4,5, so the landing place is known in
    // advance.
    Put(3, 6, 1, 5); // straight above and the next cell clockwise are taken
    Put(4, 6, 2, 5);
    Energy() = 50;
    Tap(3, 5);
    EXPECT_EQ(at(4, 5), "") << "the first tap only selects";
    EXPECT_EQ(gen->Battery()->Count(), 20);

    ASSERT_TRUE(driver->Tap(Name(3, 5)));
    // The throw starts above the generator's own position by this rise, so the arc is measured
    // from there and not from the generator.
    float startY = gen->transform().position().y + BoardOriginItemBehaviour::kThrowRise;
    float highest = -1e9f;
    // Runs one frame at a time because the top of the arc can be seen just during the flight. The
    // cell already holds the item while it flies, so its position can be read on the way.
    for (int f = 0; f < 30; ++f) {
        if (auto* thrown = item(4, 5)) {
            highest = std::max(highest, thrown->transform().position().y);
        }
        driver->Frames(1);
    }
    ASSERT_NE(item(4, 5), nullptr);
    EXPECT_GT(highest, startY + 0.01f) << "the item rises above its start on the way";
    EXPECT_NEAR(item(4, 5)->transform().position().y, cell(4, 5).transform().position().y, 1e-3);
    // Either group will do, as the test does not fix which item the generator picks.
    EXPECT_EQ(item(4, 5)->Group() == 1 || item(4, 5)->Group() == 2, true);
    EXPECT_EQ(Record(4, 5).id, "4,5");
    EXPECT_EQ(Energy(), 49);
    EXPECT_EQ(gen->Battery()->Count(), 19);
    EXPECT_TRUE(game::GameLog::IsSpawned());
}

TEST_F(GeneratorTest, ATapThatCannotSpawnCostsNothingAndTellsThePlayerWhy) {
    struct Case {
        const char* name;
        std::function<void(GeneratorTest&)> setUp;
        const char* message;
    };
    const Case cases[] = {
        {"no free cell",
         [](GeneratorTest& t) {
             // Fills the open, empty cells and leaves the locked ones alone, so a spawn has
             // nowhere to land.
             t.board().ForEachCell([&t](BoardCellBehaviour& c) {
                 if (!c.IsLock && c.IsEmpty()) {
                     t.Put(c.X(), c.Y(), 1, 1);
                 }
             });
         },
         "no_empty_cell"},
        {"an empty battery",
         [](GeneratorTest& t) {
             t.Gen(3, 5)->Battery()->Consume(1000);
             // Past the first free charge's spotlight.
             game::UserAPI::UpdateLogData("tutorial_battery_free", 1);
         },
         "game_msg_charge_battery"},
        {"no energy", [](GeneratorTest&) { Energy() = 0; }, "game_msg_charge_energy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartBoard();
        PutGen(3, 5, 200, 3, 10);
        // Energy and charges are plentiful before the case's own set-up runs, so that one thing
        // alone stands in the way of the spawn. The values to compare are read after the set-up,
        // since it may change them itself.
        Energy() = 30;
        c.setUp(*this);
        int energy = Energy();
        int charges = Gen(3, 5)->Battery()->Count();
        int items = ItemCount();
        TapTwice(3, 5);
        EXPECT_EQ(Energy(), energy);
        EXPECT_EQ(Gen(3, 5)->Battery()->Count(), charges);
        EXPECT_EQ(ItemCount(), items);
        // Looks through all the messages, as the refusal need not be the last one. The three cases
        // expect different texts, so one case cannot pass on the message of another.
        EXPECT_NE(std::find(messages.begin(), messages.end(), c.message), messages.end());
    }
}

TEST_F(GeneratorTest, PowerModeAndUnlimitedEnergyChangeWhatATapCosts) {
    struct Case {
        const char* name;
        int energy;
        bool power;
        bool unlimited;
        int energyAfter, chargesAfter, minValue;
        // The EnergyFever pass's marks: one per energy spent.
        int marks;
    };
    // In power mode one tap costs two of each: 2 energy becomes 0, 5 charges become 3, and the
    // item is at least level 2. With 1 energy the tap falls back to the ordinary price, so 5
    // charges become 4.
    const Case cases[] = {
        {"power mode with 2 energy and 5 charges", 2, true, false, 0, 3, 2, 2},
        {"power mode is not possible with 1 energy", 1, true, false, 0, 4, 1, 1},
        {"unlimited energy still spends a charge", 0, false, true, 0, 4, 1, 0},
    };
    struct Marks : game::IEventPassParticles {
        int count = 0;
        void EmitParticle(game::EventPassType type, engine::Vec3, int n) override {
            count += type == game::EventPassType::EnergyFever ? n : 0;
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartBoard();
        // Made anew for each case so the count starts at 0, and declared before the link so that
        // the link is gone before the counter is destroyed.
        Marks marks;
        auto link = game::IEventPassParticles::Set(&marks);
        PutGen(3, 5, 200, 3, 5);
        Energy() = c.energy;
        UserAPI::GetModeData().PowerMode = c.power;
        UserAPI::GetModeData().UnLimitedEnergyEndTime =
            c.unlimited ? (game::TimeProvider::Now() + engine::TimeSpan::FromHours(1)).Ticks() : 0;
        // The mode was written straight into the player data, so the generator is told by hand to
        // look at it again before its power mark is checked.
        Gen(3, 5)->UpdatePowerMode();
        EXPECT_EQ(Gen(3, 5)->goPower->activeSelf(), c.power && c.energy > 1);
        TapTwice(3, 5);
        EXPECT_EQ(Energy(), c.energyAfter);
        EXPECT_EQ(Gen(3, 5)->Battery()->Count(), c.chargesAfter);
        auto* spawned = item(3, 6);
        ASSERT_NE(spawned, nullptr);
        EXPECT_GE(spawned->Value(), c.minValue);
        EXPECT_EQ(marks.count, c.marks);
    }
}

TEST_F(GeneratorTest, ASelfDestroyingGeneratorVanishesWithItsLastChargeAndTakesItsKeys) {
    auto* gen = PutGen(3, 5, 20200, 1, 1);
    // The id is copied now because the generator is gone after its last charge. The check that it
    // has keys at this point gives the empty set at the end its meaning.
    int64_t id = gen->OriginId;
    EXPECT_FALSE(KeysOf(id).empty());
    Energy() = 0; // it needs no energy
    TapTwice(3, 5);
    EXPECT_NE(at(3, 6), "");
    EXPECT_EQ(at(3, 5), "");
    EXPECT_TRUE(KeysOf(id).empty());
}

TEST_F(GeneratorTest, BatteryKeysLeaveWithTheirGeneratorsAndStayWhileTheyAreOnTheBoard) {
    // Merging generators again and again leaves only the keys of the ones that are there.
    for (int round = 0; round < 6; ++round) {
        PutGen(2, 5, 200, 3);
        PutGen(3, 5, 200, 3);
        Drag(2, 5, 3, 5);
        ASSERT_EQ(at(3, 5), "200_4");
        auto* merged = Gen(3, 5);
        EXPECT_EQ(Record(3, 5).originId, merged->OriginId);
        Clear(3, 5);
        // Gives the game a frame after the generator has left the board, so the clean-up of its
        // keys can run before the next round.
        driver->Frames(1);
    }
    PutGen(1, 4, 200, 3);
    driver->Frames(1);
    std::set<std::string> left;
    for (const auto& [key, value] : UserAPI::GetChargeData().Charged) {
        left.insert(key);
    }
    // Compares the whole charge section with the keys of the one generator left. A single key
    // remaining from any of the six rounds would make the sets differ.
    EXPECT_EQ(left, KeysOf(Gen(1, 4)->OriginId));

    // A restart keeps the battery of a generator on the board, and the clock moved on by five
    // minutes recharges it (one charge per 30 s).
    Gen(1, 4)->Battery()->Consume(Gen(1, 4)->Battery()->Count() - 10);
    int64_t id = Gen(1, 4)->OriginId;
    Restart();
    ASSERT_NE(Gen(1, 4), nullptr);
    EXPECT_EQ(Gen(1, 4)->OriginId, id);
    EXPECT_EQ(Gen(1, 4)->Battery()->Count(), 10);
    UserAPI::SaveAllData(false);
    // The clock moves in the set-up step, as if the time had passed while the game was closed.
    // Then 300 s at 30 s a charge gives 10, so the saved 10 becomes 20.
    Start([this] { driver->DeviceClock().AdvanceSeconds(300); });
    EXPECT_EQ(Gen(1, 4)->Battery()->Count(), 20);
}

TEST_F(GeneratorTest, TheFirstGeneratorMadeByMergingKeepsTheFirstBatteryEverAcrossARestart) {
    // A new player's first generator comes from merging two that have no battery.
    Put(2, 5, 200, 2);
    Put(3, 5, 200, 2);
    Drag(2, 5, 3, 5);
    ASSERT_EQ(at(3, 5), "200_3");
    ASSERT_NE(Gen(3, 5)->Battery(), nullptr);
    EXPECT_EQ(Gen(3, 5)->Battery()->Count(), game::BoardOriginItemBattery::kFirstBoxCount);
    EXPECT_FALSE(Gen(3, 5)->Battery()->Charging());
    int64_t id = Gen(3, 5)->OriginId;
    // Collects the keys of the whole section and not just this generator's, so a battery built for
    // another id during the merge would show up.
    std::set<std::string> keys;
    for (const auto& [key, value] : UserAPI::GetChargeData().Charged) {
        keys.insert(key);
    }
    EXPECT_EQ(keys, KeysOf(id)) << "one battery was built, for the merged generator's id";

    Restart();
    ASSERT_NE(Gen(3, 5), nullptr);
    EXPECT_EQ(Gen(3, 5)->OriginId, id);
    EXPECT_EQ(Gen(3, 5)->Battery()->Count(), game::BoardOriginItemBattery::kFirstBoxCount);
    Watch();

    // Spending it brings it back to an ordinary battery; a later merge of spent generators
    // comes out full.
    Gen(3, 5)->Battery()->Consume(Gen(3, 5)->Battery()->Count() - 5);
    EXPECT_TRUE(Gen(3, 5)->Battery()->Charging());
    // The two hold 5 and 3 charges. The merged one has to come out at its full count, not at the 8
    // they had between them.
    PutGen(2, 5, 200, 3, 3);
    Drag(2, 5, 3, 5);
    ASSERT_EQ(at(3, 5), "200_4");
    EXPECT_EQ(Gen(3, 5)->Battery()->Count(), Gen(3, 5)->Battery()->FullCount());
    EXPECT_FALSE(Gen(3, 5)->Battery()->Charging());
}

TEST_F(GeneratorTest, TimedBoxesOpenOneAtATime) {
    auto* first = PutGen(2, 5, 20201, 1);
    auto* second = PutGen(4, 5, 20201, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->LockItem);
    EXPECT_TRUE(first->IsMergeable()) << "a locked box can still merge";
    // The second tap would throw onto 2,6, the cell straight above, so that is where a wrong spawn
    // would appear.
    TapTwice(2, 5);
    EXPECT_EQ(at(2, 6), "") << "a locked box spawns nothing";
    EXPECT_EQ(messages.back(), "game_unlock_item");

    first->StartUnlock();
    EXPECT_EQ(BoardOriginItemBehaviour::UnlockProcessingItem(), first);
    // Refused because the first box is still opening. Its finish time stays 0, which is how a box
    // that is not opening can be told apart.
    second->StartUnlock();
    EXPECT_EQ(second->FinishUnLockTime, 0) << "one box opens at a time";
    messages.clear();
    Tap(4, 5);
    EXPECT_EQ(messages.back(), "already_unlock_processing");
    driver->Frames(70);
    EXPECT_TRUE(first->goRemainTime->activeSelf());
    EXPECT_TRUE(first->LockItem);

    // The opener with more minutes than are left opens it at once.
    first->SubtractUnlockTime(15);
    EXPECT_FALSE(first->LockItem);
    EXPECT_FALSE(first->IsMergeable());
    EXPECT_EQ(BoardOriginItemBehaviour::UnlockProcessingItem(), nullptr);
    EXPECT_FALSE(Record(2, 5).lockItem);

    // The second opens by itself when its time is up; a reset one is locked but merges.
    second->StartUnlock();
    // Moving the clock does not open the box by itself. The frames that follow let it notice that
    // its time has passed.
    driver->DeviceClock().AdvanceSeconds(5 * 60);
    driver->Frames(70);
    EXPECT_FALSE(second->LockItem);
    auto* third = PutGen(3, 4, 20201, 1);
    third->StartUnlock();
    // A reset takes back the start: the box is locked with no timer running, and the saved finish
    // time is cleared too, so a restart would not carry on with the old one.
    third->ResetUnlockProcessing();
    EXPECT_TRUE(third->LockItem);
    EXPECT_FALSE(third->UnLocking);
    EXPECT_EQ(Record(3, 4).finishUnLockTime, 0);
}

TEST_F(GeneratorTest, TheGaugeShowsTheOverChargeAndTheCountdownOfAnEmptyBattery) {
    // A full battery (the coffee machine holds 40).
    auto* gen = PutGen(3, 5, 200, 3, 40);
    // A hidden bar counts as width 0, so the comparisons below also fail when the bar is not shown
    // at all.
    auto overWidth = [gen] {
        return gen->gaugeOver->activeSelf()
                   ? gen->gaugeOver->GetComponent<engine::SpriteRenderer>()->size().x
                   : 0.f;
    };
    // Half the battery's size again.
    gen->Battery()->OverCharge(gen->Battery()->FullCount() / 2);
    gen->UpdateBatteryUI();
    float full = gen->gaugeFill->GetComponent<engine::SpriteRenderer>()->size().x;
    EXPECT_NEAR(overWidth(), full / 2, 1e-4);
    gen->Battery()->OverCharge(100);
    gen->UpdateBatteryUI();
    EXPECT_NEAR(overWidth(), full, 1e-4);

    gen->Battery()->Consume(1000);
    driver->Frames(70);
    EXPECT_TRUE(gen->goChargeText->activeSelf());
    // The exact time left depends on the frames played, so just the length of the text is checked,
    // and then that it differs after more frames.
    std::string shown = gen->ChargeStatus();
    EXPECT_EQ(shown.size(), 5u) << shown;
    driver->Frames(130);
    EXPECT_NE(gen->ChargeStatus(), shown) << "the countdown moves";
}

TEST_F(GeneratorTest, OnlyARechargingBatteryPostsAReminderOnPause) {
    Stop();
    // Written while the game is stopped, so the next start finds it. The stream is a temporary
    // that closes at the end of the statement, so the file is complete before StartBoard runs.
    std::ofstream(dir->path / "services.json") << R"({"notifications": {"permission": "grant"}})";
    StartBoard();
    auto init = game::AppNotification::Current().Initialize();
    init.Start();
    driver->Frames(3);
    ASSERT_TRUE(game::AppNotification::isNotificationPermissionGranted());
    auto& notifications = engine->Module<engine::PlatformModule>().notifications();

    PutGen(2, 5, 200, 4); // full
    PutGen(4, 5, 700, 4); // full
    driver->Pause();
    EXPECT_EQ(notifications.scheduledCount(), 0u);
    driver->Resume();
    // Three charges fewer in one of the two batteries is enough to make it recharge. The other
    // stays full, so the next pause must schedule exactly one reminder, and resuming takes it
    // back.
    Gen(4, 5)->Battery()->Consume(3);
    driver->Pause();
    EXPECT_EQ(notifications.scheduledCount(), 1u);
    driver->Resume();
    EXPECT_EQ(notifications.scheduledCount(), 0u);
}

} // namespace
} // namespace board_test
