/*
 * Starts the game on top of storage or table files that were spoiled beforehand, then checks what
 * the player is told and what is left on disk. A test sets up the damage before the engine starts,
 * plays up to the board, and reads the message popup through the driver. Where saving matters, it
 * changes the gold and uses a pause and resume as the save point. The engine is stopped before the
 * data folder or the store is inspected, so the checks see what the run left behind. The gold
 * amounts differ between the stored and the running game, which shows whose value was written.
 */
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/storage/PrefsStore.h"
#include "game/data/UserAPI.h"
#include "game/ui/UIViews.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

constexpr const char* kPopup = "UIViews/messagePopup";
constexpr const char* kMessage = "UIViews/messagePopup/Panel/txtMsg";
constexpr const char* kOk = "UIViews/messagePopup/Panel/btnConfirm";

struct StorageNoticesTest : StartupTest {
    // The message the dialog shows once the board is up, or "" when it stays closed.
    std::string ShownMessage() {
        // The wait comes first because the dialog may open a little after the board; without it a
        // late notice would read as no notice.
        driver->Wait(1);
        if (!driver->IsActive(kPopup)) {
            return "";
        }
        // An open dialog without readable text also gives "", so the tests look for fragments of
        // the message rather than only for an open popup.
        return driver->TextOf(kMessage).value_or("");
    }
};

TEST_F(StorageNoticesTest, DamagedFilesAreToldOnceTheBoardShowsInThePlayersLanguage) {
    struct Case {
        // The name is more than a trace label: the count of kept files at the end of the loop
        // depends on the word "record" in it.
        const char* name;
        std::function<void(const fs::path&)> damage;
        const char* language;
        std::vector<std::string> fragments;
    };
    const std::vector<Case> cases = {
        {"prefs.db is not a database",
         [](const fs::path& d) { std::ofstream(d / "prefs.db") << "not sqlite"; },
         "en",
         {"a new game has started", "prefs.db.damaged-"}},
        {"the record does not read",
         [](const fs::path& d) {
             engine::PrefsStore store(d / "prefs.db");
             // 1e400 is beyond the largest double, about 1.8e308. The file therefore opens as a
             // proper database and only the record inside it fails to read.
             store.SetString("USERDATA", R"({"Asset":{"Gold":1e400}})");
             // ASSERT_TRUE returns only from this lambda. On a failure the case still goes on to
             // boot, with the failure already recorded.
             ASSERT_TRUE(store.Save());
         },
         "en",
         {"a new game has started", "kept as it was on 20", "inside the save file", "prefs.db"}},
        {"backend.db is not a database",
         [](const fs::path& d) { std::ofstream(d / "backend.db") << "not sqlite"; },
         "ko",
         {"우편함", "backend.db.damaged-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps one case's ".damaged-" files out of the next one's
        // count. It is deleted at the end of the iteration, so the engine has to be stopped before
        // that.
        TempDir here;
        dataDir = here.path;
        c.damage(here.path);
        Boot({.language = c.language, .firstPlayTutorial = false});
        ASSERT_TRUE(ReachBoard());
        std::string shown = ShownMessage();
        for (const auto& fragment : c.fragments) {
            EXPECT_NE(shown.find(fragment), std::string::npos) << fragment << " in: " << shown;
        }
        EXPECT_EQ(shown.find("USERDATA"), std::string::npos) << "no internal key: " << shown;
        ASSERT_TRUE(driver->Tap(kOk));
        // This second look covers both that the tap closed the dialog and that no further notice
        // follows it.
        EXPECT_EQ(ShownMessage(), "") << "told once";
        Stop();
        // Nothing the player owned is gone: the damaged file sits beside the fresh one.
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(here.path)) {
            kept += entry.path().filename().string().find(".damaged-") != std::string::npos;
        }
        // The unreadable record stays inside prefs.db, so that case expects 0 files set aside; the
        // two files that are no databases expect 1 each.
        EXPECT_EQ(kept, std::string(c.name).find("record") != std::string::npos ? 0 : 1);
    }
}

TEST_F(StorageNoticesTest, AFolderThatCannotBeWrittenIsToldOnceAndSavedIntoLater) {
    // A plain file where the data folder belongs: as root, a folder without write rights
    // would still take writes.
    fs::path blocker = dir.path / "blocked";
    std::ofstream(blocker) << "in the way";
    // Nothing can be created below a plain file, so making this folder fails for every user, root
    // included.
    dataDir = blocker / "data";
    Boot();
    ASSERT_TRUE(ReachBoard());
    // An amount that a new game is unlikely to hold, so finding it in the store later proves that
    // this run's progress was written.
    game::UserAPI::GetAssetData().Gold = 4321;
    driver->Pause();
    driver->Resume();
    std::string shown = ShownMessage();
    EXPECT_NE(shown.find("cannot be saved"), std::string::npos) << shown;
    EXPECT_NE(shown.find(dataDir.string()), std::string::npos) << shown;
    ASSERT_TRUE(driver->Tap(kOk));

    // Later save points try again without asking the player again; once the folder can be
    // written, the progress is there.
    driver->Pause();
    driver->Resume();
    EXPECT_EQ(ShownMessage(), "");
    // With the plain file gone the data folder can be created, and the next pause is the first
    // save point that can succeed.
    fs::remove(blocker);
    driver->Pause();
    driver->Resume();
    Stop();
    engine::PrefsStore stored(dataDir / "prefs.db");
    EXPECT_NE(stored.GetString("USERDATA").find("\"Gold\":4321"), std::string::npos);
}

TEST_F(StorageNoticesTest, ASavedGameInAFolderThatCannotBeWrittenIsPlayedAndToldAtOnce) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    game::UserAPI::GetAssetData().Gold = 3;
    // The first run has to leave a real save behind; the second run is then judged by whether it
    // still finds 3 gold.
    ASSERT_TRUE(game::UserAPI::SaveAllData(false));
    Stop();
    // The store's shared-memory file cannot be made, as in a read-only folder or on a full
    // disk (a directory in its place: tests run as root, who may write anywhere).
    fs::path shm = dir.path / "prefs.db-shm";
    // A leftover file of this name would make create_directory fail. Removing a path that does not
    // exist is no error.
    fs::remove(shm);
    fs::create_directory(shm);

    Boot();
    ASSERT_TRUE(ReachBoard());
    EXPECT_EQ(game::UserAPI::GetAssetData().Gold, 3) << "the saved game, not a new one";
    std::string shown = ShownMessage();
    EXPECT_NE(shown.find("cannot be saved"), std::string::npos)
        << "before any save point: " << shown;
    EXPECT_NE(shown.find("as it was last saved"), std::string::npos) << shown;
    ASSERT_TRUE(driver->Tap(kOk));
    // 5000 exists only in memory. If the pause wrote it, the search for 3 gold in the store below
    // would fail.
    game::UserAPI::GetAssetData().Gold = 5000;
    driver->Pause();
    driver->Resume();
    EXPECT_EQ(ShownMessage(), "") << "told once";
    Stop();
    EXPECT_NE(engine::PrefsStore(dataDir / "prefs.db").GetString("USERDATA").find("\"Gold\":3"),
              std::string::npos)
        << "the stored game untouched";
    // The directory stays in place while the store is read above, and is removed only afterwards;
    // remove works on it because it is empty.
    fs::remove(shm);
}

TEST_F(StorageNoticesTest, DamagedGameTablesAreToldAndTheStoredGameIsNotWrittenOver) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    game::UserAPI::GetAssetData().Gold = 3;
    ASSERT_TRUE(game::UserAPI::SaveAllData(false));
    Stop();

    struct Case {
        const char* file; // under the tables folder, cut short
        // The table as the message names it: the path under the tables folder without ".json".
        const char* named;
    };
    const Case cases[] = {
        {"ItemData.json", "ItemData"},
        {"seasonpass/Halloween.json", "seasonpass/Halloween"},
        {"eventpass/Mileage.json", "eventpass/Mileage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A copy of the game's files with one table that ends halfway.
        TempDir assets;
        fs::copy(engine::Engine::SourceAssetsDir(), assets.path,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const auto table = assets.path / "tables" / c.file;
        std::string text;
        {
            std::ifstream in(table, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        // Keeps the first half of the bytes, so 1000 become 500 and the JSON lacks its closing
        // brackets.
        std::ofstream(table, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
        // The engine is built by hand here to take the copied assets folder, while the data folder
        // stays the one with the 3 gold saved above.
        engine = std::make_unique<engine::Engine>(
            engine::EngineOptions{.dataDir = dataDir, .assetsDir = assets.path, .seed = 1});
        driver = std::make_unique<engine::testing::TestDriver>(*engine);
        game::GameEntry::Start(*engine, {.firstPlayTutorial = false});
        ASSERT_TRUE(ReachBoard());
        std::string shown = ShownMessage();
        EXPECT_NE(shown.find(std::string("files are damaged (") + c.named), std::string::npos)
            << shown;
        EXPECT_NE(shown.find((dataDir / "logs" / "quillory.log").string()), std::string::npos)
            << shown;
        // 1 differs from the stored 3, so a save during pause or stop would show.
        game::UserAPI::GetAssetData().Gold = 1;
        driver->Pause();
        driver->Resume();
        // Stops while the copied assets still exist, and lets the store be opened without the
        // running game.
        Stop();
        // The cases share one save, so this also guards the starting state of the next case.
        EXPECT_NE(engine::PrefsStore(dataDir / "prefs.db").GetString("USERDATA").find("\"Gold\":3"),
                  std::string::npos);
    }
}

} // namespace
} // namespace shell_test
