// The settings screen and the cloud copy played through the real binary: switches and the
// language kept across a restart, and a recovery that gives a wiped install its board and
// wallet back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/app/ScriptedGame.h"

namespace app_test {
namespace {

// Both tests that need a later start reuse the data directory under dir, so whatever a second
// PlayState shows must have been stored by the one before it.
class SettingsScript : public ScriptedGame {
protected:
    // A player some way into the game (short of the street): gold and diamonds earned and an opened
    // box on the board.
    void Progress() {
        // The first start has to come before the edit: it leaves the stored record that EditRecord
        // then changes.
        ASSERT_FALSE(PlayState("", "first").is_null());
        // The item is taken by reference, so clearing isBox changes the record itself. The record
        // names this cell "0,3", while the state dump read by the tests names it "0_3".
        EditRecord([](nlohmann::json& record) {
            record["Asset"]["Gold"] = 7;
            record["Asset"]["Dia"] = 56;
            auto& item = record["Board"]["onBoardItem"]["0,3"];
            item["isBox"] = false;
        });
    }
};

TEST_F(SettingsScript, SwitchesAndTheLanguageAreKeptAcrossARestart) {
    // The title is checked before and after the language button, so the new language must show on
    // the open screen without a restart. Only SFX, VIBE and MergeGuide are tapped; BGM stays as it
    // was.
    auto fresh = PlayState("expect //setting inactive\n"
                           "tap //btnSetting\nwait 1\n"
                           "expect //setting/Panel/txtTitle text \"Settings\"\n"
                           "tap //setting/Panel/toggle_SFX/btnToggle\n"
                           "tap //setting/Panel/toggle_VIBE/btnToggle\n"
                           "tap //setting/Panel/toggle_MergeGuide/btnToggle\n"
                           "tap //setting/Panel/language/btnLang_2\nwait 1\n"
                           "expect //setting/Panel/txtTitle text \"設定\"\n"
                           "expect //setting/Panel/btnCloudSave/txtLabel text \"クラウド保存\"\n"
                           "key back\nwait 1\nexpect //setting inactive\n",
                           "switches");
    ASSERT_FALSE(fresh.is_null());
    // This script changes no setting, so the switch states and the Japanese title can only come
    // from what the first run stored.
    auto again = PlayState("tap //btnSetting\nwait 1\n"
                           "expect //setting/Panel/toggle_BGM/btnToggle/onState active\n"
                           "expect //setting/Panel/toggle_SFX/btnToggle/offState active\n"
                           "expect //setting/Panel/txtTitle text \"設定\"\n",
                           "restart");
    ASSERT_FALSE(again.is_null());
    const auto& settings = again["settings"];
    // BGM was never tapped: true here shows that the other three toggles changed nothing but their
    // own value.
    EXPECT_EQ(settings["BGM"], true);
    EXPECT_EQ(settings["SFX"], false);
    EXPECT_EQ(settings["VIBE"], false);
    EXPECT_EQ(settings["MergeGuide"], false);
    EXPECT_EQ(settings["language"], "ja");
}

TEST_F(SettingsScript, ARecoveryGivesAWipedInstallItsBoardAndWalletBack) {
    Progress();
    const std::string ask = "tap //MessageModal/btn0\nwait 4\n";
    const std::string confirm = "tap //WaitingSpinner/confirm\nwait 4\n";
    auto saved =
        PlayState("tap //btnSetting\nwait 1\ntap //setting/Panel/btnCloudSave\nwait 1\n" + ask +
                      "expect //WaitingSpinner/txtMessage text \"Save Complete\"\n" + confirm,
                  "save");
    ASSERT_FALSE(saved.is_null());
    EXPECT_EQ(saved["cloud"]["hasCopy"], true);
    // These values prove that the edits reached the saved game. Without them, the comparison at
    // the end could pass with two untouched fresh boards.
    EXPECT_EQ(saved["wallet"]["Gold"], 7);
    EXPECT_EQ(saved["board"]["cells"]["0_3"]["box"], false);

    // The device loses its progress: a new install starts on a fresh board.
    std::filesystem::remove(dir / "data" / "prefs.db");
    // SQLite keeps recent writes in the -wal file beside the database, so all three files go
    // together. A file that doesn't exist is no error for remove.
    std::filesystem::remove(dir / "data" / "prefs.db-wal");
    std::filesystem::remove(dir / "data" / "prefs.db-shm");
    auto recovered = PlayState(
        "tap //btnSetting\nwait 1\ntap //setting/Panel/btnRecovery\nwait 1\n" + ask +
            "expect //WaitingSpinner/txtMessage text \"Recovery Complete<br>Restart Game\"\n",
        "recovery");
    ASSERT_FALSE(recovered.is_null());
    // The recovery asks for a restart, so its result is read from a new start, with an empty
    // script that leaves the board and wallet alone.
    auto after = PlayState("", "after");
    ASSERT_FALSE(after.is_null());
    EXPECT_EQ(after["wallet"], saved["wallet"]);
    EXPECT_EQ(after["board"]["cells"], saved["board"]["cells"]);
}

TEST_F(SettingsScript, DeletingTheCloudCopyAsksFirstAndSaysThatItWent) {
    const std::string ask = "tap //MessageModal/btn0\nwait 4\n";
    const std::string confirm = "tap //WaitingSpinner/confirm\nwait 4\n";
    // A copy is saved first so that there is one to delete. The first request is turned down with
    // btn1 and must leave the delete button in place; the second is accepted with btn0.
    auto state = PlayState(
        "tap //btnSetting\nwait 1\ntap //setting/Panel/btnCloudSave\nwait 1\n" + ask + confirm +
            "tap //setting/Panel/btnDelete\nwait 1\n"
            "tap //MessageModal/btn1\nwait 1\n"
            "expect //MessageModal inactive\n"
            "expect //setting/Panel/btnDelete active\n"
            "tap //setting/Panel/btnDelete\nwait 1\n" +
            ask + "expect //WaitingSpinner/txtMessage text \"Delete Complete<br>Restart Game\"\n",
        "delete");
    ASSERT_FALSE(state.is_null());
    EXPECT_EQ(state["cloud"]["hasCopy"], false);
    EXPECT_EQ(state["cloud"]["delete"], "[Google] Delete Success");
}

} // namespace
} // namespace app_test
