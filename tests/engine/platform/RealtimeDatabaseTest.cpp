/*
 * Tests the local realtime database, the operator tool that writes to the same backend.db, and the
 * tree stored beneath both. The game's side goes through LocalRealtimeDatabase, which checks
 * access rules and value shape and answers on the main thread in a later step. BackendOperator
 * writes to the file without those player rules, and the game notices its changes by polling. Most
 * tests send a request through Await, compare the answer, and then read the tree again to make
 * sure a refused write left nothing behind. The last test damages a file and opens it again.
 */
#include "PlatformFixture.h"

#include <fstream>
#include <functional>
#include <limits>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/DatabaseTree.h"

#include "engine/platform/BackendOperator.h"
#include "engine/platform/LocalRealtimeDatabase.h"

using namespace engine;
using namespace platform_test;

namespace {

struct RealtimeDatabaseTest : PlatformTest {
    // Declared before db, because members are built in order and db's initializer reads this path.
    fs::path file = dir.path / "backend.db";
    LocalRealtimeDatabase db{file, DatabaseRules::Default()};

    // Two identities are set: the player id governs places such as users/g1 and PostBox/g1, and
    // the installation governs records under rewards.
    RealtimeDatabaseTest() {
        db.ActAs("g1");
        db.SetInstallation("install-1");
    }
    // Turns a callback request into a plain call. The callback writes to a local of this function,
    // so an answer that comes later than the two steps would find it gone; tests for unanswered
    // requests must not go through here.
    DatabaseResult Await(const std::function<void(IRealtimeDatabase::Answer)>& request) {
        std::optional<DatabaseResult> result;
        request([&](const DatabaseResult& r) {
            EXPECT_TRUE(MainThread::IsMainThread());
            result = r;
        });
        EXPECT_FALSE(result) << "answered inside the call";
        Step(2);
        EXPECT_TRUE(result) << "no answer";
        // With no answer a default result is returned after the failed check, so the calling test
        // can go on without reading an empty optional.
        return result.value_or(DatabaseResult{});
    }
    DatabaseResult Get(const std::string& path) {
        return Await([&](auto a) { db.Get(path, a); });
    }
};

} // namespace

TEST_F(RealtimeDatabaseTest, WritesUpdatesAndRemovalsShapeTheTree) {
    ASSERT_TRUE(
        Await([&](auto a) {
            db.Set("users/g1", DatabaseValue{{"name", "Mira"}, {"level", 3}, {"bag", {1, 2}}}, a);
        }).ok);
    EXPECT_EQ(Get("users/g1/level").value, 3);
    // An array is stored as children keyed by position, so {1, 2} reads back as an object with "0"
    // holding 1 and "1" holding 2.
    EXPECT_EQ(Get("users/g1/bag").value, (DatabaseValue{{"0", 1}, {"1", 2}}));

    ASSERT_TRUE(
        Await([&](auto a) {
            // ServerTimestamp() gives a marker that the database replaces with the time of the
            // write; the checks below see an integer in its place.
            db.Update("users/g1", DatabaseValue{{"level", 4}, {"seen", db.ServerTimestamp()}}, a);
        }).ok);
    DatabaseValue user = Get("users/g1").value;
    EXPECT_EQ(user["name"], "Mira") << "an update keeps the other children";
    EXPECT_EQ(user["level"], 4);
    EXPECT_TRUE(user["seen"].is_number_integer());
    // The bound fits a time in milliseconds; the same moment in seconds would be about a thousand
    // times smaller and fail.
    EXPECT_GT(user["seen"].get<int64_t>(), 1'600'000'000'000);

    ASSERT_TRUE(Await([&](auto a) { db.Set("users/g1/name", "Mira Rose", a); }).ok);
    ASSERT_TRUE(Await([&](auto a) { db.Remove("users/g1/bag", a); }).ok);
    user = Get("users/g1").value;
    // The time can't be known in advance, so the expected object borrows it from the result; what
    // is really compared is the set of keys and the other values.
    EXPECT_EQ(user, (DatabaseValue{{"level", 4}, {"name", "Mira Rose"}, {"seen", user["seen"]}}));
    // Writing an empty object removes the place, as an object without children can't exist in the
    // tree. Reading a missing place afterwards is a success without a value, not an error.
    ASSERT_TRUE(Await([&](auto a) { db.Set("users/g1", DatabaseValue::object(), a); }).ok);
    auto gone = Get("users/g1");
    EXPECT_TRUE(gone.ok);
    EXPECT_FALSE(gone.exists());
}

TEST_F(RealtimeDatabaseTest, RulesKeepThePlayerToItsOwnDataAndOffReservedFields) {
    BackendOperator op(dir.path);
    ASSERT_TRUE(op.PlaceGift("g1", "Dia", "Dia", 50));
    ASSERT_TRUE(op.PlaceGift("g2", "Dia", "Dia", 50));

    struct Case {
        const char* what;
        std::function<void(IRealtimeDatabase::Answer)> request;
        bool allowed;
    };
    // The cases share one database and run in order. The offer-wall update creates the record that
    // the later rewards cases try to change, and the claim comes last because it removes the gift
    // that the earlier cases need.
    const Case cases[] = {
        {"read own post box", [&](auto a) { db.Get("PostBox/g1", a); }, true},
        {"read another's post box", [&](auto a) { db.Get("PostBox/g2", a); }, false},
        {"read the whole post box", [&](auto a) { db.Get("PostBox", a); }, false},
        {"read the root", [&](auto a) { db.Get("", a); }, false},
        {"write a gift to itself",
         [&](auto a) {
             db.Set("PostBox/g1/7", DatabaseValue{{"Qty", 9999}}, a);
         },
         false},
        {"raise a gift's quantity",
         [&](auto a) {
             db.Update("PostBox/g1/0", DatabaseValue{{"Qty", 9999}}, a);
         },
         false},
        {"remove another's gift", [&](auto a) { db.Remove("PostBox/g2/0", a); }, false},
        {"apply to the offer wall",
         [&](auto a) {
             // The update touches only fields that are open to the game, and leaves the record in
             // place for the following cases.
             db.Update("rewards/fc1",
                       DatabaseValue{{"ad_id", "x"}, {"applied_at", db.ServerTimestamp()}}, a);
         },
         true},
        {"mark itself rewarded",
         [&](auto a) {
             // One reserved field refuses the whole update, although ad_id alone would pass.
             db.Update("rewards/fc1", DatabaseValue{{"ad_id", "x"}, {"rewarded", "true"}}, a);
         },
         false},
        {"mark itself rewarded by path", [&](auto a) { db.Set("rewards/fc1/rewarded", "TRUE", a); },
         false},
        {"overwrite its record",
         [&](auto a) {
             // Set replaces the whole record, so it is refused even though its only field is one
             // that Update may write.
             db.Set("rewards/fc1", DatabaseValue{{"ad_id", "x"}}, a);
         },
         false},
        {"remove its partner mark", [&](auto a) { db.Remove("rewards/fc1", a); }, false},
        {"read its partner mark", [&](auto a) { db.Get("rewards/fc1/rewarded", a); }, true},
        {"write under a bad key", [&](auto a) { db.Set("users/g1/a.b", 1, a); }, false},
        {"claim its own gift", [&](auto a) { db.Remove("PostBox/g1/0", a); }, true},
    };
    for (const auto& c : cases) {
        DatabaseResult r = Await(c.request);
        EXPECT_EQ(r.ok, c.allowed) << c.what << ": " << r.error;
    }
    EXPECT_FALSE(Get("PostBox/g1/0").exists());
    // The gift of the other player is unchanged after the refused removal. Show prints JSON with
    // an indent of two, hence dump(2).
    EXPECT_EQ(op.Show("PostBox/g2/0"),
              DatabaseValue({{"ItemName", "Dia"}, {"ItemType", "Dia"}, {"Qty", 50}}).dump(2));
    // Neither attempt to mark the record rewarded left a value behind.
    EXPECT_EQ(op.Show("rewards/fc1/rewarded"), "null");
}

TEST_F(RealtimeDatabaseTest, OperatorWritesAreSeenByTheGame) {
    std::vector<DatabaseValue> seen;
    // A new listener is first told the present state, even when there is nothing there, so one
    // null value arrives before any gift is placed.
    Subscription listening =
        db.Listen("PostBox/g1", [&](const DatabaseResult& r) { seen.push_back(r.value); });
    Step(2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].is_null());

    BackendOperator op(dir.path);
    ASSERT_EQ(op.PlaceGift("g1", "BoardItem", "101_3", 2), 0);
    ASSERT_EQ(op.PlaceGift("g1", "Dia", "Dia", 10), 1);
    // The fifth argument asks for index 10 by name; without it the next free index is given, as 0
    // and 1 were above.
    ASSERT_EQ(op.PlaceGift("g1", "Energy", "Energy", 5, 10), 10);
    // Writes by the operator are found by polling, so two poll intervals are stepped. The three
    // gifts were placed with no step between them and reach the listener as one change, which
    // makes the count 2 and not 4.
    StepSeconds(LocalRealtimeDatabase::kPollSeconds * 2);
    ASSERT_EQ(seen.size(), 2u);
    std::vector<std::string> order;
    for (auto& [k, v] : seen[1].items()) {
        order.push_back(k);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "10"})) << "whole-number keys by value";
    EXPECT_EQ(seen[1]["0"]["ItemName"], "101_3");

    // This change lies outside PostBox/g1, so the listener is not called for it and the count
    // below is 3, from the removal alone.
    ASSERT_TRUE(op.MarkRewarded("fc1"));
    EXPECT_EQ(Get("rewards/fc1/rewarded").value, "true");

    // A change made through db itself reaches the listener within the two steps of Await, with no
    // need to wait for a poll.
    Await([&](auto a) { db.Remove("PostBox/g1/1", a); });
    ASSERT_EQ(seen.size(), 3u) << "the game's own change reaches its listener";
    EXPECT_FALSE(seen[2].contains("1"));

    // After Reset the listener must stay silent, although a full second of steps gives polling
    // time to find the new gift.
    listening.Reset();
    ASSERT_TRUE(op.PlaceGift("g1", "Dia", "Dia", 1));
    StepSeconds(1);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(RealtimeDatabaseTest, OperatorRefusesBadGifts) {
    BackendOperator op(dir.path);
    // Refused here are an id containing slashes, quantities that are zero, negative or one above
    // the maximum, an empty name, and an id with a reserved character. The empty post box
    // afterwards shows that none of them wrote anything.
    EXPECT_FALSE(op.PlaceGift("g1/../g2", "Dia", "Dia", 1));
    EXPECT_FALSE(op.PlaceGift("g1", "Dia", "Dia", 0));
    EXPECT_FALSE(op.PlaceGift("g1", "Dia", "Dia", -5));
    EXPECT_FALSE(op.PlaceGift("g1", "Dia", "Dia", BackendOperator::kMaxGiftQuantity + 1));
    EXPECT_FALSE(op.PlaceGift("g1", "Dia", "", 1));
    EXPECT_FALSE(op.MarkRewarded("a$b"));
    EXPECT_EQ(op.Show("PostBox"), "null");

    // After the highest index there is no next one, and no earlier one is given again.
    constexpr int kTop = std::numeric_limits<int>::max();
    // Naming the largest int is allowed, but then highest index plus one would overflow, so the
    // next unnamed gift is refused with an error. Index 0 is refused too, although it was never
    // used, because a named index must lie above the highest one given.
    ASSERT_EQ(op.PlaceGift("g1", "Dia", "Dia", 1, kTop), kTop);
    EXPECT_FALSE(op.PlaceGift("g1", "Dia", "Dia", 1));
    EXPECT_NE(op.error().find("every index"), std::string::npos) << op.error();
    EXPECT_FALSE(op.PlaceGift("g1", "Dia", "Dia", 1, 0));
    EXPECT_EQ(op.Show("PostBox/g1/0"), "null");
}

TEST_F(RealtimeDatabaseTest, AGiftIndexIsNeverGivenTwiceToOnePlayer) {
    BackendOperator op(dir.path);
    ASSERT_EQ(op.PlaceGift("g1", "Dia", "Dia", 10), 0);
    ASSERT_EQ(op.PlaceGift("g1", "Dia", "Dia", 10), 1);
    // The game claims both: the box is empty again.
    ASSERT_TRUE(Await([&](auto a) { db.Remove("PostBox/g1/0", a); }).ok);
    ASSERT_TRUE(Await([&](auto a) { db.Remove("PostBox/g1/1", a); }).ok);
    ASSERT_EQ(op.Show("PostBox/g1"), "null");
    // The next index comes from the highest ever given, not from what is in the box now. With 0
    // and 1 claimed and the box empty, the result is still 2.
    EXPECT_EQ(op.PlaceGift("g1", "Dia", "Dia", 10), 2) << "an identical gift gets a new index";
    EXPECT_FALSE(op.PlaceGift("g1", "Dia", "Dia", 10, 1)) << "a used index named again";
    EXPECT_NE(op.error().find("already given"), std::string::npos) << op.error();
    // A named index may skip ahead. After 7 the next unnamed gift gets 8, and the gap from 3 to 6
    // is not filled.
    EXPECT_EQ(op.PlaceGift("g1", "Dia", "Dia", 10, 7), 7);
    EXPECT_EQ(op.PlaceGift("g1", "Dia", "Dia", 10), 8);
    EXPECT_EQ(op.PlaceGift("g2", "Dia", "Dia", 10), 0) << "each player has keys of their own";
}

TEST_F(RealtimeDatabaseTest, AWriteWhoseValueCouldNotBeStoredIsRefusedWhole) {
    DatabaseValue deep = 1;
    for (int i = 0; i < kMaxJsonDepth + 10; ++i) {
        // Each turn wraps the value in one more object, so the result is kMaxJsonDepth + 10 levels
        // deep, ten past the limit of the reader.
        deep = DatabaseValue{{"n", deep}};
    }
    struct Case {
        const char* what;
        std::function<void(IRealtimeDatabase::Answer)> request;
        const char* error;
    };
    // A bad key or text inside the value gives invalid_value, a bad key in the path gives
    // invalid_path, and a forbidden place gives permission_denied. The two empty updates show that
    // permission is checked even when there is nothing to write.
    const Case cases[] = {
        {"a dot in a key of the value",
         [&](auto a) {
             // The valid neighbour "ok" must not be stored either, because a write is taken whole
             // or not at all.
             db.Set("users/g1", DatabaseValue{{"ok", 1}, {"a.b", 2}}, a);
         },
         "invalid_value"},
        {"a slash in a key of the value",
         [&](auto a) {
             db.Set("users/g1", DatabaseValue{{"a/b", 2}}, a);
         },
         "invalid_value"},
        {"a key of the value past the length limit",
         [&](auto a) {
             db.Set("users/g1", DatabaseValue{{std::string(800, 'k'), 2}}, a);
         },
         "invalid_value"},
        {"a key that is not UTF-8",
         [&](auto a) {
             // The bad key sits one level below the child being updated, so the check has to go
             // through the entire value and not just its top keys.
             db.Update("users/g1", DatabaseValue{{"ok", {{"\xff\xfe", 1}}}}, a);
         },
         "invalid_value"},
        {"a text that is not UTF-8",
         [&](auto a) { db.Set("users/g1/name", DatabaseValue("bad \xc3\x28"), a); },
         "invalid_value"},
        {"a path key that is not UTF-8", [&](auto a) { db.Set("users/g1/\xc0\xaf", 1, a); },
         "invalid_path"},
        {"a value deeper than the reader reads", [&](auto a) { db.Set("users/g1", deep, a); },
         "invalid_value"},
        {"an empty update of another's place",
         [&](auto a) { db.Update("users/g2", DatabaseValue::object(), a); }, "permission_denied"},
        {"an empty update of a gift",
         [&](auto a) { db.Update("PostBox/g1/0", DatabaseValue::object(), a); },
         "permission_denied"},
    };
    for (const auto& c : cases) {
        DatabaseResult r = Await(c.request);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
    }
    EXPECT_FALSE(Get("users/g1").exists()) << "nothing of a refused write is kept";
    // The same empty update succeeds on the player's own place, so the refusals above come from
    // the path and not from the update being empty.
    EXPECT_TRUE(Await([&](auto a) { db.Update("users/g1", DatabaseValue::object(), a); }).ok);
}

TEST_F(RealtimeDatabaseTest, AnInstallationsRecordIsItsOwn) {
    // The first accepted write from install-1 makes the record belong to that installation; the
    // refusals below depend on it.
    ASSERT_TRUE(Await([&](auto a) {
                    db.Update("rewards/fc1", DatabaseValue{{"user_id", "fc1"}}, a);
                }).ok);
    // A second database object on the same file plays another installation. It gets no answers
    // until the engine steps, so both requests can be sent before the one Step(2).
    LocalRealtimeDatabase other{file, DatabaseRules::Default()};
    other.SetInstallation("install-2");
    std::optional<DatabaseResult> read, write;
    other.Get("rewards/fc1/rewarded", [&](const DatabaseResult& r) { read = r; });
    other.Update("rewards/fc1", DatabaseValue{{"ad_id", "x"}},
                 [&](const DatabaseResult& r) { write = r; });
    Step(2);
    ASSERT_TRUE(read && write);
    EXPECT_EQ(read->error, "permission_denied");
    EXPECT_EQ(write->error, "permission_denied");
    // Nor may the game write who owns what.
    EXPECT_EQ(Await([&](auto a) { db.Set("_owners/rewards/fc2", "install-1", a); }).error,
              "permission_denied");
}

TEST_F(RealtimeDatabaseTest, TheOperatorRefusesTextThatIsNotUtf8AndShowsWhatIsThere) {
    BackendOperator op(dir.path);
    EXPECT_FALSE(op.PlaceGift("g\xff", "Dia", "Dia", 1));
    EXPECT_FALSE(op.PlaceGift("g1", "Dia", "D\xe9", 1));
    EXPECT_FALSE(op.PlaceGift("g1", "\xe9", "Dia", 1));
    EXPECT_FALSE(op.MarkRewarded("fc\xc3"));
    // Whatever another writer left in the file is shown, never a crash.
    {
        // The rows are written through SQLite directly, because both the game's database and the
        // operator tool would refuse such content.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &raw), SQLITE_OK);
        // The rows hold invalid UTF-8 inside JSON, text that is not JSON, a NULL value, and a path
        // that is itself invalid UTF-8. Show must get past each of them without throwing.
        sqlite3_exec(raw,
                     "INSERT OR REPLACE INTO nodes(path, value) VALUES "
                     "('PostBox/g1/5', '\"\xff\xfe\"'), ('PostBox/g1/6', 'not json'), "
                     "('PostBox/g1/7', NULL), ('PostBox/g\xff/0', '1')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    EXPECT_NO_THROW(op.Show("PostBox/g1"));
    EXPECT_NO_THROW(op.Show(""));
    // Unreadable neighbours must not stop a new gift from being placed and then shown.
    ASSERT_TRUE(op.PlaceGift("g1", "Dia", "Dia", 1).has_value()) << op.error();
    std::string shown;
    EXPECT_NO_THROW(shown = op.Show("PostBox/g1"));
    EXPECT_NE(shown.find("\"Dia\""), std::string::npos) << shown;
}

TEST(DatabaseTreeFile, DamagedFileIsKeptAsideAndAFreshTreeServes) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "not sqlite at all"; }},
        {"overwritten pages",
         [](const fs::path& f) {
             {
                 // The inner scope closes the tree before the file is opened raw. 300 texts of 200
                 // characters are about 60,000 bytes, so the file reaches well past the region
                 // overwritten below.
                 DatabaseTree tree(f);
                 for (int i = 0; i < 300; ++i) {
                     ASSERT_TRUE(tree.Set("PostBox/g1/" + std::to_string(i),
                                          DatabaseValue(std::string(200, 'x'))));
                 }
             }
             sqlite3* raw = nullptr;
             ASSERT_EQ(sqlite3_open(f.c_str(), &raw), SQLITE_OK);
             // Moves everything from the write-ahead log into the main file and empties the log,
             // so the overwritten bytes can't be covered by newer copies kept in the log.
             sqlite3_exec(raw, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
             sqlite3_close(raw);
             // Opening for both reading and writing keeps the existing content, where an
             // output-only stream would empty the file.
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             // The first 4096 bytes, with the SQLite header, stay intact, so the file still looks
             // like a database and the damage shows only when later pages are examined.
             io.seekp(4096);
             io << std::string(4096, '\x7f');
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::TempDir here;
        fs::path file = here.path / "backend.db";
        c.damage(file);
        // Read before the tree opens the file, since opening is what moves the damaged file aside
        // and starts a new one.
        std::string before = ReadText(file);
        LogCapture log;
        DatabaseTree tree(file);
        ASSERT_TRUE(tree.ok()) << tree.openError();
        ASSERT_FALSE(tree.movedAsidePath().empty());
        EXPECT_EQ(ReadText(tree.movedAsidePath()), before) << "the damaged file is kept as is";
        EXPECT_NE(tree.movedAsidePath().filename().string().find("backend.db.damaged-"),
                  std::string::npos);
        EXPECT_TRUE(log.Contains(tree.movedAsidePath().string()));
        ASSERT_TRUE(tree.Set("rewards/fc1/rewarded", DatabaseValue("true")));
        EXPECT_EQ(DatabaseTree(file).Get("rewards/fc1/rewarded"), "true");
        // Opening the replacement again must not move it aside: it is sound, and it already holds
        // the value written above.
        EXPECT_TRUE(DatabaseTree(file).movedAsidePath().empty());
    }
}
