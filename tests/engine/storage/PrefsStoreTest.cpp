/*
 * Tests PrefsStore, a typed key-value store that answers reads from memory and reaches its SQLite
 * file when Save is called. Most tests write through one store, let it close and open a second on
 * the same path, so that what is checked comes from the file. Others get in the way with damaged
 * files, a lock held by another connection, directories placed where SQLite needs files, or a
 * killed process. Throughout, a failed save must lose neither the values in memory nor those
 * already in the file.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/storage/PrefsStore.h"
#include "engine/testing/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using engine::testing::TempDir;

// Each test gets its own folder. dir has to be declared before db, whose initializer reads it.
struct PrefsStoreTest : ::testing::Test {
    TempDir dir;
    fs::path db = dir.path / "prefs.db";
};

// Changes the file behind the store's back, over a separate connection. A failed ASSERT leaves
// only this function, so the calling test goes on.
void ExecRaw(const fs::path& file, const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

// Reads in binary mode, so that damaged files can be compared byte for byte.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST_F(PrefsStoreTest, ValuesAndOddKeysSurviveReopening) {
    // The length is given because a string built from the literal alone would end at the NUL, as
    // "a".
    const std::string nul("a\0b", 3);
    const std::vector<std::string> oddKeys = {"it's \"quoted\"",   "'); DROP TABLE prefs; --",
                                              "키/日本語/中文",    "",
                                              "key with\nnewline", nul};
    {
        PrefsStore store(db);
        store.SetInt("GameLanguage", 3);
        store.SetInt("min", INT32_MIN);
        store.SetFloat("volume", 0.35f);
        store.SetString("USERDATA", "{\"Asset\":{\"Energy\":100}}");
        store.SetString("empty", "");
        for (const auto& key : oddKeys) {
            // The key is repeated in the value, so quotes, newlines and the NUL are tested in both
            // columns.
            store.SetString(key, key + " value 'x' \xF0\x9F\x98\x80");
        }
        store.SetString("unsaved-later", "x");
        EXPECT_EQ(store.GetString("USERDATA"), "{\"Asset\":{\"Energy\":100}}")
            << "reads see unsaved writes";
        ASSERT_TRUE(store.Save());
        // A store does not save when it is destroyed: these two writes are lost, and the file
        // keeps "x" from the last save.
        store.SetString("unsaved-later", "changed but never saved");
        store.SetInt("never saved", 1);
    }
    PrefsStore store(db);
    EXPECT_TRUE(store.movedAsidePath().empty());
    EXPECT_EQ(store.GetInt("GameLanguage"), 3);
    EXPECT_EQ(store.GetInt("min"), INT32_MIN);
    EXPECT_FLOAT_EQ(store.GetFloat("volume"), 0.35f);
    EXPECT_EQ(store.GetString("USERDATA"), "{\"Asset\":{\"Energy\":100}}");
    EXPECT_TRUE(store.HasKey("empty"));
    // A default other than the stored text tells a stored empty string from a missing key.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    for (const auto& key : oddKeys) {
        EXPECT_EQ(store.GetString(key), key + " value 'x' \xF0\x9F\x98\x80") << key;
    }
    EXPECT_EQ(store.GetString("unsaved-later"), "x");
    EXPECT_FALSE(store.HasKey("never saved"));
}

TEST_F(PrefsStoreTest, ReadingAnotherTypeGivesTheDefault) {
    PrefsStore store(db);
    store.SetString("s", "12");
    store.SetInt("i", 12);
    store.SetFloat("f", 1.5f);
    // Nothing is converted between types: the text "12" does not read as the number 12, nor does
    // an int read as a float.
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(store.GetString("f", "def"), "def");
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    store.SetInt("s", 5);
    EXPECT_EQ(store.GetInt("s", -1), 5) << "a write replaces the type too";
    EXPECT_EQ(store.GetString("s", "def"), "def");
}

TEST_F(PrefsStoreTest, DeletionsAreSavedLikeWrites) {
    {
        PrefsStore store(db);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Save());
        store.DeleteKey("a");
        EXPECT_FALSE(store.HasKey("a"));
        ASSERT_TRUE(store.Save());
    }
    {
        PrefsStore store(db);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        // The clearing and the new write go into the same save, and their order counts: clearing
        // last would take "after" along with the old keys.
        store.DeleteAll();
        store.SetInt("after", 9);
        EXPECT_FALSE(store.HasKey("b"));
        ASSERT_TRUE(store.Save());
    }
    PrefsStore store(db);
    EXPECT_FALSE(store.HasKey("b"));
    // No DeleteKey ever named this key, so its absence shows that DeleteAll reached the file.
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetInt("after"), 9);
}

// A save point that writes what the store holds already has nothing to commit; anything else
// (another value, another type, a key deleted or set back, a write still pending) waits for the
// next save and reaches the file.
TEST_F(PrefsStoreTest, WritingTheHeldValueLeavesNothingToSave) {
    // unsaved is what the store must report after the change, and stored is what GetString gives
    // after reopening. For the record turned into an int, that is the default for a value of
    // another type.
    struct Case {
        const char* what;
        std::function<void(PrefsStore&)> change;
        bool unsaved;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {"the same text", [](PrefsStore& s) { s.SetString("record", "v1"); }, false, "v1"},
        {"another text", [](PrefsStore& s) { s.SetString("record", "v2"); }, true, "v2"},
        {"another type", [](PrefsStore& s) { s.SetInt("record", 1); }, true, ""},
        {"deleted and set back",
         [](PrefsStore& s) {
             s.DeleteKey("record");
             s.SetString("record", "v1");
         },
         true, "v1"},
        {"changed and changed back",
         [](PrefsStore& s) {
             s.SetString("record", "v2");
             s.SetString("record", "v1");
         },
         true, "v1"},
        {"all deleted and set back",
         [](PrefsStore& s) {
             s.DeleteAll();
             s.SetString("record", "v1");
         },
         true, "v1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new file. In the first round there is nothing to remove, which
        // is no error.
        fs::remove(db);
        {
            PrefsStore store(db);
            store.SetString("record", "v1");
            store.SetInt("other", 7);
            ASSERT_TRUE(store.Save());
        }
        {
            // A new store has no pending writes of its own, so whatever counts as unsaved comes
            // from the change alone.
            PrefsStore store(db);
            c.change(store);
            EXPECT_EQ(store.IsUnsaved("record"), c.unsaved);
            EXPECT_EQ(store.HasUnsavedChanges(), c.unsaved);
            ASSERT_TRUE(store.Save());
            EXPECT_FALSE(store.HasUnsavedChanges());
        }
        PrefsStore store(db);
        EXPECT_EQ(store.GetString("record"), c.stored);
    }
}

TEST_F(PrefsStoreTest, InMemoryStoreWorksWithoutAFile) {
    // An empty path means no file at all: Save succeeds with nowhere to write, and the folder has
    // to stay empty.
    PrefsStore store({});
    store.SetString("k", "v");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.GetString("k"), "v");
    EXPECT_TRUE(fs::is_empty(dir.path));
}

TEST_F(PrefsStoreTest, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const std::vector<Case> cases = {
        {"not a database, with its log",
         [](const fs::path& f) {
             std::ofstream(f, std::ios::binary) << "not sqlite at all";
             std::ofstream(f.string() + "-wal", std::ios::binary) << "the log";
         }},
        {"wrong table layout",
         [](const fs::path& f) { ExecRaw(f, "CREATE TABLE prefs(k TEXT, v TEXT)"); }},
        {"overwritten pages",
         [](const fs::path& f) {
             {
                 PrefsStore store(f);
                 // 400 values of 200 bytes come to some 80,000 bytes, so the file reaches well
                 // past the part overwritten below.
                 for (int i = 0; i < 400; ++i) {
                     store.SetString("key" + std::to_string(i), std::string(200, 'x'));
                 }
                 ASSERT_TRUE(store.Save());
             }
             // Brings anything still in the write-ahead log into the main file and empties the
             // log. Otherwise a good copy of a page there could hide the damage.
             ExecRaw(f, "PRAGMA wal_checkpoint(TRUNCATE)");
             // Opening for both reading and writing keeps the content; writing alone would empty
             // the file first.
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             // The first 4096 bytes, with the SQLite header, stay intact. The file therefore still
             // passes for a database, and the damage shows only further in.
             io.seekp(4096);
             io << std::string(4096, '\x7f');
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps the files moved aside by earlier cases out of the way.
        TempDir here;
        fs::path file = here.path / "prefs.db";
        c.damage(file);
        // Has to be read before the store opens, because opening is what moves the file.
        std::string before = ReadFile(file);
        LogCapture log;
        PrefsStore store(file);
        ASSERT_FALSE(store.movedAsidePath().empty());
        // Comparing inside EXPECT_TRUE keeps a failure from printing the whole binary content.
        EXPECT_TRUE(ReadFile(store.movedAsidePath()) == before) << "the damaged file is kept as is";
        EXPECT_EQ(store.movedAsidePath().parent_path(), here.path);
        EXPECT_NE(store.movedAsidePath().filename().string().find("prefs.db.damaged-"),
                  std::string::npos);
        EXPECT_TRUE(log.Contains(store.movedAsidePath().string()));
        if (std::string(c.name).find("with its log") != std::string::npos) {
            EXPECT_EQ(ReadFile(store.movedAsidePath().string() + "-wal"), "the log")
                << "the log moves along with its file, untouched";
        }
        store.SetInt("fresh", 1);
        EXPECT_TRUE(store.Save());
        // Opening the path again must find a sound file, not move the new one aside as well.
        PrefsStore again(file);
        EXPECT_TRUE(again.movedAsidePath().empty());
        EXPECT_EQ(again.GetInt("fresh"), 1);
    }
}

TEST_F(PrefsStoreTest, BrokenRowIsSkippedAndTheRestLoads) {
    {
        PrefsStore store(db);
        store.SetInt("good", 4);
        ASSERT_TRUE(store.Save());
    }
    // The first row has a known type but a value that does not fit it; the second has a type the
    // store does not know. Each is named in the log, and neither costs the player the good row.
    ExecRaw(db, "INSERT INTO prefs VALUES('bad', 'int', 'not a number');"
                "INSERT INTO prefs VALUES('odd', 'colour', 3)");
    LogCapture log;
    PrefsStore store(db);
    EXPECT_TRUE(store.movedAsidePath().empty());
    EXPECT_EQ(store.GetInt("good"), 4);
    EXPECT_FALSE(store.HasKey("bad"));
    EXPECT_TRUE(log.Contains("\"bad\""));
    EXPECT_TRUE(log.Contains("\"odd\""));
}

TEST_F(PrefsStoreTest, RefusedWriteIsReportedAndKeptForTheNextSave) {
    // With no busy timeout, a save that meets a lock fails at once instead of waiting for it.
    PrefsStore store(db, PrefsStore::Options{.busyTimeoutMs = 0});
    store.SetString("k", "old");
    ASSERT_TRUE(store.Save());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock right away, though this connection never writes anything.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetString("k", "new");
    {
        LogCapture log;
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(log.Contains("[PrefsStore]"));
    }
    EXPECT_EQ(store.GetString("k"), "new");
    EXPECT_TRUE(store.HasUnsavedChanges());
    // Ending the transaction frees the lock. The same store can then save its pending value
    // without being told it again.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    // The temporary store reads from the file, so this does not merely see the value in memory.
    EXPECT_EQ(PrefsStore(db).GetString("k"), "new");
}

TEST_F(PrefsStoreTest, FileThatCannotBeReadForNowIsLeftInPlace) {
    // Made by hand, the database stays in SQLite's default rollback-journal mode, where the name
    // prefs.db-journal matters.
    ExecRaw(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                "INSERT INTO prefs VALUES('USERDATA', 'string', '{}')");
    // A directory where the journal belongs gives an I/O error, not a damaged file.
    fs::create_directory(dir.path / "prefs.db-journal");
    {
        LogCapture log;
        PrefsStore store(db);
        EXPECT_TRUE(store.movedAsidePath().empty());
        store.SetString("USERDATA", "{\"changed\":1}");
        EXPECT_EQ(store.GetString("USERDATA"), "{\"changed\":1}");
        // The store never got to read the file, so saving now could replace a game it knows
        // nothing about. It has to refuse and leave the change in memory.
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(log.Contains(db.string()));
    }
    fs::remove(dir.path / "prefs.db-journal");
    EXPECT_EQ(PrefsStore(db).GetString("USERDATA"), "{}") << "the player's file is untouched";
}

TEST_F(PrefsStoreTest, FolderThatCannotBeWrittenIsTriedAgainAtEachSave) {
    // A plain file where the data folder should be stands for a folder the game may not write
    // (tests run as root, which may write anywhere).
    fs::path blocked = dir.path / "data";
    std::ofstream(blocked) << "in the way";
    fs::path file = blocked / "prefs.db";
    LogCapture log;
    PrefsStore store(file);
    store.SetString("USERDATA", "{\"Gold\":5}");
    // The file's parent is not a directory, so the database can be neither opened nor created. The
    // failure is also kept in the store, where callers can tell its kind from others.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.lastSaveFailure().kind, PrefsStore::SaveFailure::Kind::NotWritable);
    EXPECT_FALSE(store.lastSaveFailure().detail.empty());
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_EQ(store.GetString("USERDATA"), "{\"Gold\":5}") << "the game plays on from memory";
    store.SetInt("later", 2);
    EXPECT_FALSE(store.Save());

    // Once the folder can be written, the next save point keeps everything.
    fs::remove(blocked);
    // Nothing stands at the path any more, so the store has to create the folder as well as the
    // file. Both values arrive, including the one set after the first failure.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.lastSaveFailure().kind, PrefsStore::SaveFailure::Kind::None);
    PrefsStore again(file);
    EXPECT_EQ(again.GetString("USERDATA"), "{\"Gold\":5}");
    EXPECT_EQ(again.GetInt("later"), 2);
}

TEST_F(PrefsStoreTest, SavedFileInAFolderThatCannotBeWrittenIsReadAsItStands) {
    {
        PrefsStore store(db);
        store.SetString("USERDATA", "{\"Gold\":4321}");
        ASSERT_TRUE(store.Save());
    }
    // The log-mode file's shared memory cannot be made, as in a read-only folder (a directory
    // in its place stands for that: tests run as root, who may write anywhere).
    fs::path shm = dir.path / "prefs.db-shm";
    // The path must be free for the directory. A clean close may have removed the file already,
    // and then this does nothing.
    fs::remove(shm);
    fs::create_directory(shm);
    {
        LogCapture log;
        PrefsStore store(db);
        EXPECT_EQ(store.GetString("USERDATA"), "{\"Gold\":4321}")
            << "the saved game, not a new one";
        EXPECT_TRUE(store.movedAsidePath().empty());
        // Reading worked but writing will not, and the store has to report that from opening on,
        // before any Save.
        EXPECT_EQ(store.lastSaveFailure().kind, PrefsStore::SaveFailure::Kind::NotWritable)
            << "known before the first save point";
        store.SetString("USERDATA", "{\"Gold\":5000}");
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(store.GetString("USERDATA"), "{\"Gold\":5000}");

        // The same store is still open, so this save has to try the folder again rather than trust
        // the earlier failure.
        fs::remove(shm);
        EXPECT_TRUE(store.Save()) << "saved once the folder takes writes";
    }
    EXPECT_EQ(PrefsStore(db).GetString("USERDATA"), "{\"Gold\":5000}");
}

// A child process saves a counter and a large text together, over and over, until it is killed.
// Both values must then come from the same save, which shows that a save reaches the file whole or
// not at all.
TEST_F(PrefsStoreTest, ProcessKilledDuringLargeSavesLeavesOldOrNew) {
    // Four MiB per save make it slow enough for the kill to land while one is being written.
    constexpr size_t kSize = 4 << 20;
    // Ties the text to its generation: 0 fills it with 'a', 1 with 'b', and 26 starts over at 'a'.
    // Neighbouring generations always differ.
    auto fill = [](int generation) { return static_cast<char>('a' + generation % 26); };
    {
        PrefsStore store(db);
        store.SetInt("gen", 0);
        store.SetString("big", std::string(kSize, fill(0)));
        ASSERT_TRUE(store.Save());
    }
    for (int killAt = 1; killAt <= 3; ++killAt) {
        SCOPED_TRACE(killAt);
        // Each round goes on from what the last one left, so the expected numbers are relative to
        // base. This temporary store is closed again before the fork, as an SQLite connection must
        // not be carried into a child process.
        int base = PrefsStore(db).GetInt("gen", -1);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PrefsStore store(db);
            for (int i = 1; i <= 50; ++i) {
                store.SetInt("gen", base + i);
                store.SetString("big", std::string(kSize, fill(base + i)));
                char note = 1;
                // The byte goes out before the save, so the parent knows that this generation is
                // about to be written and that the Save calls before it have returned.
                if (write(fds[1], &note, 1) != 1) {
                    _exit(2);
                }
                store.Save();
            }
            // _exit skips destructors and the rest of the test run; a normal return would have the
            // child delete the folder the parent still uses.
            _exit(0);
        }
        // With the parent's copy of the write end closed, read returns 0 if the child dies early
        // instead of waiting forever.
        close(fds[1]);
        char note;
        for (int i = 0; i < killAt; ++i) {
            ASSERT_EQ(read(fds[0], &note, 1), 1);
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        // Makes sure the kill ended the child, rather than the loop running out or a failed write.
        ASSERT_TRUE(WIFSIGNALED(status));

        PrefsStore store(db);
        EXPECT_TRUE(store.movedAsidePath().empty());
        int gen = store.GetInt("gen", -1);
        // With base 0 and killAt 2, two bytes have arrived: save 1 is done and save 2 was under
        // way, so the file may hold generation 1 or 2.
        EXPECT_TRUE(gen == base + killAt - 1 || gen == base + killAt) << gen;
        // A mix of old and new pages, or a counter saved without its text, would fail here.
        EXPECT_EQ(store.GetString("big"), std::string(kSize, fill(gen)));
    }
}
