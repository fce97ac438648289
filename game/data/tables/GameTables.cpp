/*
 * Fills the balance tables from one JSON file each and leaves out rows that break the rules, so
 * one bad row does not cost the whole table. ReadRows turns a file into numbered rows, Fill passes
 * them through the table's check and adds those that pass, and Report logs each refusal and marks
 * the table as damaged. The Known sets carry item, group, character and pass ids from the tables
 * that define them to those that name them, which fixes the order of calls in Load. Season event
 * files come last and are accepted or refused whole.
 */
#include "game/data/tables/GameTables.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/json/JsonDocument.h"
#include "game/data/GameRun.h"

namespace game {

namespace {

constexpr std::string_view kSource = "GameTables";

// The tables refused in whole or in part by the Load under way.
std::vector<std::string>* damagedDuringLoad = nullptr;

// Does nothing outside a Load, when the pointer is null. The search keeps one entry per table
// however many of its rows are refused.
void NoteDamaged(std::string_view table) {
    if (damagedDuringLoad && std::find(damagedDuringLoad->begin(), damagedDuringLoad->end(),
                                       table) == damagedDuringLoad->end()) {
        damagedDuringLoad->emplace_back(table);
    }
}

// What is wrong with a row: the field (empty for the row as a whole) and why.
struct RowError {
    std::string field;
    std::string what;
};
using Verdict = std::optional<RowError>;

// The number travels with the row because refused rows are dropped along the way, after which the
// position in the vector no longer tells the place in the file.
template <class Row>
struct ParsedRow {
    int number;
    Row row;
};

// A refusal reads like "ItemData row 7 field value: levels start at 1; the row is left out". Since
// this also marks the table as damaged, a check needs only to return its error.
void Report(std::string_view table, int number, const RowError& error) {
    NoteDamaged(table);
    if (error.field.empty()) {
        engine::Log::Warn(kSource, "{} row {}: {}; the row is left out", table, number, error.what);
    } else {
        engine::Log::Warn(kSource, "{} row {} field {}: {}; the row is left out", table, number,
                          error.field, error.what);
    }
}

// The JSON reader reports "path: what"; the path starts with the row's member.
RowError SplitReadError(const std::string& error) {
    // The text "bubbleCost: expected a number" splits into the field bubbleCost and the rest. A
    // message that begins with "expected" is about the row itself, so it stays whole even if a
    // colon follows later.
    auto colon = error.find(": ");
    if (colon == std::string::npos || error.rfind("expected", 0) == 0) {
        return {"", error};
    }
    // The 2 skips the colon and the space after it.
    return {error.substr(0, colon), error.substr(colon + 2)};
}

// Gives no value when the file cannot be opened, is not valid JSON or does not hold an array. Each
// case marks the table as damaged and logs an error, and the caller goes on with no rows.
std::optional<engine::Json> ReadArrayFile(const std::filesystem::path& dir,
                                          std::string_view table) {
    auto path = dir / (std::string(table) + ".json");
    // Binary mode hands the bytes to the parser as they are stored, without newline translation on
    // Windows.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        NoteDamaged(table);
        engine::Log::Error(kSource, "{}: no table file at {}; the table is empty", table,
                           path.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = engine::ParseJson(text.str());
    if (!parsed) {
        NoteDamaged(table);
        engine::Log::Error(kSource, "{}: {} is not valid JSON ({}); the table is empty", table,
                           path.string(), parsed.error());
        return std::nullopt;
    }
    // An empty array passes this test, so a table may have no rows without counting as damaged.
    if (!parsed.value().is_array()) {
        NoteDamaged(table);
        engine::Log::Error(kSource, "{}: {} is not an array of rows; the table is empty", table,
                           path.string());
        return std::nullopt;
    }
    return std::move(parsed).value();
}

// Every row that reads as the row type, numbered from 1 in file order.
template <class Row>
std::vector<ParsedRow<Row>> ReadRows(const std::filesystem::path& dir, std::string_view table) {
    std::vector<ParsedRow<Row>> rows;
    auto json = ReadArrayFile(dir, table);
    if (!json) {
        return rows;
    }
    // Counts refused entries too, because it goes up before the tests below. If the second of
    // three entries is broken, the rows returned carry the numbers 1 and 3.
    int number = 0;
    for (const auto& item : *json) {
        ++number;
        if (!item.is_object()) {
            Report(table, number, {"", std::string("expected an object, got ") + item.type_name()});
            continue;
        }
        // A new row for each entry starts from the member defaults, so no value is carried over
        // from the entry before.
        Row row{};
        auto status = engine::ReadJson(item, row);
        if (!status) {
            Report(table, number, SplitReadError(status.error()));
            continue;
        }
        rows.push_back({number, std::move(row)});
    }
    return rows;
}

// Keeps the rows that pass the check and hands them to the table.
template <class Row, class Table>
void Fill(Table& table, std::vector<ParsedRow<Row>> rows, std::string_view name,
          const std::function<Verdict(const Row&)>& check) {
    // Clearing comes before the rows are looked at, so a table whose file could not be read ends
    // up empty instead of keeping the rows of an earlier Load.
    table.Clear();
    for (auto& parsed : rows) {
        // The check runs once per row and in file order. The checks of BuildData and
        // DoubleUpgradeData count the rows they accept and depend on both.
        if (auto error = check(parsed.row)) {
            Report(name, parsed.number, *error);
            continue;
        }
        table.AddItem(std::move(parsed.row));
    }
}

// Identity texts "group_value": exactly two integer parts.
std::optional<std::pair<int32_t, int32_t>> ParseIdentity(std::string_view text) {
    // Splits at the first underscore, so "12_3" gives group 12 and value 3. "1_2_3" fails because
    // its second part, "2_3", is not wholly a number.
    auto underscore = text.find('_');
    if (underscore == std::string_view::npos) {
        return std::nullopt;
    }
    auto parse = [](std::string_view part) -> std::optional<int32_t> {
        int32_t n = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        // from_chars stops at the first character it cannot use and still reports success, so the
        // end pointer is compared as well: "5a" would otherwise read as 5. A number too large for
        // 32 bits sets ec and fails here too.
        if (part.empty() || ec != std::errc{} || ptr != part.data() + part.size()) {
            return std::nullopt;
        }
        return n;
    };
    auto group = parse(text.substr(0, underscore));
    auto value = parse(text.substr(underscore + 1));
    if (!group || !value) {
        return std::nullopt;
    }
    return std::pair{*group, *value};
}

// What the other tables may name.
struct Known {
    // LoadItemTables rebuilds the item and group sets on each of its passes, so they are final
    // only once it has returned.
    std::set<std::pair<int32_t, int32_t>> items;
    std::set<int32_t> groups;
    // Filled by LoadCharacterData from the rows it kept. A table that names characters must be
    // loaded after it, or its references would find an empty set.
    std::set<int32_t> characters;
    // Filled by LoadPassManagerData and read by LoadPassRewardData, which must therefore run
    // later.
    std::set<int32_t> passes;

    // Tells a malformed text from a well-formed one that names nothing: "12" fails as an identity,
    // while "12_99" fails as an unknown item when group 12 has no value 99.
    Verdict Item(const std::string& field, const std::string& text) const {
        auto id = ParseIdentity(text);
        if (!id) {
            return RowError{field, "\"" + text + "\" is not an item identity group_value"};
        }
        if (!items.count(*id)) {
            return RowError{field, "\"" + text + "\" names no item"};
        }
        return std::nullopt;
    }
    // A group counts as known as soon as one item or reward box row carries it, whatever its
    // level.
    Verdict Group(const std::string& field, int32_t group) const {
        if (!groups.count(group)) {
            return RowError{field, "group " + std::to_string(group) + " has no item rows"};
        }
        return std::nullopt;
    }
    // Needs the character set to be filled already; an id of a character whose own row was refused
    // is unknown here as well.
    Verdict Character(const std::string& field, int32_t id) const {
        if (!characters.count(id)) {
            return RowError{field, "character " + std::to_string(id) + " does not exist"};
        }
        return std::nullopt;
    }
    // A reward: a known kind, and for board items an existing item.
    Verdict Reward(const std::string& field, ItemType type, const std::string& value) const {
        // The kind is tested before the value, so an unknown number is reported as such and its
        // value is never read.
        if (!engine::EnumToName(type)) {
            return RowError{field,
                            "unknown reward kind " + std::to_string(static_cast<int32_t>(type))};
        }
        // Board items alone have their value looked up. For the other kinds the value passes as it
        // is.
        if (type == ItemType::BoardItem) {
            return Item(field, value);
        }
        return std::nullopt;
    }
};

// An enum variable can hold a number that no member has, so the name lookup serves as the range
// test. For QuestType the numbers 1 to 3 have names, and a 0 or a 4 is refused with its number in
// the message.
template <engine::NamedEnum E>
Verdict NamedMember(const std::string& field, E value) {
    if (!engine::EnumToName(value)) {
        return RowError{field, "unknown member " +
                                   std::to_string(static_cast<std::underlying_type_t<E>>(value))};
    }
    return std::nullopt;
}

// Zero is allowed and an empty list passes. The message counts from 1, so the weights 10, 0, -5
// are refused with "weight 3 is negative".
template <class T>
Verdict NonNegative(const std::string& field, const std::vector<T>& weights) {
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] < 0) {
            return RowError{field, "weight " + std::to_string(i + 1) + " is negative"};
        }
    }
    return std::nullopt;
}

// Chain levels and level-table rows count from 1.
Verdict LevelFromOne(const std::string& field, int32_t level) {
    if (level < 1) {
        return RowError{field, "levels start at 1"};
    }
    return std::nullopt;
}

// Parallel reward columns must line up.
Verdict SameLength(const std::string& field, size_t expected, size_t actual) {
    // The field named in the error is the list measured by the actual length, while expected is
    // the length of the column it must follow.
    if (expected != actual) {
        return RowError{field, "has " + std::to_string(actual) + " entries, expected " +
                                   std::to_string(expected)};
    }
    return std::nullopt;
}

Verdict Date(const std::string& field, const std::vector<int16_t>& date) {
    // The size is tested first because the tests after it index the second and third entries,
    // which a shorter list does not have.
    if (date.size() != 3 || date[1] < 1 || date[1] > 12 || date[2] < 1 || date[2] > 31) {
        return RowError{field, "expected {year, month, day}"};
    }
    return std::nullopt;
}

// A work item's cycle stays at least a second long at its highest charge level.
Verdict WorkRow(const std::string& field, const OutGameBuildWorkItemProperty& work) {
    // Comes first because the cycle test below multiplies by maxLevel - 1, which must not be
    // negative.
    if (work.maxLevel < 1) {
        return RowError{field + ".maxLevel", "levels start at 1"};
    }
    // One message covers all six numbers, so the error names the work item and not the single
    // member. Zero is allowed here, though a duration of 0 still fails the cycle test.
    for (int32_t value : {work.duration, work.decreaseDuration, work.value, work.addValue,
                          work.cost, work.addCost}) {
        if (value < 0) {
            return RowError{field, "has a negative value"};
        }
    }
    // Level 1 runs the full duration and each further level takes decreaseDuration off. With 60
    // and 5, a maxLevel of 12 leaves 60 - 55 = 5 and passes, while 13 leaves 0 and is refused. The
    // product is formed in 64 bits because two large 32-bit values would overflow.
    if (static_cast<int64_t>(work.duration) -
            static_cast<int64_t>(work.decreaseDuration) * (work.maxLevel - 1) <
        1) {
        return RowError{field + ".decreaseDuration", "the cycle runs out before the top level"};
    }
    return std::nullopt;
}

// A floor's decorations: unique indices across its groups, and prices and experience that are
// not negative and not longer than the group they price.
Verdict DecoGroups(const OutGameBuildProperty& row) {
    // The three pointer arrays let one loop walk the numbered members. Entry g of each belongs to
    // the same group, so they must list the members in the same order.
    const std::vector<int32_t>* idx[] = {&row.decoItems1, &row.decoItems2, &row.decoItems3,
                                         &row.decoItems4};
    const std::vector<int32_t>* costs[] = {&row.decoItemCosts1, &row.decoItemCosts2,
                                           &row.decoItemCosts3, &row.decoItemCosts4};
    const std::vector<int32_t>* exps[] = {&row.decoItemExps1, &row.decoItemExps2,
                                          &row.decoItemExps3, &row.decoItemExps4};
    // Lives outside the group loop, so an index used in group 1 is also refused in group 3.
    std::set<int32_t> seen;
    for (size_t g = 0; g < 4; ++g) {
        auto group = std::to_string(g + 1);
        for (int32_t i : *idx[g]) {
            // The second part of the result is false when the set already held the index.
            if (!seen.insert(i).second) {
                return RowError{"decoItems" + group, "index " + std::to_string(i) + " repeats"};
            }
        }
        // The name goes along with the list so that the error can say which column and group
        // failed, such as decoItemCosts2.
        for (auto [list, name] :
             {std::pair{costs[g], "decoItemCosts"}, {exps[g], "decoItemExps"}}) {
            // A shorter list is accepted: a group of five decorations may have three costs, but
            // not six.
            if (list->size() > idx[g]->size()) {
                return RowError{name + group, "is longer than its group"};
            }
            if (auto error = NonNegative(name + group, *list)) {
                return error;
            }
        }
    }
    return std::nullopt;
}

// Runs checks in order; the first failure wins.
Verdict FirstOf(std::initializer_list<std::function<Verdict()>> checks) {
    // The list holds functions rather than results, so a check does not run until those before it
    // have passed. Callers rely on this where a later check computes with values that an earlier
    // one has validated.
    for (const auto& check : checks) {
        if (auto error = check()) {
            return error;
        }
    }
    return std::nullopt;
}

// The spawn data common to item rows and reward boxes.
Verdict SpawnList(const Known& known, const std::vector<std::string>& spawnItems,
                  const std::vector<int32_t>& spawnValueRates) {
    // Items are looked up before the lengths are compared, so an unknown item is the first thing
    // reported.
    for (size_t i = 0; i < spawnItems.size(); ++i) {
        if (auto error = known.Item("spawnItems", spawnItems[i])) {
            return error;
        }
    }
    // Weights pair with items by position, so each item needs one. Extra weights at the end are
    // allowed but must not be negative either.
    if (spawnValueRates.size() < spawnItems.size()) {
        return RowError{"spawnValueRates", "has fewer weights than spawnItems has items"};
    }
    return NonNegative("spawnValueRates", spawnValueRates);
}

// Depends on the item and group sets, so its answer can change from one pass of LoadItemTables to
// the next as rows drop out.
Verdict CheckItem(const Known& known, const BoardItemProperty& row) {
    return FirstOf({
        [&] { return NamedMember("mergeItemType", row.mergeItemType); },
        [&] { return NamedMember("shopType", row.shopType); },
        [&] { return LevelFromOne("value", row.value); },
        [&] { return SpawnList(known, row.spawnItems, row.spawnValueRates); },
        [&]() -> Verdict {
            // A row may spawn from its own group, since that group is in the set as long as the
            // row itself is there.
            for (int32_t group : row.spawnGroupIds) {
                if (auto error = known.Group("spawnGroupIds", group)) {
                    return error;
                }
            }
            return NonNegative("spawnGroupRates", row.spawnGroupRates);
        },
    });
}

// Applies the same rules as CheckItem except for the spawn groups. A rule that concerns both kinds
// of row has to be added in both functions.
Verdict CheckRewardBox(const Known& known, const BoardRewardBoxProperty& row) {
    return FirstOf({
        [&] { return NamedMember("mergeItemType", row.mergeItemType); },
        [&] { return NamedMember("shopType", row.shopType); },
        [&] { return LevelFromOne("value", row.value); },
        [&] { return SpawnList(known, row.spawnItems, row.spawnValueRates); },
    });
}

// Item rows may name each other, so a row left out can break another: drop until stable.
template <class Row, class Checker>
void DropBrokenItems(std::vector<ParsedRow<Row>>& rows, std::string_view name, Known& known,
                     const Checker& check, bool& changed) {
    // The loop has no step of its own, because erase already returns the next row and stepping
    // again would skip it.
    for (auto it = rows.begin(); it != rows.end();) {
        if (auto error = check(known, it->row)) {
            Report(name, it->number, *error);
            it = rows.erase(it);
            // The known sets still contain the erased row at this point. The flag asks the caller
            // for another pass with rebuilt sets, which finds the rows that referred to it.
            changed = true;
        } else {
            ++it;
        }
    }
}

// Each reward is spread over three columns by position. The field names come from the caller so
// that one function can serve several tables and still report the column as the table file spells
// it.
Verdict RewardColumns(const Known& known, const std::vector<ItemType>& types,
                      const std::vector<std::string>& values, const std::vector<int32_t>& qtys,
                      const std::string& typeField, const std::string& valueField,
                      const std::string& qtyField) {
    if (auto error = SameLength(qtyField, types.size(), qtys.size())) {
        return error;
    }
    // Values may be fewer than the kinds, for rewards that need none, but not more. The lengths
    // are known to differ here, so SameLength is called for its message and always returns an
    // error.
    if (values.size() > types.size()) {
        return SameLength(valueField, types.size(), values.size());
    }
    for (size_t i = 0; i < types.size(); ++i) {
        // A named constant lets both branches below yield a reference to an existing string, with
        // no copy made per reward.
        static const std::string kNone;
        // With three kinds and one value, the second and third rewards are checked with an empty
        // value. That suits a kind without a value but fails for a board item.
        const std::string& value = i < values.size() ? values[i] : kNone;
        // The error points at the column to correct: for a board item that is its identity, for
        // other kinds the kind itself.
        if (auto error = known.Reward(types[i] == ItemType::BoardItem ? valueField : typeField,
                                      types[i], value)) {
            return error;
        }
    }
    return std::nullopt;
}

// Each theme's settings file is checked whole: a broken file is logged and its theme stays
// without an event board, the others load.
std::vector<EventTypeDataSO> ReadSeasonEvents(const std::filesystem::path& dir,
                                              const Known& known) {
    std::vector<EventTypeDataSO> seasonEvents;
    std::error_code ec;
    // A missing directory gives no season events and is not recorded as damage.
    if (!std::filesystem::is_directory(dir, ec)) {
        return seasonEvents;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no defined order, so sorting makes the list and the log come out the
    // same on each run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto name = file.stem().string();
        // Returns the first rule broken, or nothing when the settings hold. It reads the current
        // file's name by reference, so it is made anew for each file.
        auto check = [&](EventTypeDataSO& data) -> Verdict {
            if (auto error = NamedMember("ContentsType", data.ContentsType)) {
                return error;
            }
            // The file must be named after the theme it holds. This also keeps two files from
            // describing the same theme, so SeasonEvent has at most one match to find.
            if (engine::EnumToString(data.ContentsType) != name) {
                return RowError{"ContentsType", "does not match the file's theme " + name};
            }
            if (data.CompleteKey.empty() || data.InitSeasonEventKey.empty()) {
                return RowError{"CompleteKey", "the theme's keys must not be empty"};
            }
            // Missions and rewards pair by position, and the loop below reads both lists with one
            // index. Equal sizes must therefore be settled here first.
            if (data.missionProperties.empty() ||
                data.missionProperties.size() > EventTypeDataSO::kMaxMissions ||
                data.rewardProperties.size() != data.missionProperties.size()) {
                return RowError{"missionProperties",
                                "expected 1 to 7 missions, each with one reward"};
            }
            for (size_t i = 0; i < data.missionProperties.size(); ++i) {
                const auto& mission = data.missionProperties[i];
                const auto& reward = data.rewardProperties[i];
                // The idx must repeat the position counted from 1: the first mission and its
                // reward both carry 1, the second pair 2. A gap, a repeat or a swapped row is
                // refused.
                if (mission.idx != static_cast<int32_t>(i + 1) || reward.idx != mission.idx) {
                    return RowError{"idx", "missions and rewards are numbered from 1 in order"};
                }
                if (auto error = known.Item("missionProperties", mission.itemValue)) {
                    return error;
                }
                // Holds a value without a further test, because known.Item has just parsed the
                // same text successfully.
                auto id = ParseIdentity(mission.itemValue);
                // The number of the theme's enum member doubles as its item group. A theme with
                // the number 40 may ask for "40_3" but not for "12_3", even if that item exists.
                if (id->first != static_cast<int32_t>(data.ContentsType) || mission.qty < 1) {
                    return RowError{"missionProperties",
                                    "a mission asks for at least one of the theme's own items"};
                }
                if (auto error =
                        known.Reward("rewardProperties", reward.itemType, reward.itemValue)) {
                    return error;
                }
            }
            if (auto error = known.Reward("totalReward", data.totalReward.itemType,
                                          data.totalReward.itemValue)) {
                return error;
            }
            // The daily gift is optional, and an empty list passes whatever the prefix is. Once
            // there are gifts, both the prefix and exactly seven entries are required.
            if (!data.dailyGifts.empty() &&
                (data.dailyLogPrefix.empty() || data.dailyGifts.size() != 7)) {
                return RowError{"dailyGifts", "a daily gift has a prefix and seven days"};
            }
            for (const auto& gift : data.dailyGifts) {
                // Stricter than RewardColumns: here each reward needs its own value entry, even a
                // blank one, and the loop below indexes the values without a bounds test.
                if (gift.rewardQtys.size() != gift.rewardTypes.size() ||
                    gift.rewardValues.size() != gift.rewardTypes.size()) {
                    return RowError{"dailyGifts", "each reward has a quantity and a value"};
                }
                for (size_t i = 0; i < gift.rewardTypes.size(); ++i) {
                    if (auto error =
                            known.Reward("dailyGifts", gift.rewardTypes[i], gift.rewardValues[i])) {
                        return error;
                    }
                }
            }
            // A theme without parade cells may leave the key empty. With cells the key is needed,
            // since it begins the name of each cell's saved state.
            if (!data.parade.properties.empty() && data.parade.SeasonEventParadeSaveKey.empty()) {
                return RowError{"parade", "a parade needs its save key"};
            }
            for (const auto& cell : data.parade.properties) {
                if (cell.cellType == ESeasonEventParadeCellType::Purchase &&
                    cell.packageName.empty()) {
                    return RowError{"parade", "a purchase cell names its product"};
                }
                // Items are checked in purchase cells as well as free ones, so a cell cannot show
                // a board item that does not exist.
                for (const auto& item : cell.paradeItemInfos) {
                    if (auto error = known.Reward("parade", item.type, item.itemName)) {
                        return error;
                    }
                }
            }
            return std::nullopt;
        };
        // Declared inside the loop so that each file starts from the defaults and nothing stays
        // behind from a file that was refused.
        EventTypeDataSO data;
        std::ifstream in(file);
        // The last argument turns parse exceptions off. Broken text comes back as a discarded
        // value, which the next line tests.
        auto json = engine::Json::parse(in, nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            // The prefix keeps a theme's name apart from the table names in the same list of
            // damage.
            NoteDamaged("events/" + name);
            engine::Log::Warn(kSource, "season event settings {} are not a JSON object; left out",
                              name);
            continue;
        }
        auto status = engine::ReadJson(json, data);
        if (!status) {
            NoteDamaged("events/" + name);
            engine::Log::Warn(kSource, "season event settings {}: {}; left out", name,
                              status.error());
            continue;
        }
        if (auto error = check(data)) {
            NoteDamaged("events/" + name);
            engine::Log::Warn(kSource, "season event settings {} field {}: {}; left out", name,
                              error->field, error->what);
            continue;
        }
        seasonEvents.push_back(std::move(data));
    }
    return seasonEvents;
}

// Items and reward boxes first: every other table names them. The two are checked against each
// other, dropping broken rows, until no more drop.
void LoadItemTables(const std::filesystem::path& dir, Known& known, ItemData& itemData,
                    RewardBoxItemData& rewardBoxItemData) {
    // Both files are read once, and the passes below work on the rows in memory. Rows that cannot
    // be read as their type are gone before the first pass.
    auto items = ReadRows<BoardItemProperty>(dir, "ItemData");
    auto boxes = ReadRows<BoardRewardBoxProperty>(dir, "RewardBoxItemData");
    // If item 5_1 is dropped for a negative weight, a box that spawns "5_1" still passes when the
    // sets were built before the drop. The next pass builds them without 5_1 and drops the box.
    // The loop ends because each repeat requires that at least one row was erased.
    for (bool changed = true; changed;) {
        changed = false;
        known.items.clear();
        known.groups.clear();
        for (const auto& parsed : items) {
            known.items.insert({parsed.row.group, parsed.row.value});
            known.groups.insert(parsed.row.group);
        }
        for (const auto& parsed : boxes) {
            known.items.insert({parsed.row.group, parsed.row.value});
            known.groups.insert(parsed.row.group);
        }
        // Both calls share the flag and set it but never reset it, so a drop in either table
        // brings another pass over both.
        DropBrokenItems(items, "ItemData", known, CheckItem, changed);
        DropBrokenItems(boxes, "RewardBoxItemData", known, CheckRewardBox, changed);
    }
    // The rows that remain passed their checks in the final pass, so Fill is used here just to
    // clear and fill the tables.
    auto accept = [](const auto&) -> Verdict { return std::nullopt; };
    Fill<BoardItemProperty>(itemData, std::move(items), "ItemData", accept);
    Fill<BoardRewardBoxProperty>(rewardBoxItemData, std::move(boxes), "RewardBoxItemData", accept);
}

void LoadBubbleCostData(const std::filesystem::path& dir, BubbleCostData& bubbleCostData) {
    Fill<BubbleCost>(bubbleCostData, ReadRows<BubbleCost>(dir, "BubbleCostData"), "BubbleCostData",
                     [](const BubbleCost& row) -> Verdict {
                         // Zero is allowed, so a bubble may be popped for nothing.
                         if (row.bubbleCost < 0) {
                             return RowError{"bubbleCost", "is negative"};
                         }
                         return std::nullopt;
                     });
}

void LoadEventItemSpawnRateData(const std::filesystem::path& dir,
                                EventItemSpawnRateData& eventItemSpawnRateData) {
    Fill<EventItemSpawnRateProperty>(
        eventItemSpawnRateData, ReadRows<EventItemSpawnRateProperty>(dir, "EventItemSpawnRateData"),
        "EventItemSpawnRateData", [](const EventItemSpawnRateProperty& row) -> Verdict {
            // Rates are written as percentages, so a 25 percent chance is 25 and not 0.25. Both
            // ends of the range are allowed.
            if (row.rate < 0 || row.rate > 100) {
                return RowError{"rate", "is not a percentage from 0 to 100"};
            }
            if (row.spawnQty < 0) {
                return RowError{"spawnQty", "is negative"};
            }
            return std::nullopt;
        });
}

void LoadLimitedGoodsData(const std::filesystem::path& dir, LimitedGoodsData& limitedGoodsData) {
    Fill<LimitedGoodsProperty>(
        limitedGoodsData, ReadRows<LimitedGoodsProperty>(dir, "LimitedGoodsData"),
        "LimitedGoodsData", [](const LimitedGoodsProperty& row) -> Verdict {
            if (auto error = NamedMember("shopType", row.shopType)) {
                return error;
            }
            for (const auto& [level, numbers] : row.rates) {
                // The numbers are told apart by position alone, so a level with two or four of
                // them is refused instead of being read with shifted meanings.
                if (numbers.size() != 3) {
                    return RowError{"rates", "level " + std::to_string(level) +
                                                 " needs [dropRate, diaPrice, energyPrice]"};
                }
            }
            return std::nullopt;
        });
}

void LoadInventoryCostData(const std::filesystem::path& dir, InventoryCostData& inventoryCostData) {
    Fill<InventoryCostItem>(inventoryCostData,
                            ReadRows<InventoryCostItem>(dir, "InventoryCostData"),
                            "InventoryCostData", [](const InventoryCostItem& row) -> Verdict {
                                if (row.unlockCost < 0) {
                                    return RowError{"unlockCost", "is negative"};
                                }
                                return std::nullopt;
                            });
}

void LoadCharacterData(const std::filesystem::path& dir, Known& known,
                       CharacterData& characterData) {
    Fill<CharacterProperty>(
        characterData, ReadRows<CharacterProperty>(dir, "CharacterData"), "CharacterData",
        [](const CharacterProperty& row) { return NamedMember("type", row.type); });
    // Taken from the filled table and not from the file, so an id whose row was refused stays
    // unknown to the tables loaded later.
    for (const auto& row : characterData.properties) {
        known.characters.insert(row.id);
    }
}

void LoadOrderOriginData(const std::filesystem::path& dir, const Known& known,
                         OrderOriginData& orderOriginData) {
    Fill<OrderOriginProperty>(
        orderOriginData, ReadRows<OrderOriginProperty>(dir, "OrderOriginData"), "OrderOriginData",
        [&](const OrderOriginProperty& row) -> Verdict {
            // The order matters here: the weights are counted against the item count range, which
            // must first be known to be valid.
            return FirstOf({
                [&] { return known.Group("originGroup", row.originGroup); },
                [&]() -> Verdict {
                    // A range of one level, with min and max equal, is valid.
                    if (row.mergeScopeMin < 1 || row.mergeScopeMax < row.mergeScopeMin) {
                        return RowError{"mergeScopeMax", "the level range is empty"};
                    }
                    if (row.orderCountMin < 1 || row.orderCountMax < row.orderCountMin) {
                        return RowError{"orderCountMax", "the item count range is empty"};
                    }
                    return std::nullopt;
                },
                [&] {
                    // One weight per possible item count, both ends included: a range from 2 to 4
                    // needs three weights. The range check above ensures the difference is not
                    // negative before it becomes an unsigned size.
                    return SameLength(
                        "orderCountRates",
                        static_cast<size_t>(row.orderCountMax - row.orderCountMin + 1),
                        row.orderCountRates.size());
                },
                [&] { return NonNegative("orderCountRates", row.orderCountRates); },
                [&]() -> Verdict {
                    // The loop below would accept an empty list, so the need for at least one
                    // customer is tested separately.
                    if (row.customerCharacterIds.empty()) {
                        return RowError{"customerCharacterIds", "names no customer"};
                    }
                    for (int32_t id : row.customerCharacterIds) {
                        if (auto error = known.Character("customerCharacterIds", id)) {
                            return error;
                        }
                    }
                    return std::nullopt;
                },
            });
        });
}

void LoadOrderEventData(const std::filesystem::path& dir, const Known& known,
                        OrderEventData& orderEventData) {
    Fill<OrderEventProperty>(
        orderEventData, ReadRows<OrderEventProperty>(dir, "OrderEventData"), "OrderEventData",
        [&](const OrderEventProperty& row) -> Verdict {
            for (int32_t group : row.originGroups) {
                if (auto error = known.Group("originGroups", group)) {
                    return error;
                }
            }
            // Zero means the event requires no group, so it is not looked up.
            if (row.requiredOriginGroup != 0) {
                if (auto error = known.Group("requiredOriginGroup", row.requiredOriginGroup)) {
                    return error;
                }
            }
            if (auto error = known.Character("customerCharacterId", row.customerCharacterId)) {
                return error;
            }
            return RewardColumns(known, row.rewardItems, row.rewardValues, row.rewardItemsQty,
                                 "rewardItems", "rewardValues", "rewardItemsQty");
        });
}

void LoadOrderFixedData(const std::filesystem::path& dir, const Known& known,
                        OrderFixedData& orderFixedData) {
    Fill<OrderFixedProperty>(
        orderFixedData, ReadRows<OrderFixedProperty>(dir, "OrderFixedData"), "OrderFixedData",
        [&](const OrderFixedProperty& row) -> Verdict {
            for (int32_t group : row.originGroups) {
                if (auto error = known.Group("originGroups", group)) {
                    return error;
                }
            }
            if (auto error = NonNegative("originGroupRate", row.originGroupRate)) {
                return error;
            }
            for (const auto& reward : row.rewards) {
                // A reward with a group is a board item whatever its type says, and its identity
                // is put together from the two numbers: group 12 and value 3 become "12_3". With
                // group 0 the type decides.
                std::string value = reward.group != 0 ? std::to_string(reward.group) + "_" +
                                                            std::to_string(reward.value)
                                                      : std::string();
                auto type = reward.group != 0 ? ItemType::BoardItem : reward.type;
                if (auto error = known.Reward("rewards", type, value)) {
                    return error;
                }
            }
            return std::nullopt;
        });
}

void LoadEventItemData(const std::filesystem::path& dir, const Known& known,
                       EventItemData& eventItemData) {
    Fill<EventItemProperty>(
        eventItemData, ReadRows<EventItemProperty>(dir, "EventItemData"), "EventItemData",
        [&](const EventItemProperty& row) -> Verdict {
            // A zero in either group column means that it is not used, so the lookup is skipped.
            if (row.triggerOriginGroup != 0) {
                if (auto error = known.Group("triggerOriginGroup", row.triggerOriginGroup)) {
                    return error;
                }
            }
            if (row.addItemGroup != 0) {
                if (auto error = known.Group("addItemGroup", row.addItemGroup)) {
                    return error;
                }
            }
            for (const auto& item : row.addItems) {
                // The two numbers are joined into an identity text so that the shared item check,
                // with its messages, can be used.
                if (auto error = known.Item("addItems", std::to_string(item.group) + "_" +
                                                            std::to_string(item.value))) {
                    return error;
                }
            }
            return std::nullopt;
        });
}

void LoadLevelUpRewardData(const std::filesystem::path& dir, const Known& known,
                           LevelUpRewardData& levelUpRewardData) {
    Fill<LevelUpRewardProperty>(
        levelUpRewardData, ReadRows<LevelUpRewardProperty>(dir, "LevelUpRewardData"),
        "LevelUpRewardData", [&](const LevelUpRewardProperty& row) -> Verdict {
            for (const auto& reward : row.rewards) {
                // Any one bad reward refuses the whole row, so a level does not pay out part of
                // its rewards.
                if (auto error = known.Reward("rewards", reward.type, reward.value)) {
                    return error;
                }
            }
            return std::nullopt;
        });
}

void LoadDailyQuestData(const std::filesystem::path& dir, const Known& known,
                        DailyQuestData& dailyQuestData) {
    Fill<QuestProperty>(
        dailyQuestData, ReadRows<QuestProperty>(dir, "DailyQuestData"), "DailyQuestData",
        [&](const QuestProperty& row) -> Verdict {
            // The names are checked first, so a quest with an unknown type or action is reported
            // for that and its reward is not looked at.
            return FirstOf({
                [&] { return NamedMember("questType", row.questType); },
                [&] { return NamedMember("actionType", row.actionType); },
                [&] { return known.Reward("rewardValue", row.rewardType, row.rewardValue); },
            });
        });
}

void LoadCustomQuestData(const std::filesystem::path& dir, const Known& known,
                         CustomQuestData& customQuestData) {
    Fill<CustomerQuestProperty>(
        customQuestData, ReadRows<CustomerQuestProperty>(dir, "CustomQuestData"), "CustomQuestData",
        [&](const CustomerQuestProperty& row) -> Verdict {
            // The two reward sets are checked on their own and may differ in length.
            return FirstOf({
                [&] { return known.Character("characterId", row.characterId); },
                [&] { return known.Group("mergeItemGroup", row.mergeItemGroup); },
                [&] {
                    return RewardColumns(known, row.completeRewardTypes, row.completeRewardValues,
                                         row.completeRewardQtys, "completeRewardTypes",
                                         "completeRewardValues", "completeRewardQtys");
                },
                [&] {
                    return RewardColumns(known, row.clearRewardTypes, row.clearRewardValues,
                                         row.clearRewardQtys, "clearRewardTypes",
                                         "clearRewardValues", "clearRewardQtys");
                },
            });
        });
}

void LoadPassManagerData(const std::filesystem::path& dir, Known& known,
                         PassManagerData& passManagerData) {
    Fill<PassProperty>(
        passManagerData, ReadRows<PassProperty>(dir, "PassManagerData"), "PassManagerData",
        [](const PassProperty& row) { return NamedMember("paidType", row.paidType); });
    // Runs after Fill, so rewards that belong to a refused pass are refused in turn by
    // LoadPassRewardData.
    for (const auto& row : passManagerData.properties) {
        known.passes.insert(row.id);
    }
}

void LoadPassRewardData(const std::filesystem::path& dir, const Known& known,
                        PassRewardData& passRewardData) {
    Fill<PassRewardProperty>(
        passRewardData, ReadRows<PassRewardProperty>(dir, "PassRewardData"), "PassRewardData",
        [&](const PassRewardProperty& row) -> Verdict {
            if (!known.passes.count(row.passId)) {
                return RowError{"passId", "pass " + std::to_string(row.passId) + " does not exist"};
            }
            // Walks both reward lists in one loop. Comparing the pointer with the address of the
            // first list tells which name to put in the error.
            for (const auto* list : {&row.free, &row.paid}) {
                for (const auto& reward : *list) {
                    if (auto error = known.Reward(list == &row.free ? "free" : "paid", reward.type,
                                                  reward.val)) {
                        return error;
                    }
                }
            }
            return std::nullopt;
        });
}

void LoadEventScheduleData(const std::filesystem::path& dir, EventScheduleData& eventScheduleData) {
    // A date needs all three parts within range, and the opening date is reported before the
    // closing one.
    Fill<EventScheduleProperty>(eventScheduleData,
                                ReadRows<EventScheduleProperty>(dir, "EventScheduleData"),
                                "EventScheduleData", [](const EventScheduleProperty& row) {
                                    return FirstOf({
                                        [&] { return NamedMember("contentsKey", row.contentsKey); },
                                        [&] { return NamedMember("passTypeKey", row.passTypeKey); },
                                        [&] { return Date("startDate", row.startDate); },
                                        [&] { return Date("closeDate", row.closeDate); },
                                    });
                                });
}

void LoadLevelUpExpData(const std::filesystem::path& dir, LevelUpExpData& levelUpExpData) {
    Fill<ExpProperty>(levelUpExpData, ReadRows<ExpProperty>(dir, "LevelUpExpData"),
                      "LevelUpExpData", [](const ExpProperty& row) -> Verdict {
                          if (auto error = LevelFromOne("level", row.level)) {
                              return error;
                          }
                          // A level that costs no experience is refused, so the step from one
                          // level to the next is at least 1.
                          if (row.exp < 1) {
                              return RowError{"exp", "a level needs some experience"};
                          }
                          return std::nullopt;
                      });
}

void LoadCutSceneData(const std::filesystem::path& dir, const Known& known,
                      CutSceneData& cutSceneData) {
    Fill<Sequence>(cutSceneData, ReadRows<Sequence>(dir, "CutSceneData"), "CutSceneData",
                   [&](const Sequence& row) {
                       // The field is given as a path because the id sits in the nested scripts
                       // member. A line with an unknown speaker is left out, and the other lines
                       // of its cutscene keep their order.
                       return known.Character("scripts.characterId", row.scripts.characterId);
                   });
}

void LoadDailyGiftData(const std::filesystem::path& dir, const Known& known,
                       DailyGiftData& dailyGiftData) {
    Fill<GiftProperty>(dailyGiftData, ReadRows<GiftProperty>(dir, "DailyGiftData"), "DailyGiftData",
                       [&](const GiftProperty& row) {
                           return RewardColumns(known, row.rewardTypes, row.rewardValues,
                                                row.rewardQtys, "rewardTypes", "rewardValues",
                                                "rewardQtys");
                       });
}

void LoadDailyBonusRewardData(const std::filesystem::path& dir, const Known& known,
                              DailyBonusRewardData& dailyBonusRewardData) {
    Fill<RewardProperty>(dailyBonusRewardData,
                         ReadRows<RewardProperty>(dir, "DailyBonusRewardData"),
                         "DailyBonusRewardData", [&](const RewardProperty& row) {
                             // The value column is named in the error even when the kind is what
                             // failed.
                             return known.Reward("itemValue", row.itemType, row.itemValue);
                         });
}

void LoadBuildData(const std::filesystem::path& dir, const Known& known, BuildData& buildData) {
    Fill<OutGameBuildProperty>(
        buildData, ReadRows<OutGameBuildProperty>(dir, "BuildData"), "BuildData",
        [&, nextId = 1](const OutGameBuildProperty& row) mutable -> Verdict {
            // Floors open one after another by id, so the ids run 1, 2, 3 ... in table order.
            if (row.id != nextId) {
                // The counter stands still when a floor is refused. If floor 2 is broken, floor 3
                // is refused too because 2 is still expected, so the table ends before the break
                // instead of having a gap.
                return RowError{"id", "expected floor " + std::to_string(nextId)};
            }
            if (auto error = known.Character("characterId", row.characterId)) {
                return error;
            }
            if (row.managerCostDia < 0) {
                return RowError{"managerCostDia", "is negative"};
            }
            // The list holds functions, so the decorations are not examined until both work items
            // have passed.
            if (auto error = FirstOf({[&] { return WorkRow("GoldWork", row.GoldWork); },
                                      [&] { return WorkRow("EnergyWork", row.EnergyWork); },
                                      [&] { return DecoGroups(row); }})) {
                return error;
            }
            for (const auto* list : {&row.completeRewards, &row.purchaseRewards}) {
                for (const auto& reward : *list) {
                    if (auto error = known.Reward(list == &row.completeRewards ? "completeRewards"
                                                                               : "purchaseRewards",
                                                  reward.ItemType, reward.Value)) {
                        return error;
                    }
                }
            }
            // Reached only when all the checks have passed, so the counter is one more than the
            // number of floors accepted.
            ++nextId;
            return std::nullopt;
        });
}

void LoadDoubleUpgradeData(const std::filesystem::path& dir, DoubleUpgradeData& doubleUpgradeData) {
    Fill<OutGameDoublingUpgradeProperty>(
        doubleUpgradeData, ReadRows<OutGameDoublingUpgradeProperty>(dir, "DoubleUpgradeData"),
        "DoubleUpgradeData",
        [nextLevel = 1](const OutGameDoublingUpgradeProperty& row) mutable -> Verdict {
            // A row's place is its ability level.
            if (row.level != nextLevel) {
                // RatesOfLevel finds a row at level - 1, so a gap would return the rates of
                // another level. As with the floors, one refused row also refuses the higher
                // levels after it.
                return RowError{"level", "expected level " + std::to_string(nextLevel)};
            }
            if (row.values.empty()) {
                return RowError{"values", "has no rates"};
            }
            if (auto error = NonNegative("values", row.values)) {
                return error;
            }
            ++nextLevel;
            return std::nullopt;
        });
}

} // namespace

// Loading happens in the constructor, so the tables are filled before anyone can ask for them.
// Broken files do not stop construction; they show up in the list of damaged tables.
GameTables::GameTables(engine::Engine& engine) {
    Load(engine.assetsDir() / "tables");
}

// Asks the current run for its instance on each call, so a reference kept from one run should not
// be used in another.
GameTables& GameTables::Get() {
    return GameRun::Current().Get<GameTables>();
}

// The names are those the loaders pass to ReadRows and, with ".json" added, the file names. They
// stand in the order Load reads them. A new table needs an entry here and a call in Load; season
// event files are not listed.
const std::vector<std::string>& GameTables::TableNames() {
    static const std::vector<std::string> kNames = {"ItemData",
                                                    "RewardBoxItemData",
                                                    "BubbleCostData",
                                                    "EventItemSpawnRateData",
                                                    "LimitedGoodsData",
                                                    "InventoryCostData",
                                                    "CharacterData",
                                                    "OrderOriginData",
                                                    "OrderEventData",
                                                    "OrderFixedData",
                                                    "EventItemData",
                                                    "LevelUpRewardData",
                                                    "DailyQuestData",
                                                    "CustomQuestData",
                                                    "PassManagerData",
                                                    "PassRewardData",
                                                    "EventScheduleData",
                                                    "LevelUpExpData",
                                                    "CutSceneData",
                                                    "DailyGiftData",
                                                    "DailyBonusRewardData",
                                                    "BuildData",
                                                    "DoubleUpgradeData"};
    return kNames;
}

void GameTables::Load(const std::filesystem::path& dir) {
    // Also removes names that AddDamaged put in after an earlier Load.
    damagedTables.clear();
    damagedDuringLoad = &damagedTables;
    // The destructor resets the pointer on each way out, an exception included. Otherwise a later
    // NoteDamaged could write into the list of a GameTables that no longer exists.
    struct Done {
        ~Done() { damagedDuringLoad = nullptr; }
    } done;
    // Lives for this one Load and starts empty, so ids from tables of an earlier Load cannot make
    // a reference look valid.
    Known known;
    LoadItemTables(dir, known, itemData, rewardBoxItemData);
    LoadBubbleCostData(dir, bubbleCostData);
    LoadEventItemSpawnRateData(dir, eventItemSpawnRateData);
    LoadLimitedGoodsData(dir, limitedGoodsData);
    LoadInventoryCostData(dir, inventoryCostData);
    // Must stay ahead of the orders, customer quests, cutscenes and floors, which look up their
    // characters in the set filled here.
    LoadCharacterData(dir, known, characterData);
    LoadOrderOriginData(dir, known, orderOriginData);
    LoadOrderEventData(dir, known, orderEventData);
    LoadOrderFixedData(dir, known, orderFixedData);
    LoadEventItemData(dir, known, eventItemData);
    LoadLevelUpRewardData(dir, known, levelUpRewardData);
    LoadDailyQuestData(dir, known, dailyQuestData);
    LoadCustomQuestData(dir, known, customQuestData);
    // Fills the pass ids that the next call looks up.
    LoadPassManagerData(dir, known, passManagerData);
    LoadPassRewardData(dir, known, passRewardData);
    LoadEventScheduleData(dir, eventScheduleData);
    LoadLevelUpExpData(dir, levelUpExpData);
    LoadCutSceneData(dir, known, cutSceneData);
    LoadDailyGiftData(dir, known, dailyGiftData);
    LoadDailyBonusRewardData(dir, known, dailyBonusRewardData);
    LoadBuildData(dir, known, buildData);
    LoadDoubleUpgradeData(dir, doubleUpgradeData);
    // Needs the final item set for its missions and rewards. The assignment replaces the old
    // themes, which ends the life of pointers given out by SeasonEvent.
    seasonEvents = ReadSeasonEvents(dir / "events", known);
}

// Writes to the member directly, so unlike NoteDamaged it works after Load has finished. A name
// already in the list is not added twice.
void GameTables::AddDamaged(std::string_view table) {
    if (std::find(damagedTables.begin(), damagedTables.end(), table) == damagedTables.end()) {
        damagedTables.emplace_back(table);
    }
}

// Applies the rule used during loading to a single reward and returns the reason for a refusal, or
// nothing if the reward is valid.
std::optional<std::string> GameTables::RewardProblem(ItemType type,
                                                     const std::string& value) const {
    Known known;
    // The sets built by Load are gone by now, so the items are gathered again from the filled
    // tables. Other kinds never look at them and skip the work, but each board item costs a walk
    // over both tables.
    if (type == ItemType::BoardItem) {
        for (const auto& row : itemData.properties) {
            known.items.insert({row.group, row.value});
        }
        for (const auto& row : rewardBoxItemData.properties) {
            known.items.insert({row.group, row.value});
        }
    }
    // The field name is left empty because just the reason is returned.
    if (auto error = known.Reward("", type, value)) {
        return error->what;
    }
    return std::nullopt;
}

// Gives null for a theme that has no file or whose file was refused, so callers must test the
// result. The pointer refers into the list and holds until the next Load.
const EventTypeDataSO* GameTables::SeasonEvent(ContentsType type) const {
    for (const auto& data : seasonEvents) {
        if (data.ContentsType == type) {
            return &data;
        }
    }
    return nullptr;
}

} // namespace game
