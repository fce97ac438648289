// Every string id the game's code looks up exists in the shipped tables in all five
// languages, and every text of every table fills the same "{n}" arguments in each language.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/StringTable.h"
#include "game/root/GameEntry.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string and no error. The scan below relies on this
// for a source file that has no header beside it.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The ids the code looks up. In a file that uses the string tables: every Get whose first
// argument is a literal or a constant written in the file or its header, and the ids given to
// labels. Elsewhere only the calls that name the string tables. The screen builders' ids are
// the snake_case literals of a UIFactory label or button call.
std::map<std::string, std::string> IdsUsedInCode(const fs::path& gameDir) {
    // Excluding ";" keeps a match inside one statement, so a Get in a later statement is not taken
    // for a call on the string tables.
    static const std::regex tablesGet(R"re(StringTables[^;]*?\bGet\(\s*"([^"]+)")re");
    // Group 1 is a literal and group 2 a bare name followed by a comma or a closing bracket. An
    // argument such as `c.id` matches neither, because a dot follows the name.
    static const std::regex anyGet(
        R"re(\bGet\(\s*(?:"([^"]+)"|([A-Za-z_][A-Za-z0-9_]*)\s*[,)]))re");
    static const std::regex manual(R"re(ManualLocalizeMessage\(\s*"([^"]+)")re");
    static const std::regex assigned(R"re(stringId\s*=\s*"([^"]+)")re");
    // The arguments may hold brackets of their own, so the match runs to the last ");" before the
    // semicolon and not to the first closing bracket.
    static const std::regex builderCall(R"re(UIFactory::(?:Label|Button)\(([^;]*)\);)re");
    // At least one underscore is required, which tells ids from object names in the same call:
    // "btn_confirm" is taken and "txtConfirm" is not.
    static const std::regex idLiteral(R"re("([a-z0-9]+(?:_[a-z0-9]+)+)")re");
    std::map<std::string, std::string> ids; // id -> where
    auto collect = [&ids](const std::string& text, const std::regex& re, const std::string& where) {
        for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) {
            // emplace keeps the first entry, so an id used in several files is reported with the
            // first one scanned.
            ids.emplace((*it)[1].str(), where);
        }
    };
    for (const auto& entry : fs::recursive_directory_iterator(gameDir)) {
        auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") {
            continue;
        }
        std::string text = ReadFile(entry.path());
        std::string where = fs::relative(entry.path(), gameDir.parent_path()).string();
        collect(text, tablesGet, where);
        collect(text, manual, where);
        collect(text, assigned, where);
        bool usesTables = text.find("game/ui/StringTables.h") != std::string::npos &&
                          entry.path().filename() != "StringTables.h" &&
                          entry.path().filename() != "StringTables.cpp";
        if (usesTables) {
            fs::path header = entry.path();
            header.replace_extension(".h");
            // A constant may be defined in the header beside a source file, so both texts are
            // searched. For a header the two paths are equal, and its text is not added twice.
            std::string constants = text + (header != entry.path() ? ReadFile(header) : "");
            for (std::sregex_iterator it(text.begin(), text.end(), anyGet), end; it != end; ++it) {
                if ((*it)[1].matched) {
                    ids.emplace((*it)[1].str(), where);
                    continue;
                }
                // The name holds only letters, digits and underscores, so it can go into the
                // pattern unescaped. A name with no string assigned to it in these texts, such as
                // a parameter, is passed over.
                std::regex constant((*it)[2].str() + R"re(\s*=\s*"([^"]+)")re");
                std::smatch m;
                if (std::regex_search(constants, m, constant)) {
                    ids.emplace(m[1].str(), where);
                }
            }
        }
        for (std::sregex_iterator it(text.begin(), text.end(), builderCall), end; it != end; ++it) {
            std::string args = (*it)[1].str();
            collect(args, idLiteral, where);
        }
    }
    return ids;
}

// The argument numbers a text fills ("{0}", "{1:02}").
std::set<std::string> Placeholders(const std::string& text) {
    // Only the number is captured, so "{1:02}" counts as "1". The result is a set, which lets a
    // translation move or repeat an argument: "{0} gold" and "골드 {0}" both give just "0".
    static const std::regex placeholder(R"(\{(\d+)(?::[^}]*)?\})");
    std::set<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
        found.insert((*it)[1].str());
    }
    return found;
}

TEST(StringCheckTest, EveryTextIsCompleteInEveryLanguage) {
    engine::Engine engine{
        engine::EngineOptions{.assetsDir = engine::Engine::SourceAssetsDir(), .seed = 1}};
    game::GameEntry::MakeRun(engine);
    const auto& locales = engine::Localization::GameLocales();
    fs::path folder = engine::Engine::SourceAssetsDir() / "strings";
    int tables = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        ++tables;
        auto table = engine::StringTable::Load(entry.path());
        ASSERT_TRUE(table) << entry.path() << " is not a string table";
        for (const auto& [id, texts] : table->entries()) {
            auto en = texts.find("en");
            // This has to be an ASSERT, which leaves the test, because `en` is dereferenced for
            // each locale below.
            ASSERT_NE(en, texts.end()) << table->name() << " " << id << " has no English text";
            for (const auto& locale : locales) {
                auto it = texts.find(locale);
                ASSERT_NE(it, texts.end()) << table->name() << " " << id << " lacks " << locale;
                EXPECT_FALSE(it->second.empty()) << table->name() << " " << id << " " << locale;
                EXPECT_EQ(Placeholders(it->second), Placeholders(en->second))
                    << table->name() << " " << id << " " << locale << " fills other arguments";
            }
        }
    }
    // With an empty folder the loop would check nothing and the test would pass.
    EXPECT_GT(tables, 0);
}

TEST(StringCheckTest, EveryIdUsedInCodeIsInATable) {
    engine::Engine engine{
        engine::EngineOptions{.assetsDir = engine::Engine::SourceAssetsDir(), .seed = 1}};
    game::GameEntry::MakeRun(engine);
    auto& service = engine::Localization::Get();
    // The tables must be loaded before FindTable is asked for them, or the ids would seem to be in
    // no table.
    service.EnsureLoaded();
    fs::path gameDir = engine::Engine::SourceAssetsDir().parent_path() / "game";
    auto ids = IdsUsedInCode(gameDir);
    // If the patterns stopped matching the code's style, the map would be empty and the loop below
    // would pass without checking anything. One known id guards against that.
    EXPECT_TRUE(ids.contains("btn_confirm")) << "the scan finds the dialog's lookups";
    const char* tableNames[] = {"General", "Character", "Customer", "CutScene", "Manager", "Item"};
    for (const auto& [id, where] : ids) {
        const engine::StringTable* holder = nullptr;
        for (const char* name : tableNames) {
            // The first table in this order that has the id is the one whose languages are
            // checked. A text in a later table does not make up for a language missing here.
            if (const auto* t = service.FindTable(name); t && t->HasEntry(id)) {
                holder = t;
                break;
            }
        }
        EXPECT_NE(holder, nullptr) << "\"" << id << "\" (used in " << where << ") is in no table";
        // EXPECT_NE records the failure but goes on, so a null holder has to be skipped before it
        // is used. The remaining ids are still checked in the same run.
        if (!holder) {
            continue;
        }
        for (const auto& locale : engine::Localization::GameLocales()) {
            EXPECT_NE(holder->Find(id, locale), nullptr) << id << " lacks " << locale;
        }
    }
}

} // namespace
