/*
 * Loads the shipped game tables once and checks that they agree with each other, with the string
 * files and with the numbers the game rules rely on. The fixture gathers the rows of the item
 * table and the reward-box table into one map from item group to its chain of levels, and the
 * tests look items up there through Find and TopValue. That state is static and is read, not
 * changed, by the tests. TopValue takes the last row as the highest level, which holds as long as
 * the test for gapless chains passes. The later tests follow orders, generators and rewards across
 * several tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/StringTable.h"
#include "game/board/BoardSpawnRates.h"
#include "game/data/GameResLoader.h"
#include "game/data/tables/GameTables.h"
#include "game/orders/QuestManager.h"
#include "game/root/GameEntry.h"

using game::BoardItemProperty;
using game::GameTables;
using game::MergeItemType;

namespace {

// The shipped tables, loaded once for all checks; loading them must report nothing.
class ShippedTables : public ::testing::Test {
protected:
    // Runs once before the first test. The log capture opens after the run is made and before the
    // tables are fetched, so the lines written while fetching them are kept. Of these, the ones
    // tagged [GameTables] count as load reports, and the first test demands that there are none.
    static void SetUpTestSuite() {
        engine_ = new engine::Engine(engine::EngineOptions{.seed = 1});
        game::GameEntry::MakeRun(*engine_);
        auto* log = new engine::LogCapture();
        tables_ = &GameTables::Get();
        for (const auto& line : log->lines()) {
            if (line.find("[GameTables]") != std::string::npos) {
                loadReports_.push_back(line);
            }
        }
        delete log;
        for (const auto& row : tables_->itemData.properties) {
            AddRow(row);
        }
        // Reward boxes have a table and a row type of their own. Turning them into
        // BoardItemProperty lets the tests treat both sources alike; fields that a box row does
        // not have keep their defaults. A group present in both tables would end up with repeated
        // levels, which the chain test reports.
        for (const auto& box : tables_->rewardBoxItemData.properties) {
            BoardItemProperty row;
            row.mergeItemType = box.mergeItemType;
            row.group = box.group;
            row.value = box.value;
            row.spawnItems = box.spawnItems;
            row.spawnValueRates = box.spawnValueRates;
            row.unlockDuration = box.unlockDuration;
            row.destroy = box.destroy;
            AddRow(row);
        }
    }
    // tables_ is borrowed from GameTables::Get and so is not deleted here. It must not be used
    // once the engine is gone.
    static void TearDownTestSuite() {
        delete engine_;
        engine_ = nullptr;
        chains_.clear();
        loadReports_.clear();
    }
    // Rows keep the order of the table. Sorting them here would hide a table whose levels are out
    // of order.
    static void AddRow(const BoardItemProperty& row) { chains_[row.group].push_back(row); }

    // Searches by the level written in the row and not by position, so it stays right for a chain
    // with gaps. Returns null for an unknown group or level; the pointer is good until chains_ is
    // cleared.
    static const BoardItemProperty* Find(int group, int value) {
        auto it = chains_.find(group);
        if (it == chains_.end()) {
            return nullptr;
        }
        for (const auto& row : it->second) {
            if (row.value == value) {
                return &row;
            }
        }
        return nullptr;
    }
    // Returns 0 for an unknown group, so a check for more than 0 doubles as a check that the group
    // exists.
    static int TopValue(int group) {
        auto it = chains_.find(group);
        return it == chains_.end() ? 0 : it->second.back().value;
    }

    static engine::Engine* engine_;
    static GameTables* tables_;
    static std::map<int, std::vector<BoardItemProperty>> chains_;
    static std::vector<std::string> loadReports_;
};

engine::Engine* ShippedTables::engine_ = nullptr;
GameTables* ShippedTables::tables_ = nullptr;
std::map<int, std::vector<BoardItemProperty>> ShippedTables::chains_;
std::vector<std::string> ShippedTables::loadReports_;

} // namespace

TEST_F(ShippedTables, EveryTableLoadsCompleteWithoutReports) {
    // The message is evaluated just when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(loadReports_.empty()) << loadReports_.front();
    const auto& t = *tables_;
    // The sizes stand in the order of TableNames(), which supplies the name for a failure. Keep
    // both in step: a table added in the wrong place would be reported under another's name.
    size_t sizes[] = {t.itemData.properties.size(),
                      t.rewardBoxItemData.properties.size(),
                      t.bubbleCostData.properties.size(),
                      t.eventItemSpawnRateData.properties.size(),
                      t.limitedGoodsData.properties.size(),
                      t.inventoryCostData.items.size(),
                      t.characterData.properties.size(),
                      t.orderOriginData.properties.size(),
                      t.orderEventData.Properties.size(),
                      t.orderFixedData.properties.size(),
                      t.eventItemData.properties.size(),
                      t.levelUpRewardData.properties.size(),
                      t.dailyQuestData.properties.size(),
                      t.customQuestData.properties.size(),
                      t.passManagerData.properties.size(),
                      t.passRewardData.properties.size(),
                      t.eventScheduleData.properties.size(),
                      t.levelUpExpData.properties.size(),
                      t.cutSceneData.properties.size(),
                      t.dailyGiftData.properties.size(),
                      t.dailyBonusRewardData.properties.size(),
                      t.buildData.properties.size(),
                      t.doubleUpgradeData.properties.size()};
    // Stops the test if a table was added to one list and not to the other, since the loop uses
    // one index for both.
    ASSERT_EQ(std::size(sizes), GameTables::TableNames().size());
    for (size_t i = 0; i < std::size(sizes); ++i) {
        EXPECT_GT(sizes[i], 0u) << GameTables::TableNames()[i];
    }
}

TEST_F(ShippedTables, ChainsRunFromLevelOneWithoutGapsOrRepeats) {
    for (const auto& [group, rows] : chains_) {
        for (size_t i = 0; i < rows.size(); ++i) {
            // Levels 1, 2, 4 fail at the third row, where 3 is expected. Other tests rely on this
            // when they take the last row as the top level, and on the single kind when they judge
            // a chain by one of its rows.
            EXPECT_EQ(rows[i].value, static_cast<int>(i) + 1) << "group " << group;
            EXPECT_EQ(rows[i].mergeItemType, rows[0].mergeItemType) << "group " << group;
        }
    }
}

TEST_F(ShippedTables, TheItemsTheRulesNameExistWithTheirKinds) {
    struct Named {
        int group;
        int value;
        MergeItemType kind;
    };
    // Where a tool or chest is listed at level 3, levels 1 and 2 are covered as well, because
    // chains have no gaps. The kind is checked too, since an item with the right id and the wrong
    // kind would behave differently.
    const Named named[] = {
        // the new player's board and its guide generator
        {1, 1, MergeItemType::Object},
        {1, 3, MergeItemType::Object},
        {2, 2, MergeItemType::Object},
        {200, 1, MergeItemType::Origin},
        {200, 2, MergeItemType::Origin},
        {200, 3, MergeItemType::Origin},
        // the sale exchange, the expired bubble and the expansion row
        {202, 1, MergeItemType::Origin},
        {500, 1, MergeItemType::Origin},
        {501, 1, MergeItemType::Gold},
        {601, 5, MergeItemType::Dia},
        // power mode, the energy icon, order energy rewards, fixed-order and portal gifts
        {700, 3, MergeItemType::Origin},
        {401, 4, MergeItemType::Energy},
        {400, 3, MergeItemType::Origin},
        {9000, 3, MergeItemType::Origin},
        {6666, 1, MergeItemType::MagicPot},
        {6666, 3, MergeItemType::MagicPot},
        // magic tools at levels 1 to 3 and the chests the teapot pours
        {1001, 3, MergeItemType::MagicTool_Wand},
        {1002, 3, MergeItemType::MagicTool_Scissor},
        {1003, 3, MergeItemType::MagicTool_Battery},
        {1004, 3, MergeItemType::MagicTool_Joker},
        {1005, 3, MergeItemType::MagicTool_Opener},
        {1006, 3, MergeItemType::MagicTool_Dart},
        {20201, 3, MergeItemType::Origin},
        {20202, 3, MergeItemType::Origin},
        {20200, 3, MergeItemType::Origin},
        // event generators and treats, season treats
        {9001, 4, MergeItemType::Origin},
        {9002, 4, MergeItemType::Origin},
        {9101, 1, MergeItemType::Object},
        {20203, 3, MergeItemType::Object},
        {20205, 3, MergeItemType::Object},
        {20208, 3, MergeItemType::Object},
        {2, 8, MergeItemType::Object},
        {501, 5, MergeItemType::Gold},
    };
    for (const auto& n : named) {
        const auto* row = Find(n.group, n.value);
        // Must be an ASSERT: the next line reads through the pointer.
        ASSERT_NE(row, nullptr) << n.group << "_" << n.value;
        EXPECT_EQ(row->mergeItemType, n.kind) << n.group << "_" << n.value;
    }
    // Tools and teapots stop at level 3: their scopes and rates exist for three levels only.
    for (int group : {1001, 1002, 1003, 1004, 1005, 1006, 6666}) {
        EXPECT_EQ(TopValue(group), 3) << group;
    }
    // The first row of each currency kind is a chain with three levels at least (merge bonus).
    for (auto kind :
         {MergeItemType::Star, MergeItemType::Energy, MergeItemType::Gold, MergeItemType::Dia}) {
        // Searches the item table in file order, so the row found depends on which chain of that
        // kind is listed first. Placing a new, shorter chain of the same kind ahead of it would
        // change the result.
        auto it =
            std::find_if(tables_->itemData.properties.begin(), tables_->itemData.properties.end(),
                         [&](const BoardItemProperty& r) { return r.mergeItemType == kind; });
        ASSERT_NE(it, tables_->itemData.properties.end());
        EXPECT_GE(TopValue(it->group), 3) << it->group;
    }
    // The list above has already asserted that 501_5 exists, so the pointer is not null here.
    EXPECT_GT(Find(501, 5)->reward, 0);
}

TEST_F(ShippedTables, GeneratorsCanAlwaysPickWhatTheyThrow) {
    for (const auto& [group, rows] : chains_) {
        for (const auto& row : rows) {
            // A row can throw things in two ways: a fixed list of items with a weight for each
            // draw, or whole chains chosen by group. The fixed list is looked at first, and a row
            // that has one is not held to the rules for chains.
            bool spawns = !row.spawnGroupIds.empty() || !row.spawnItems.empty();
            if (row.mergeItemType == MergeItemType::MagicPot || !spawns) {
                continue;
            }
            std::string id = std::to_string(group) + "_" + std::to_string(row.value);
            if (!row.spawnItems.empty()) {
                // Single weights may be zero, but the sum may not, as a weighted draw needs
                // something to draw from.
                int total =
                    std::accumulate(row.spawnValueRates.begin(), row.spawnValueRates.end(), 0);
                EXPECT_GT(total, 0) << id;
                continue;
            }
            // Level weights exist for generator levels 3 to 8 only. The row lists one entry for
            // each level they can give, which is what the new-generator popup shows.
            if (row.unlockDuration == 0) {
                EXPECT_GE(row.value, 3) << id;
                EXPECT_LE(row.value, 8) << id;
                game::BoardSpawnRates rates;
                rates.SetLevel(row.value);
                // The expected count comes from BoardSpawnRates itself, so changing the level
                // weights there without changing the generator rows makes this fail.
                EXPECT_EQ(row.spawnValueRates.size(), rates.GetRates().size())
                    << id << " must list the levels it makes";
            } else {
                // A row with an unlock time is free of the level range above and just has to list
                // something.
                EXPECT_FALSE(row.spawnValueRates.empty()) << id;
            }
            // The two lists are parallel, the rate at i belonging to the group at i, and the loop
            // below indexes both.
            ASSERT_EQ(row.spawnGroupIds.size(), row.spawnGroupRates.size()) << id;
            for (size_t i = 0; i < row.spawnGroupIds.size(); ++i) {
                EXPECT_GT(row.spawnGroupRates[i], 0) << id;
                // A group that no table defines has a top level of 0, so this catches generators
                // that throw a chain that does not exist.
                EXPECT_GT(TopValue(row.spawnGroupIds[i]), 0) << id;
            }
            // A new player is at level 0.
            EXPECT_TRUE(row.spawnUserLvs.empty() || row.spawnUserLvs[0] == 0)
                << id << " must open its first chain at once";
            EXPECT_GT(row.chargeInterval, 0) << id;
            EXPECT_GT(row.fullChargeInterval, 0) << id;
        }
    }
}

// Follows each customer-order row to the top row of its generator and from there to the chains it
// throws. The highest level an order can ask for must exist in each of those chains.
TEST_F(ShippedTables, OrdersAskOnlyForLevelsTheirGeneratorsMake) {
    std::set<int> origins;
    for (const auto& row : tables_->orderOriginData.properties) {
        origins.insert(row.originGroup);
        // at() throws for an origin without a chain, which fails the test instead of adding an
        // empty chain to the map.
        const auto& top = chains_.at(row.originGroup).back();
        ASSERT_EQ(top.mergeItemType, MergeItemType::Origin) << row.originGroup;
        ASSERT_FALSE(top.spawnGroupIds.empty()) << row.originGroup;
        for (int chain : top.spawnGroupIds) {
            // Orders cap the levels they ask by the chain's shop type, else by its top.
            int cap = TopValue(chain);
            switch (chains_.at(chain).back().shopType) {
            case game::ShopType::A:
                cap = 12;
                break;
            case game::ShopType::B:
                cap = 10;
                break;
            case game::ShopType::C:
                cap = 6;
                break;
            default:
                break;
            }
            // For a chain of shop type B the cap is 10. If the row asks for up to 12 and the chain
            // ends at 8, the order could ask for level 10 and this fails; if the row asks for up
            // to 7, it passes. Without a shop type the cap is the top level, so the check holds by
            // itself.
            EXPECT_LE(std::min(row.mergeScopeMax, cap), TopValue(chain))
                << "origin " << row.originGroup << " chain " << chain;
        }
        // The start value has to be 0.f. With a plain 0 the sum would be kept as an int and
        // weights such as 0.5 would be cut to nothing.
        float weights =
            std::accumulate(row.orderCountRates.begin(), row.orderCountRates.end(), 0.f);
        EXPECT_GT(weights, 0.f) << row.originGroup;
        EXPECT_GE(row.rewardGold2, row.rewardGold1) << row.originGroup;
        EXPECT_GE(row.rewardGold3, row.rewardGold2) << row.originGroup;
        // A rate of -1 marks a row without an energy reward, so its value is not looked up. Other
        // rows must name a level of chain 400 that exists.
        if (row.energySpawnRate != -1) {
            EXPECT_NE(Find(400, row.energySpawnValue), nullptr) << row.originGroup;
        }
    }
    // The two scripted first orders of the café and every generator handed out by level.
    EXPECT_NE(Find(1, 2), nullptr);
    EXPECT_NE(Find(1, 3), nullptr);
    for (int generator : {200, 700, 800, 900}) {
        EXPECT_TRUE(origins.count(generator)) << generator;
    }
    // Each origin's rows cover every order number: the last row is open-ended.
    std::map<int, int> lastRange;
    for (const auto& row : tables_->orderOriginData.properties) {
        // An origin seen for the first time starts at 0, so its first range must be positive and
        // each later one larger than the one before. Rows of different origins may be mixed, but
        // the rows of one origin must stand in rising order.
        EXPECT_GT(row.orderNumRange, lastRange[row.originGroup]) << row.originGroup;
        lastRange[row.originGroup] = row.orderNumRange;
    }
    for (const auto& [group, range] : lastRange) {
        EXPECT_GE(range, 100000) << group;
    }
}

TEST_F(ShippedTables, LevelsRunWithoutGapsAndRewardsFollowThem) {
    const auto& exp = tables_->levelUpExpData.properties;
    for (size_t i = 0; i < exp.size(); ++i) {
        EXPECT_EQ(exp[i].level, static_cast<int>(i) + 1);
        if (i > 0) {
            // Equal needs for two neighbouring levels are accepted; a drop is not.
            EXPECT_GE(exp[i].exp, exp[i - 1].exp) << exp[i].level;
        }
    }
    std::set<int> rewarded;
    const auto& rewards = tables_->levelUpRewardData.properties;
    for (size_t i = 0; i < rewards.size(); ++i) {
        const auto& row = rewards[i];
        // insert reports false in its second part when the level was there already, which makes a
        // repeated row fail.
        EXPECT_TRUE(rewarded.insert(row.level).second) << row.level;
        // The row at position n - 1 is the one the level screen pays for level n.
        EXPECT_EQ(row.level, static_cast<int>(i) + 1);
        EXPECT_LE(row.level, static_cast<int>(exp.size()));
        EXPECT_FALSE(row.rewards.empty()) << row.level;
    }
    // Every level up to the last one pays something.
    EXPECT_EQ(rewarded.size(), exp.size() - 1);
}

TEST_F(ShippedTables, EveryItemHasItsNameInEveryLanguage) {
    std::ifstream in(engine::Engine::SourceAssetsDir() / "strings" / "Item.json");
    ASSERT_TRUE(in);
    auto strings = nlohmann::json::parse(in);
    const char* languages[] = {"en", "ko", "ja", "zh-Hans", "zh-Hant"};
    // An ASSERT inside this lambda leaves the lambda, not the test, so one missing text is
    // reported and the remaining items are still checked. The contains checks also come first
    // because operator[] on a json object that is not const would add the missing key.
    auto expectText = [&](const std::string& id) {
        ASSERT_TRUE(strings.contains(id)) << id;
        for (const char* lang : languages) {
            ASSERT_TRUE(strings[id].contains(lang)) << id << " " << lang;
            EXPECT_FALSE(strings[id][lang].get<std::string>().empty()) << id << " " << lang;
        }
    };
    for (const auto& [group, rows] : chains_) {
        expectText("item_group_" + std::to_string(group));
        expectText("item_desc_" + std::to_string(group));
        for (const auto& row : rows) {
            expectText("item_name_" + std::to_string(group) + "_" + std::to_string(row.value));
        }
    }
}

// Every text the tables point at, in the string table the game files it under, in every
// language: characters' names, customers' quest titles, cutscene titles and lines, and the
// five lines of each floor's manager (the manager's skin carries the floor's number).
TEST_F(ShippedTables, EveryTextTheTablesNameIsInItsStringTableInEveryLanguage) {
    // Maps the name of a string table to the ids that must be in it. The ids are collected first
    // so that each string file is loaded once.
    std::map<std::string, std::vector<std::string>> ids;
    for (const auto& row : tables_->characterData.properties) {
        ids["Character"].push_back(fmt::format("character_name_{}", row.id));
    }
    ids["Customer"].push_back("customer");
    for (const auto& row : tables_->customQuestData.properties) {
        ids["Customer"].push_back(fmt::format("customer_quest_{}", row.characterId));
    }
    for (const auto& [id, lines] : tables_->cutSceneData.properties) {
        ids["CutScene"].push_back(fmt::format("cutscene_{}", id));
        // Lines of a cutscene are numbered from 1, and the id without a line number is the title.
        // A scene 3 with two lines needs cutscene_3, cutscene_3_1 and cutscene_3_2.
        for (size_t n = 1; n <= lines.size(); ++n) {
            ids["CutScene"].push_back(fmt::format("cutscene_{}_{}", id, n));
        }
    }
    for (const auto& build : tables_->buildData.properties) {
        for (int n = 1; n <= 5; ++n) {
            ids["Manager"].push_back(fmt::format("manager_{}_{}", build.id, n));
        }
    }
    for (const auto& [name, wanted] : ids) {
        auto table = engine::StringTable::Load(engine::Engine::SourceAssetsDir() / "strings" /
                                               (name + ".json"));
        ASSERT_TRUE(table) << name;
        EXPECT_EQ(table->name(), name);
        for (const auto& id : wanted) {
            for (const auto& lang : engine::Localization::GameLocales()) {
                const std::string* text = table->Find(id, lang);
                // Tells a missing text (null) from an empty one before reading it; both count as
                // failures.
                EXPECT_TRUE(text && !text->empty()) << name << " " << id << " " << lang;
            }
        }
    }
}

// A string file names each id once: with an id written twice, one of its texts never shows.
TEST_F(ShippedTables, EveryStringFileNamesEachIdOnce) {
    for (const auto& entry :
         std::filesystem::directory_iterator(engine::Engine::SourceAssetsDir() / "strings")) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        ASSERT_TRUE(in) << entry.path();
        std::set<std::string> seen;
        std::vector<std::string> repeated;
        // Repeats have to be caught while parsing, because the finished json object holds one
        // value per key and shows no trace of a second. Depth 1 is the level of the ids. The
        // language codes lie one level deeper and recur under each id, so they must not be
        // counted. Returning true keeps what was parsed.
        nlohmann::json::parser_callback_t onKey =
            [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                if (event == nlohmann::json::parse_event_t::key && depth == 1 &&
                    !seen.insert(parsed.get<std::string>()).second) {
                    repeated.push_back(parsed.get<std::string>());
                }
                return true;
            };
        // The last argument turns exceptions off, so a file that is not valid JSON gives a
        // discarded value and the loop goes on to the next file.
        auto strings = nlohmann::json::parse(in, onKey, false);
        EXPECT_FALSE(strings.is_discarded()) << entry.path();
        EXPECT_TRUE(repeated.empty()) << entry.path().filename() << " repeats "
                                      << fmt::format("{}", fmt::join(repeated, ", "));
    }
}

TEST_F(ShippedTables, CutscenesAndFloorsTheGameStartsWithExist) {
    for (int id : {1, 2, 3, 1000}) {
        EXPECT_TRUE(tables_->cutSceneData.properties.count(id)) << id;
    }
    std::set<int> builds;
    for (const auto& build : tables_->buildData.properties) {
        builds.insert(build.id);
        // The four cost lists are visited through pointers, which avoids copying them.
        for (const auto* costs : {&build.decoItemCosts1, &build.decoItemCosts2,
                                  &build.decoItemCosts3, &build.decoItemCosts4}) {
            EXPECT_FALSE(costs->empty()) << build.id;
        }
    }
    // The event-box rows that hand abilities out name even floors that exist.
    for (const auto& row : tables_->eventItemData.properties) {
        // Zero means that the row is not tied to a floor. A row that is must name an even floor
        // from the build table and an origin that has a level 3.
        if (row.triggerBuildNum != 0) {
            EXPECT_EQ(row.triggerBuildNum % 2, 0) << row.id;
            EXPECT_TRUE(builds.count(row.triggerBuildNum)) << row.id;
            EXPECT_NE(Find(row.triggerOriginGroup, 3), nullptr) << row.id;
        }
    }
}

TEST_F(ShippedTables, TheFirstFloorsFirstDecorationIsPaidByTheFirstOrders) {
    ASSERT_FALSE(tables_->buildData.properties.empty());
    const auto& first = tables_->buildData.properties.front();
    ASSERT_FALSE(first.decoItemCosts1.empty());
    // The first orders of the new player's generator pay one item's gold each.
    const game::OrderOriginProperty* opening = nullptr;
    // Takes the first row of origin 200. Since the order ranges of an origin rise, that is the row
    // that serves its earliest orders.
    for (const auto& row : tables_->orderOriginData.properties) {
        if (row.originGroup == 200) {
            opening = &row;
            break;
        }
    }
    ASSERT_NE(opening, nullptr);
    // Three orders of one item each must cover the price: with 10 gold an item, the first
    // decoration may cost up to 30.
    EXPECT_LE(first.decoItemCosts1.front(), 3 * opening->rewardGold1);
    // Each later floor costs more in all than the one before it.
    auto total = [](const game::OutGameBuildProperty& row) {
        // Adds up in 64 bits, so the sum of many 32-bit costs does not overflow.
        int64_t sum = 0;
        for (const auto* costs :
             {&row.decoItemCosts1, &row.decoItemCosts2, &row.decoItemCosts3, &row.decoItemCosts4}) {
            for (int32_t cost : *costs) {
                sum += cost;
            }
        }
        return sum;
    };
    // Compares neighbours and starts at the second floor. Equal totals fail, so the price has to
    // rise strictly in table order.
    for (size_t i = 1; i < tables_->buildData.properties.size(); ++i) {
        EXPECT_GT(total(tables_->buildData.properties[i]),
                  total(tables_->buildData.properties[i - 1]))
            << "floor " << i + 1;
    }
}

// Plays through the player levels. It first notes the earliest level at which each generator can
// arrive, then at each level collects the chains that the generators present can throw, and checks
// that the orders possible at that level ask for nothing else.
TEST_F(ShippedTables, EveryOrderAtEachLevelCanBeMadeFromTheGeneratorsOpenAtThatLevel) {
    // A generator here is a chain whose top row is of kind Origin and throws whole chains. Chests
    // that hold a fixed list of items do not count. The lambda needs no capture because chains_ is
    // a static member.
    auto isGenerator = [](int group) {
        auto it = chains_.find(group);
        return it != chains_.end() && it->second.back().mergeItemType == MergeItemType::Origin &&
               !it->second.back().spawnGroupIds.empty();
    };
    // The level at which each generator first reaches the player: the café's machine stands on
    // the new player's board; the event box and the level rewards hand out the others. Rows
    // keyed by an order number or a floor count may come at any level.
    std::map<int, int> arrives{{200, 1}};
    auto offer = [&](int group, int level) {
        if (isGenerator(group)) {
            // emplace leaves an existing entry alone, and the next line then keeps the lower
            // level. A generator offered at level 7 and again at level 4 is noted as arriving at
            // 4.
            auto [it, added] = arrives.emplace(group, level);
            it->second = std::min(it->second, level);
        }
    };
    for (const auto& row : tables_->eventItemData.properties) {
        for (const auto& item : row.addItems) {
            // Rows without a user level have 0 there, which is raised to 1, the first level that
            // the loop below visits.
            offer(item.group, std::max(row.triggerUserLv, 1));
        }
        if (row.addItemGroup != 0) {
            EXPECT_GT(TopValue(row.addItemGroup), 0) << "event spawn of row " << row.id;
        }
    }
    for (const auto& row : tables_->levelUpRewardData.properties) {
        for (const auto& reward : row.rewards) {
            if (reward.type == game::ItemType::BoardItem) {
                // The value has the form group_level, so "200_1" yields group 200. The level
                // within the chain does not matter for when the generator arrives.
                offer(std::stoi(reward.value.substr(0, reward.value.find('_'))), row.level);
            }
        }
    }
    // Holds the same caps as the test of order levels above; change them together.
    auto orderCap = [](int chain) {
        switch (chains_.at(chain).back().shopType) {
        case game::ShopType::A:
            return 12;
        case game::ShopType::B:
            return 10;
        case game::ShopType::C:
            return 6;
        default:
            return TopValue(chain);
        }
    };

    const int maxLevel = static_cast<int>(tables_->levelUpExpData.properties.size());
    for (int level = 1; level <= maxLevel; ++level) {
        auto open = [&](int generator) {
            // A generator that is not in the map is never handed out and counts as closed.
            auto it = arrives.find(generator);
            return it != arrives.end() && it->second <= level;
        };
        // The chains that the open generators throw at this level.
        std::set<int> spawnable;
        for (const auto& [generator, first] : arrives) {
            if (first > level) {
                continue;
            }
            for (const auto& row : chains_.at(generator)) {
                for (size_t i = 0; i < row.spawnGroupIds.size(); ++i) {
                    // A chain with no entry in spawnUserLvs is open from the start. With groups 1,
                    // 2, 3 and levels 0, 5, a player at level 3 gets chains 1 and 3, and chain 2
                    // follows at level 5.
                    if (i >= row.spawnUserLvs.size() || row.spawnUserLvs[i] <= level) {
                        spawnable.insert(row.spawnGroupIds[i]);
                    }
                }
            }
        }
        auto expectMakeable = [&](int chain, int lo, int hi, const std::string& what) {
            EXPECT_TRUE(spawnable.count(chain))
                << what << " asks for chain " << chain << " at level " << level;
            EXPECT_GE(lo, 1) << what << " chain " << chain;
            EXPECT_LE(hi, TopValue(chain)) << what << " chain " << chain;
        };
        // Customer orders of every open origin, at every order number its rows serve.
        for (const auto& row : tables_->orderOriginData.properties) {
            if (!open(row.originGroup)) {
                continue;
            }
            // The chains are not filtered by player level here. Orders may ask for whatever the
            // top row of the generator lists, so each of those chains must be obtainable as soon
            // as the generator is open.
            for (int chain : chains_.at(row.originGroup).back().spawnGroupIds) {
                int cap = orderCap(chain);
                // The cap applies to both ends, so a scope of 7 to 9 under a cap of 6 becomes 6 to
                // 6 and not an empty range.
                expectMakeable(chain, std::min(row.mergeScopeMin, cap),
                               std::min(row.mergeScopeMax, cap),
                               "origin " + std::to_string(row.originGroup));
            }
        }
        if (open(200)) {
            expectMakeable(1, 2, 3, "the café's first two orders");
        }
        // Scripted order events can fire once all their origins are open.
        for (const auto& row : tables_->orderEventData.Properties) {
            // Works on a copy, because the required origin is added to the list and the loaded
            // table must stay as it is.
            auto groups = row.originGroups;
            if (row.requiredOriginGroup != 0) {
                groups.push_back(row.requiredOriginGroup);
            }
            if (!std::all_of(groups.begin(), groups.end(), open)) {
                continue;
            }
            for (int origin : groups) {
                for (int chain : chains_.at(origin).back().spawnGroupIds) {
                    // Scripted orders are limited by the top level of the chain alone; the caps by
                    // shop type are not applied to them.
                    expectMakeable(chain, std::min(row.mergeScopeMin, TopValue(chain)),
                                   std::min(row.mergeScopeMax, TopValue(chain)),
                                   "order event " + std::to_string(row.triggerTotalOrderNum));
                }
            }
        }
    }
    // Every generator that has customer rows reaches the player at some level.
    for (const auto& row : tables_->orderOriginData.properties) {
        // Without this an order row whose generator is never handed out would go unnoticed, since
        // the loop above skips closed origins.
        EXPECT_TRUE(arrives.count(row.originGroup)) << row.originGroup;
    }
}

TEST_F(ShippedTables, DailyQuestsFillADayEachWithItsOwnActionAndARealReward) {
    std::set<game::GameActionType> actions;
    int daily = 0;
    for (const auto& row : tables_->dailyQuestData.properties) {
        if (row.questType != game::QuestType::Daily) {
            continue;
        }
        ++daily;
        // Claims are kept per action: two daily rows of one action would share one claim.
        EXPECT_TRUE(actions.insert(row.actionType).second) << "quest " << row.id;
        EXPECT_GT(row.goal, 0) << "quest " << row.id;
        EXPECT_GT(row.rewardQty, 0) << "quest " << row.id;
        if (row.rewardType == game::ItemType::BoardItem) {
            // A board item is given as text that must parse to a group and a level, and that pair
            // must exist. The ASSERT comes before the result is read.
            auto id = game::GameResLoader::ParseIdentity(row.rewardValue);
            ASSERT_TRUE(id) << "quest " << row.id;
            EXPECT_NE(Find(id->first, id->second), nullptr) << "quest " << row.id;
        } else {
            // Rewards that are not board items must be one of these four currencies; another kind
            // fails here.
            EXPECT_TRUE(row.rewardType == game::ItemType::Gold ||
                        row.rewardType == game::ItemType::Energy ||
                        row.rewardType == game::ItemType::Dia ||
                        row.rewardType == game::ItemType::Star)
                << "quest " << row.id;
        }
    }
    // A day has five, and one more besides the magic-pot quest that waits for the pot.
    EXPECT_GT(daily, game::QuestManager::QUEST_COUNT);
    // The day's total reward.
    EXPECT_NE(Find(game::QuestManager::kTotalRewardGroup, game::QuestManager::kTotalRewardValue),
              nullptr);
}
