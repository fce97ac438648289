// docs/ARCHITECTURE.md names the run's instances and the start-up steps; these tests hold the
// page to what GameEntry makes and declares, so a new instance or step cannot leave it behind.

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/testing/TestDriver.h"
#include "game/data/GameRun.h"
#include "game/root/GameEntry.h"
#include "game/root/StartupSteps.h"

namespace shell_test {
namespace {

using game::StartupSteps;
using Stage = StartupSteps::Stage;

// Reads the whole page into one string, from a path relative to the asset directory in
// `QUILLORY_SOURCE_ASSETS`. A file that can't be opened gives an empty string rather than an
// error, so it shows up later, when `Section` finds no heading and the tests' `ASSERT_FALSE` stops
// them.
std::string ReadPage() {
    std::ifstream in(std::string(QUILLORY_SOURCE_ASSETS) + "/../docs/ARCHITECTURE.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The page's text from the heading to the next heading of the same level.
std::string Section(const std::string& page, const std::string& heading) {
    // The newlines on both sides make the heading match a whole line, so a longer heading that
    // starts with the same words is not taken for it.
    auto start = page.find("\n" + heading + "\n");
    if (start == std::string::npos) {
        return {};
    }
    // The search starts on the newline that ends the heading, so a section with no body still
    // stops at the next heading. A "### " subheading does not match and stays inside the section.
    auto end = page.find("\n## ", start + heading.size() + 1);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A type's name without the game's namespace: "BoardOriginItemBehaviour::UnlockSlot".
std::string NameOf(std::type_index type) {
    int status = 0;
    // The demangler returns a buffer from `malloc`, so the pointer must release it with
    // `std::free`, not `delete`. On failure the status is non-zero and the mangled name is used
    // below.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string out = status == 0 ? name.get() : type.name();
    // Removed only at the front: a nested type keeps its outer class, and a `game::` inside
    // template arguments stays, so the page must spell it that way.
    for (const std::string prefix : {"game::"}) {
        if (out.rfind(prefix, 0) == 0) {
            out.erase(0, prefix.size());
        }
    }
    return out;
}

// Collects the text between each pair of backticks, without the backticks and without duplicates.
// A span may run over a line end, so one unpaired backtick shifts every pair after it.
std::set<std::string> CodeNames(const std::string& text) {
    std::set<std::string> out;
    static const std::regex kCode("`([^`]+)`");
    for (std::sregex_iterator it(text.begin(), text.end(), kCode), end; it != end; ++it) {
        out.insert((*it)[1]);
    }
    return out;
}

// The steps cell of the stage's row in the start-up table, as names ("bar 5", "store").
std::vector<std::string> TableSteps(const std::string& section, const std::string& stage) {
    std::istringstream lines(section);
    for (std::string line; std::getline(lines, line);) {
        // The row must begin with exactly these characters, single spaces included, or it is
        // passed over.
        const std::string head = "| `" + stage + "` |";
        if (line.rfind(head, 0) != 0) {
            continue;
        }
        // Keeps the cell after the next one and drops any note behind a semicolon: "| `Data` | x |
        // bar 5, store; note |" becomes " x | bar 5, store; note |", then " bar 5, store; note ",
        // then " bar 5, store".
        auto cells = line.substr(head.size());
        auto cell = cells.substr(cells.find('|') + 1);
        cell = cell.substr(0, cell.rfind('|'));
        cell = cell.substr(0, cell.find(';'));
        std::vector<std::string> steps;
        std::istringstream items(cell);
        for (std::string item; std::getline(items, item, ',');) {
            // The mark goes before the trim, so the space in front of it goes too: " bar 5
            // (bounded)" ends as "bar 5".
            item = std::regex_replace(item, std::regex(R"(\(bounded\))"), "");
            item = std::regex_replace(item, std::regex(R"(^\s+|\s+$)"), "");
            steps.push_back(item);
        }
        return steps;
    }
    return {};
}

// Members are built in declaration order, and both the driver and the run need the engine, so it
// must stay first.
struct ArchitecturePageTest : ::testing::Test {
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    engine::testing::TestDriver driver{engine};
    game::GameRun& run = game::GameEntry::MakeRun(engine);
    std::string page = ReadPage();
};

TEST_F(ArchitecturePageTest, TheRunSectionNamesEveryInstanceTheRunMakes) {
    const auto section = Section(page, "## The run: single instances in one declared order");
    ASSERT_FALSE(section.empty()) << "docs/ARCHITECTURE.md has no section on the run";
    const auto named = CodeNames(section);
    // Gathers all the gaps so that one failure lists them together. The check runs one way: a name
    // on the page that the run does not make is not reported.
    std::vector<std::string> missing;
    for (auto type : run.MadeTypes()) {
        if (!named.contains(NameOf(type))) {
            missing.push_back(NameOf(type));
        }
    }
    EXPECT_TRUE(missing.empty()) << "made in MakeInstances, not named in the run's section: "
                                 << ::testing::PrintToString(missing);
}

TEST_F(ArchitecturePageTest, TheStartupTableListsEachStagesStepsInTheirOrder) {
    const auto section = Section(page, "## Start-up: named steps in three stages");
    ASSERT_FALSE(section.empty()) << "docs/ARCHITECTURE.md has no start-up section";
    const auto& steps = run.Get<StartupSteps>();
    for (auto [stage, name] : {std::pair{Stage::Boot, "Boot"}, std::pair{Stage::Data, "Data"},
                               std::pair{Stage::Game, "Game"}}) {
        // Comparing whole vectors makes a missing, extra or swapped step fail, and a stage without
        // a row yields an empty list.
        EXPECT_EQ(TableSteps(section, name), steps.Names(stage)) << "the " << name << " stage";
    }
}

} // namespace
} // namespace shell_test
