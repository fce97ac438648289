/*
 * Puts texts under the PlayerPrefs key USERDATA and checks their way through UserAPI: LoadAllData
 * turns the text into the record in memory, the tests read or change its sections by reference,
 * and SaveAllData writes it back. A save needs a load before it. Text that cannot be read moves to
 * a second key and a fresh record takes its place. Two constants serve as measures: the exact text
 * of a fresh record, and a foreign record compared value by value. Tests that need a new run for
 * each case, or a restart, build their own engines instead of using the fixture.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/JsonDocument.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/TempDir.h"
#include "engine/time/ClockModule.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/root/GameEntry.h"

using engine::Json;
using engine::PlayerPrefs;
using game::UnLockContent;
using game::UserAPI;

namespace {

// Every root member and section of a fresh record with its defaults, as compact JSON.
const char* const kFreshRecord =
    R"({"ID":null,"LastAccessTime":null,"Asset":{"Energy":100,"Gold":0,"Dia":0,"Star":0},)"
    R"("Level":{"Level":0,"Exp":0,"LastReward":0,"LevelReward":{}},)"
    R"("Charge":{"Charged":{},"IsOverCharged":{}},)"
    R"("Contents":{"FirstSession":0,"UnLockContents":{"OutGame":false,"Shop":false,)"
    R"("Collection":false,"Inven":false,"Pass":false,"StarterPack":false,"DailyGift":false,)"
    R"("PowerMode":false,"DailyBonus":false,"StarGift":false,"DoubleDia":false,"DimSum":false,)"
    R"("FixedOrder":false,"FreeDia":false,"OnlyOneChance":false},)"
    R"("UniquePopupOpen":{"FixedOrder":false},"RewardContents":{},"freeCashHadReward":false,)"
    R"("freeCashLinked":false,"freeCashSeenInSetting":false,"freeCashSeenInShop":false,)"
    R"("eventMissionProgress":{},"EventItems":[],"eventExpiredTime":{},"LoginDay":0,)"
    R"("highLevelRewards":{}},)"
    R"("Upgrade":{"UpgradeLevel":{},"ExtractLuck":1,"TimeReduction":1,"GainGold":1,)"
    R"("DoubleLuck":1},)"
    R"("Mode":{"BoostEnergyEndTime":0,"UnLimitedEnergyEndTime":0,"PowerMode":false},)"
    R"("Meta":{"LastLevel":1,"BuildProcess":{},"BuildCompleteReward":{},"PurchaseAssistant":{}},)"
    R"("Order":{"pendingOrders":[],"activeOrders":[],"activeFixedOrder":null,"lastOrderNum":{},)"
    R"("orderEvents":{},"orderCount":{},"fixedOrderCount":{}},)"
    R"("Inven":{"LastSlot":0,"AdsCount":0,"InSlotItems":{},"InItems":[]},)"
    R"("Board":{"onBoardItem":{},"onEventBoardItem":{},"lastOrigin":{},"highValueGroup":{},)"
    R"("isInitEventBoard":{},"hasMagicPotPoint":{},"AddLine":false,"eventBoardSpawnItems":{}},)"
    R"("Pass":{"activePass":{},"receivePassReward":{},"mergeCount":0,"salesCount":0},)"
    R"("Collection":{"boardCollection":{},"collectionRewards":{},"characterCollection":{},)"
    R"("characterRewards":{}},)"
    R"("Quest":{"customerQuests":{},"dailyQuestProgress":{},"dailyReceive":{},"todayQuests":[],)"
    R"("isTotalRewardReceive":false},)"
    R"("Notification":{"visiblePointer":{}},"Log":{"log":{}},"Cycle":{"dateCycle":{},"runtime":0},)"
    R"("Purchase":{"InAppData":{},"PurchaseCount":{},"OneTimeFreeData":{},)"
    R"("GrantedTransactions":[]},)"
    R"("EventPass":{"prevLevel":{},"isPurchased":{},"eventPassData":{}},)"
    R"("SeasonPass":{"isUnlocked":{},"isBasicPurchased":{},"isPlusPurchased":{},)"
    R"("seasonPassData":{}},)"
    R"("SeasonPassQuest":{"questProgress":{},"isComplete":{}}})";

// A record as another writer following the same rules might leave it: sections and members in
// other orders, some missing, some unknown, and a pre-filled dictionary with an extra entry.
const char* const kForeignRecord = R"({
  "SeasonPassQuest": {"isComplete": {"31": true}, "questProgress": {"MERGE": 7, "USE_DIA": 40}},
  "Asset": {"Star": 12, "Gold": 1500, "Energy": 87},
  "ID": "player-7",
  "NewSectionFromLater": {"whatever": [1, 2, 3]},
  "Contents": {"UnLockContents": {"Shop": true, "Valentine": true},
               "eventExpiredTime": {"Sports": 638000000000000000},
               "EventItems": [{"value": 2, "group": 9001}], "LoginDay": 4, "Unknown": 1},
  "Board": {"onBoardItem": {"3,4": {"value": 2, "group": 101, "id": "a1", "isPassSetted": true,
                                     "finishUnLockTime": 638123456789012345},
                            "0,0": {"group": 500, "value": 1, "isLock": true, "unLockLevel": 6}},
            "highValueGroup": {"101": 5}, "AddLine": true,
            "eventBoardSpawnItems": {"Valentine": [{"group": 7000, "value": 1, "quantity": 3}]}},
  "Order": {"activeOrders": [{"Prop": {"originGroup": 101, "orderNum": 3,
                                       "MergeItems": [{"Type": 1, "group": 101, "value": 4}],
                                       "RewardItems": [{"Group": 0, "Value": 0, "RewardType": 1,
                                                        "Qty": 25}]},
                              "Items": [{"Group": 101, "Value": 4, "Success": true}],
                              "IsClearPossible": false, "OriginGroup": 999}],
            "activeFixedOrder": null, "orderCount": {"12": 2}},
  "Inven": {"InItems": [{"Group": 300, "Value": 2, "OriginId": 77,
                         "ElpasedTimeFromStartCharge": 120, "ActivateType": 2}], "LastSlot": 6},
  "Purchase": {"InAppData": {"qz_dia_01_300": {"sku": "qz_dia_01_300", "purchaseTime": 1767000000,
                             "provideItems": [{"type": 3, "value": null, "qty": 300}]}},
               "PurchaseCount": {"qz_dia_01_300": 1}},
  "EventPass": {"eventPassData": {"event_passes": {"Mileage": {"isProcessing": true,
                "currentLevel": 3, "endTime": "2026-12-31T23:59:59", "eventDays": [0, 6]}}}},
  "Log": {"log": {"finish_tutorial/shop": 1, "spawn_action": 5400}},
  "Meta": {"BuildProcess": {"2": {"Level": 3, "DecoItems": [{"Idx": 1, "Equipped": true}]}}},
  "Quest": {"customerQuests": {"5": {"characterId": 5, "customerQuestsReceive": {"0": true}}}}
})";

// Every value of `expected` is found at the same place in `actual`, ignoring the members
// named in `dropped` (unknown to this build, so not kept).
void ExpectValuesKept(const Json& expected, const Json& actual, const std::string& path = "") {
    // Walks both documents together, and path grows on the way down, so a failure names the exact
    // place, such as .Order.activeOrders[0]. An ASSERT ends the current call alone; the callers go
    // on with the remaining members, so one run can report several losses.
    if (expected.is_object()) {
        ASSERT_TRUE(actual.is_object()) << path;
        for (const auto& [key, value] : expected.items()) {
            // The names are skipped at any depth. Two are unknown to the record, and the other two
            // are worked out from the order on each save, so the stored value need not return.
            if (key == "NewSectionFromLater" || key == "Unknown" || key == "IsClearPossible" ||
                key == "OriginGroup") {
                continue;
            }
            // Members found only in actual are accepted, since a save adds the defaults the
            // foreign record left out.
            ASSERT_TRUE(actual.contains(key)) << path << "." << key;
            ExpectValuesKept(value, actual[key], path + "." + key);
        }
    } else if (expected.is_array()) {
        ASSERT_TRUE(actual.is_array()) << path;
        // Arrays must match in length and order, unlike objects: an added, lost or moved element
        // is a changed value.
        ASSERT_EQ(expected.size(), actual.size()) << path;
        for (size_t i = 0; i < expected.size(); ++i) {
            ExpectValuesKept(expected[i], actual[i], path + "[" + std::to_string(i) + "]");
        }
    } else {
        EXPECT_EQ(expected, actual) << path;
    }
}

class UserAPITest : public ::testing::Test {
protected:
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine);
    // Declared last, so the capture starts after the run is made and the tests see messages from
    // their own calls.
    engine::LogCapture log;
};

} // namespace

TEST_F(UserAPITest, FirstStartMakesAFreshRecordAndSavesItWhole) {
    int loaded = 0;
    UserAPI::LoadAllData([&] { ++loaded; });

    EXPECT_TRUE(UserAPI::IsLoaded());
    EXPECT_EQ(loaded, 0); // a fresh record is not a load
    // A first start has nothing stored, and that must not be reported as a failed load.
    EXPECT_FALSE(log.Contains("UserData"));
    EXPECT_EQ(UserAPI::GetAssetData().Energy, 100);
    EXPECT_EQ(UserAPI::GetContentsData().UnLockContents.size(), 15u);

    UserAPI::SaveAllData(false);
    // The comparison is on the exact text, so a new member, a changed default or a different order
    // of sections needs the same change in the constant.
    EXPECT_EQ(PlayerPrefs::GetString("USERDATA"), kFreshRecord);
    EXPECT_TRUE(log.Contains("[UserAPI] User data saved successfully."));
}

TEST_F(UserAPITest, ARecordFromAnotherWriterLoadsAndSavesBackEveryValue) {
    PlayerPrefs::SetString("USERDATA", kForeignRecord);
    int loaded = 0;
    UserAPI::LoadAllData([&] { ++loaded; });

    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(log.Contains("[UserAPI] Successfully loaded and deserialized UserData."));
    EXPECT_EQ(UserAPI::GetAssetData().Energy, 87);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 0); // absent: the default
    EXPECT_EQ(UserAPI::GetMetaData().LastLevel, 1);
    const auto& flags = UserAPI::GetContentsData().UnLockContents;
    // The 15 default flags plus Valentine make 16. Shop is one of the 15 and is overwritten, so
    // stored flags are merged into the defaults and do not replace them.
    EXPECT_EQ(flags.size(), 16u);
    EXPECT_TRUE(flags.at(UnLockContent::Shop));
    EXPECT_TRUE(flags.at(UnLockContent::Valentine));
    EXPECT_FALSE(flags.at(UnLockContent::OnlyOneChance));
    const auto& order = UserAPI::GetOrderData().activeOrders.at(0);
    // The single item is marked Success, so the order can be cleared although the stored member
    // says false.
    EXPECT_TRUE(order.IsClearPossible()); // computed from the items, not the saved member
    // The group comes from the order's Prop, which holds 101; the 999 stored beside it is ignored.
    EXPECT_EQ(order.OriginGroup(), 101);
    // This number is above 2 to the 53rd, so a trip through a double would change its last digits.
    // It has to stay an integer in both directions.
    EXPECT_EQ(UserAPI::GetBoardData().onBoardItem.at("3,4").finishUnLockTime, 638123456789012345);

    UserAPI::SaveAllData(false);
    auto saved = engine::ParseJson(PlayerPrefs::GetString("USERDATA"));
    ASSERT_TRUE(saved) << saved.error();
    // The source text is parsed again for the comparison, so the order of members and the white
    // space play no part.
    ExpectValuesKept(engine::ParseJson(kForeignRecord).value(), saved.value());
    EXPECT_FALSE(saved.value().contains("NewSectionFromLater"));
    // The stored false has been replaced by the computed value, which is why the comparison above
    // leaves this member out.
    EXPECT_EQ(saved.value()["Order"]["activeOrders"][0]["IsClearPossible"], true);

    // And the saved text reads back to the same document.
    auto again = engine::FromJsonText<game::UserData>(PlayerPrefs::GetString("USERDATA"));
    ASSERT_TRUE(again) << again.error();
    // Reading and writing once more must give the same text, so repeated saves cannot drift.
    EXPECT_EQ(engine::ToJsonText(again.value()), PlayerPrefs::GetString("USERDATA"));
}

// Each case has its own engine and run, because a run that has loaded once does not read the store
// again.
TEST(UserAPIRuns, AnUnreadableRecordIsKeptAsideBeforeAFreshOneIsSaved) {
    struct Case {
        std::string stored;
        const char* reason;
    };
    // The texts fail at different stages: a cut-off document, valid JSON holding no record, a
    // wrong type, a key that should be a number, a number beyond a double's range of about
    // 1.8e308, and 10000 nested arrays, which must meet a depth limit before recursion uses up the
    // stack.
    const Case cases[] = {
        {R"({"Asset":{"Energy":)", "parse error"},
        {"null", "Deserialized UserData is null"},
        {R"({"Asset":{"Energy":"lots"}})", "Asset.Energy: expected an integer, got string"},
        {R"({"Board":{"highValueGroup":{"x":1}}})", "key \"x\" is not an integer"},
        {R"({"Asset":{"Gold":1e400}})", "number overflow"},
        {R"({"Log":{"log":)" + std::string(10000, '[') + std::string(10000, ']') + R"(,"x":1}})",
         "nested deeper than"},
    };
    for (const auto& c : cases) {
        // The nested case is over 20000 characters long, so the trace shows just the beginning.
        SCOPED_TRACE(c.stored.substr(0, 60));
        engine::Engine run{engine::EngineOptions{.seed = 1}};
        game::GameEntry::MakeRun(run);
        // The name of the kept copy contains the current ticks. A fixed clock lets the test work
        // out that name in advance.
        run.Module<engine::ClockModule>().UseManualClock(engine::DateTime(2026, 5, 1, 9, 0, 0));
        engine::LogCapture runLog;
        PlayerPrefs::SetString("USERDATA", c.stored);

        UserAPI::LoadAllData();
        ASSERT_TRUE(UserAPI::IsLoaded());
        // One wrong value rejects the whole record, so the defaults apply throughout; a partly
        // read record is not used.
        EXPECT_EQ(UserAPI::GetAssetData().Energy, 100);
        EXPECT_TRUE(runLog.Contains(std::string("[UserAPI] Error deserializing UserData: ")));
        EXPECT_TRUE(runLog.Contains(c.reason));
        EXPECT_TRUE(game::ExceptionLogger::IsExceptionExist());

        // The same date as the manual clock, written as ticks behind the fixed prefix.
        const std::string aside =
            "USERDATA_CORRUPT_" + std::to_string(engine::DateTime(2026, 5, 1, 9, 0, 0).Ticks());
        EXPECT_TRUE(runLog.Contains(aside));
        UserAPI::SaveAllData(false);
        // The kept copy is the stored text unchanged, including the part that could not be read,
        // while the usual key now holds the fresh record.
        EXPECT_EQ(PlayerPrefs::GetString(aside), c.stored);
        EXPECT_EQ(PlayerPrefs::GetString("USERDATA"), kFreshRecord);
    }
}

TEST(UserAPIRuns, ARecordStoredAsAnotherTypeIsKeptAsideBeforeAFreshOneIsSaved) {
    const std::string record = R"({"Asset":{"Gold":4321}})";
    struct Case {
        const char* what;
        const char* sql; // what another writer did to the stored row
        std::string kept;
    };
    // The first two rows change the type label and leave the text intact, so the kept copy is the
    // whole record. The last two replace the value too, and the number is kept as text: 7 becomes
    // "7".
    const Case cases[] = {
        {"text labelled a number", "UPDATE prefs SET type = 'int' WHERE key = 'USERDATA'", record},
        {"text labelled an unknown type", "UPDATE prefs SET type = 'blob' WHERE key = 'USERDATA'",
         record},
        {"a number", "UPDATE prefs SET type = 'int', value = 7 WHERE key = 'USERDATA'", "7"},
        {"a float", "UPDATE prefs SET type = 'float', value = 2.5 WHERE key = 'USERDATA'", "2.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::TempDir temp;
        const auto& dir = temp.path;
        {
            engine::Engine run{engine::EngineOptions{.dataDir = dir, .seed = 1}};
            PlayerPrefs::SetString("USERDATA", record);
            // The row must be on disk by now, because the SQL below changes the file and not the
            // engine's memory.
            ASSERT_TRUE(PlayerPrefs::Save());
        }
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &raw), SQLITE_OK);
        // An UPDATE that matches no row also returns SQLITE_OK. That the row really changed shows
        // further down, where Gold is 0 and not 4321.
        ASSERT_EQ(sqlite3_exec(raw, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        // Closes the direct connection before the next engine opens the file.
        sqlite3_close(raw);

        // Declared outside the block because the key has to outlive the run that chose it.
        std::string aside;
        {
            engine::Engine run{engine::EngineOptions{.dataDir = dir, .seed = 1}};
            game::GameEntry::MakeRun(run);
            engine::LogCapture runLog;
            UserAPI::LoadAllData();
            ASSERT_TRUE(UserAPI::IsLoaded());
            // Text under a wrong label is not read as a record even though its content is intact,
            // so the fresh default applies.
            EXPECT_EQ(UserAPI::GetAssetData().Gold, 0);
            EXPECT_TRUE(runLog.Contains("not text"));
            EXPECT_TRUE(game::ExceptionLogger::IsExceptionExist());
            // The key is asked for rather than worked out, because this run uses the real clock
            // and its ticks are not known in advance.
            aside = UserAPI::InGameData().keptUnreadableKey();
            ASSERT_FALSE(aside.empty()) << "the start-up notice tells the player of a kept record";
            UserAPI::SaveAllData(false);
        }
        // A third engine on the same folder reads both keys from disk, which proves that the copy
        // and the fresh record were stored and not just held in memory.
        engine::Engine run{engine::EngineOptions{.dataDir = dir, .seed = 1}};
        EXPECT_EQ(PlayerPrefs::GetString(aside), c.kept);
        EXPECT_EQ(PlayerPrefs::GetString("USERDATA"), kFreshRecord);
    }
}

TEST_F(UserAPITest, ASecondLoadRaisesLoadSuccessWithoutReadingTheStoreAgain) {
    PlayerPrefs::SetString("USERDATA", R"({"Asset":{"Gold":5}})");
    int loaded = 0;
    UserAPI::LoadAllData([&] { ++loaded; });
    // Changes the store behind the loaded record. A second read would give 9, and progress made
    // since the first load would be lost with it.
    PlayerPrefs::SetString("USERDATA", R"({"Asset":{"Gold":9}})");
    // No new callback is passed here, so the second count comes from the one given to the first
    // call.
    UserAPI::LoadAllData();
    EXPECT_EQ(loaded, 2); // the first callback stays subscribed
    EXPECT_EQ(UserAPI::GetAssetData().Gold, 5);
}

TEST(UserAPIRuns, SavesSurviveARestart) {
    engine::testing::TempDir temp;
    const auto& dir = temp.path;
    {
        engine::Engine run{engine::EngineOptions{.dataDir = dir, .seed = 1}};
        game::GameEntry::MakeRun(run);
        UserAPI::LoadAllData();
        UserAPI::GetAssetData().Gold = 4321;
        // The index operator creates the cell, so the test also shows that an entry added during
        // play is saved, with the rest of its members at their defaults.
        UserAPI::GetBoardData().onBoardItem["2,5"].id = "x9";
        // The test does not call PlayerPrefs::Save itself; the record has to reach the disk
        // through this save and the engine's shutdown.
        UserAPI::SaveAllData(false);
    }
    {
        engine::Engine run{engine::EngineOptions{.dataDir = dir, .seed = 1}};
        game::GameEntry::MakeRun(run);
        UserAPI::LoadAllData();
        // The values come from the file, since the second engine shares nothing with the first but
        // the folder.
        EXPECT_EQ(UserAPI::GetAssetData().Gold, 4321);
        EXPECT_EQ(UserAPI::GetBoardData().onBoardItem.at("2,5").id, "x9");
    }
}

TEST_F(UserAPITest, LogStoreReplacesCounts) {
    UserAPI::LoadAllData();
    // The second argument is the answer for a key without an entry, so -1 shows that nothing has
    // been recorded yet.
    EXPECT_EQ(UserAPI::GetLogData("daily_check_in", -1), -1);
    UserAPI::UpdateLogData("daily_check_in", 5);
    UserAPI::UpdateLogData("daily_check_in", 1);
    // After 5 and then 1 the entry reads 1, which is neither the sum of 6 nor the higher of the
    // two.
    EXPECT_EQ(UserAPI::GetLogData("daily_check_in", -1), 1);
}

TEST_F(UserAPITest, CloudSaveIsAskedOnlyWhenWantedAndTheServiceIsThere) {
    UserAPI::LoadAllData();
    // Nobody has subscribed to the request yet, and that is how a missing cloud service looks
    // here. The local save must still happen.
    UserAPI::SaveAllData(true); // no cloud service: a local save only
    EXPECT_FALSE(PlayerPrefs::GetString("USERDATA").empty());

    int cloudSaves = 0;
    // The subscription lasts as long as this handle, so it is kept in a variable for the two saves
    // that follow.
    auto cloud = UserAPI::CloudSaveRequested().Subscribe([&] { ++cloudSaves; });
    UserAPI::SaveAllData(false);
    UserAPI::SaveAllData(true);
    // Of the two saves, the one with true raises the request; the count would be 2 if the flag
    // were ignored.
    EXPECT_EQ(cloudSaves, 1);
}

TEST_F(UserAPITest, SyncDataReplacesTheRecordInPlaceAndWritesIt) {
    UserAPI::LoadAllData();
    // Game code may keep such references for a long time, so the new record has to be copied into
    // the existing object. Swapping in another object would leave this one pointing at old data.
    auto& asset = UserAPI::GetAssetData(); // held across the replacement
    game::UserData restored;
    restored.Asset.Dia = 700;
    restored.ID = "cloud-player";
    UserAPI::SyncData(restored);

    EXPECT_EQ(asset.Dia, 700);
    EXPECT_EQ(UserAPI::GetAllData().ID, "cloud-player");
    // Read from the store with no save by the test in between, so SyncData must have written the
    // record itself.
    auto stored = engine::FromJsonText<game::UserData>(PlayerPrefs::GetString("USERDATA"));
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_EQ(stored.value().Asset.Dia, 700);
}

TEST_F(UserAPITest, NothingIsWrittenBeforeTheRecordIsLoaded) {
    PlayerPrefs::SetString("USERDATA", R"({"Asset":{"Gold":5}})");
    // Before a load the memory holds defaults, and writing them would replace the player's stored
    // Gold of 5. The save is refused and logged instead.
    UserAPI::SaveAllData(false);
    EXPECT_EQ(PlayerPrefs::GetString("USERDATA"), R"({"Asset":{"Gold":5}})");
    EXPECT_TRUE(log.Contains("before the record was loaded"));
}
