/*
 * Checks how texts are found and filled in by locale, using small JSON tables written to a
 * temporary folder. The fixture writes the tables first and then makes an engine on that folder;
 * the tables are read when a text is first asked for. Tests go through Find for the raw text and
 * Format for the filled one, and switch locales in between. The last test loads a folder of faulty
 * files itself and counts the log lines.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/testing/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using engine::testing::TempDir;

// An id leads to its texts by locale. Some entries lack locales, one has an empty text, and the
// last one has a format type that cannot be used.
constexpr const char* kGeneral = R"({
  "greeting": {"en": "Hello {0}, you have {1} gold", "ko": "{0}님, 골드 {1}개",
               "ja": "{0}さん、ゴールド{1}", "zh-Hans": "{0}，金币{1}", "zh-Hant": "{0}，金幣{1}"},
  "timer": {"en": "{0:02}:{1:02}", "ko": "{0:02}시 {1:02}분"},
  "only_en": {"en": "English only"},
  "empty": {"en": ""},
  "broken_placeholder": {"en": "Level {0:Q}"}
})";

struct LocalizationTest : ::testing::Test {
    TempDir assets;
    fs::path strings = assets.path / "strings";
    // The initializer runs Prepare for its effect. It stands after `strings`, which it uses, and
    // before the engine, so the files are there before a table can be asked for.
    bool prepared = Prepare();
    Engine engine{EngineOptions{.assetsDir = assets.path, .seed = 1}};
    Localization& loc = Localization::Get();

    bool Prepare() {
        fs::create_directories(strings);
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // the tables are read.
        std::ofstream(strings / "General.json") << kGeneral;
        std::ofstream(strings / "Item.json") << R"({"item_1": {"en": "Seed", "ko": "씨앗"}})";
        return true;
    }
};

} // namespace

TEST_F(LocalizationTest, LooksUpAndFillsTextsInTheSelectedLocale) {
    EXPECT_EQ(loc.selectedLocale(), "en");
    EXPECT_EQ(loc.Format("General", "greeting", {"Quill", 25}), "Hello Quill, you have 25 gold");
    // `{0:02}` pads to two digits, so 7 and 5 give 07:05.
    EXPECT_EQ(loc.Format("General", "timer", {7, 5}), "07:05");
    EXPECT_EQ(loc.Find("Item", "item_1"), "Seed");
    EXPECT_TRUE(loc.loaded()) << "the tables load on first use from the assets";

    ASSERT_TRUE(loc.SelectLocale("ko"));
    EXPECT_EQ(loc.Format("General", "greeting", {"Quill", 25}), "Quill님, 골드 25개");
    EXPECT_EQ(loc.Format("General", "timer", {9, 30}), "09시 30분");
    EXPECT_EQ(loc.Find("Item", "item_1"), "씨앗");
    ASSERT_TRUE(loc.SelectLocale("zh-Hant"));
    EXPECT_EQ(loc.Format("General", "greeting", {"Q", 1}), "Q，金幣1");
}

TEST_F(LocalizationTest, ChangingTheLocaleRaisesTheEventOnce) {
    std::vector<std::string> seen;
    auto sub =
        loc.onLocaleChanged.Subscribe([&](const std::string& code) { seen.push_back(code); });
    EXPECT_TRUE(loc.SelectLocale("ja"));
    // The result tells whether the locale is available, not whether it changed.
    EXPECT_TRUE(loc.SelectLocale("ja")) << "the same locale again is no change";
    EXPECT_FALSE(loc.SelectLocale("fr"));
    EXPECT_FALSE(loc.SelectLocale(""));
    EXPECT_EQ(loc.selectedLocale(), "ja") << "an unknown code keeps the current locale";
    EXPECT_TRUE(loc.SelectLocale("en"));
    // Five calls, two entries: the repeated "ja" and the two refused codes raise nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"ja", "en"}));
    EXPECT_EQ(loc.availableLocales(), Localization::GameLocales());
}

TEST_F(LocalizationTest, MissingEntriesAreToldApart) {
    EXPECT_FALSE(loc.Find("General", "no_such_id"));
    EXPECT_FALSE(loc.Find("NoSuchTable", "greeting"));
    EXPECT_FALSE(loc.Format("General", "no_such_id", {1}));
    // Find gives an optional, so callers can tell an empty text from an absent one.
    EXPECT_EQ(loc.Find("General", "empty"), "") << "an empty text is present, not missing";
    ASSERT_NE(loc.FindTable("General"), nullptr);
    EXPECT_TRUE(loc.FindTable("General")->HasEntry("only_en"));

    loc.SelectLocale("ko");
    EXPECT_FALSE(loc.Find("General", "only_en")) << "no fallback unless asked for";
    loc.SetFallbackLocale("en");
    EXPECT_EQ(loc.Find("General", "only_en"), "English only");
    // Find hands the text out with its placeholders unfilled; filling them is the work of Format.
    EXPECT_EQ(loc.Find("General", "timer"), "{0:02}시 {1:02}분") << "the locale's own text wins";
}

TEST_F(LocalizationTest, BadPlaceholdersAndMissingArgumentsShowTheTextAsWritten) {
    struct Case {
        const char* id;
        std::vector<FormatArg> args;
        const char* text;
    };
    // In turn: one argument too few, none at all, an unusable format type, and texts where the
    // format wants numbers. Nothing is filled in part: the first case keeps `{0}` although its
    // argument was given.
    const std::vector<Case> cases = {
        {"greeting", {"only one"}, "Hello {0}, you have {1} gold"},
        {"greeting", {}, "Hello {0}, you have {1} gold"},
        {"broken_placeholder", {3}, "Level {0:Q}"},
        {"timer", {"text", "for numbers"}, "{0:02}:{1:02}"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so the line found below was logged by this case and not by
        // an earlier one.
        LogCapture log;
        EXPECT_EQ(loc.Format("General", c.id, c.args), c.text) << c.id;
        EXPECT_TRUE(log.Contains("[Localization]")) << c.id;
    }
    // Doubled braces stand for one literal brace.
    EXPECT_EQ(Localization::FormatText("{0} of {1}, {{literal}}", std::vector<FormatArg>{2.5, 10}),
              "2.5 of 10, {literal}");
}

TEST(LocalizationLoadTest, MalformedOrMissingTablesAreReported) {
    TempDir dir;
    dir.Write("General.json", R"({"ok": {"en": "fine"}})");
    dir.Write("Broken.json", R"({"oops": {"en": "unterminated)");
    // Valid JSON, but a table has to be an object at the top.
    dir.Write("List.json", R"(["not", "an", "object"])");
    // One sound entry beside two of the wrong shape: the sound one is kept, and the two together
    // cost one log line.
    dir.Write("Mixed.json", R"({"good": {"en": "kept"}, "bad": "flat text", "worse": {"en": 5}})");
    dir.Write("Deep.json",
              R"({"a": {"en": )" + std::string(1000, '[') + std::string(1000, ']') + "}}");
    dir.Write("notes.txt", "not a table");
    Engine engine{EngineOptions{.seed = 1}};
    auto& loc = Localization::Get();
    // Starts after the engine is made, so lines from its start do not enter the count.
    LogCapture log;
    loc.LoadFolder(dir.path);
    auto linesNaming = [&](const std::string& what) {
        return std::count_if(log.lines().begin(), log.lines().end(),
                             [&](const std::string& l) { return l.find(what) != l.npos; });
    };
    for (const char* file : {"Broken.json", "List.json", "Mixed.json", "Deep.json"}) {
        EXPECT_EQ(linesNaming(file), 1) << file;
    }
    // Four faulty files, four lines: the good table and the .txt file are passed without a word.
    EXPECT_EQ(log.lines().size(), 4u);

    EXPECT_EQ(loc.Find("General", "ok"), "fine");
    EXPECT_EQ(loc.FindTable("Broken"), nullptr);
    EXPECT_EQ(loc.FindTable("List"), nullptr);
    EXPECT_EQ(loc.Find("Mixed", "good"), "kept");
    EXPECT_FALSE(loc.Find("Mixed", "bad"));
    EXPECT_FALSE(loc.Find("Mixed", "worse"));
    // A table that is not there is told once, however often its texts are asked for.
    EXPECT_FALSE(loc.Find("Customer", "name_1"));
    EXPECT_FALSE(loc.Find("Customer", "name_2"));
    EXPECT_EQ(linesNaming("no string table \"Customer\""), 1);
    // A table whose file could not be read counts as missing as well.
    EXPECT_EQ(linesNaming("no string table \"Broken\""), 1);
}
