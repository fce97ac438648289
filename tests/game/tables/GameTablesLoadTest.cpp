/*
 * Checks how the game's JSON tables load from a folder, and how a few of them answer lookups
 * afterwards. The fixture-based tests write small files into a temporary folder, call
 * GameTables::Load on it, then compare the rows that were kept with the messages caught by a
 * LogCapture. Faults are handled at two levels: a bad row is dropped and named by table, row and
 * field, while a file that can't be used leaves its whole table empty. Many rows refer to items,
 * characters or passes in other tables, so those tables must be written first for a row to
 * survive. The OrderEventData tests skip the files and fill the table by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/testing/TempDir.h"
#include "game/data/GameRun.h"
#include "game/data/tables/GameTables.h"
#include "game/root/GameEntry.h"

using game::GameTables;
using game::ShopType;

namespace {

// A table folder of its own for each test; files not written are missing.
class TableDir : public ::testing::Test {
protected:
    // Replaces any earlier file for the same table. The stream is a temporary, so it is flushed
    // and closed when the statement ends, and a Load that follows sees the whole text.
    void Write(const std::string& table, const std::string& text) {
        std::ofstream(dir_ / (table + ".json")) << text;
    }
    // Two chains: a generator 10 (levels 1 and 3) spawning chain 1 (levels 1 and 2).
    void WriteItems(const std::string& extraRows = "") {
        // Extra rows are spliced in after the fourth object, so the text passed in must begin with
        // a comma. Messages count rows from 1, which makes the first extra row number 5. An item's
        // identity is its group and value joined by an underscore: "1_2" is group 1, value 2, the
        // second row here.
        Write("ItemData", R"([
            {"mergeItemType": 2, "shopType": 1, "group": 1, "value": 1},
            {"mergeItemType": 2, "shopType": 1, "group": 1, "value": 2},
            {"mergeItemType": 1, "shopType": 0, "group": 10, "value": 1},
            {"mergeItemType": 1, "shopType": 0, "group": 10, "value": 3, "spawnGroupIds": [1],
             "spawnGroupRates": [100], "spawnItems": ["1_2"], "spawnValueRates": [5]})" +
                              extraRows + "]");
    }

    // Members are built in the order they are declared: the engine must exist before the run is
    // made from it, and the temporary folder before its path is copied into dir_.
    engine::Engine engine_{engine::EngineOptions{.seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine_);
    engine::testing::TempDir temp_;
    std::filesystem::path dir_ = temp_.path;
};

} // namespace

TEST_F(TableDir, BrokenRowsAreReportedWithTableRowAndFieldAndLeftOut) {
    // These become rows 5 to 10, with one reported fault each: a number among the strings, an item
    // that doesn't exist, a spawn group without items, an unknown enum value, two spawn items with
    // one weight, and a row that isn't an object.
    WriteItems(R"(,
        {"mergeItemType": 2, "shopType": 1, "group": 2, "value": 1, "spawnItems": ["1_1", 7]},
        {"mergeItemType": 1, "shopType": 0, "group": 11, "value": 3, "spawnItems": ["1_9"],
         "spawnValueRates": [1]},
        {"mergeItemType": 1, "shopType": 0, "group": 12, "value": 3, "spawnGroupIds": [77]},
        {"mergeItemType": 99, "shopType": 1, "group": 3, "value": 1},
        {"mergeItemType": 1, "shopType": 0, "group": 13, "value": 3, "spawnItems": ["1_1", "1_2"],
         "spawnValueRates": [1]},
        "not a row")");
    Write("BubbleCostData", R"([{"bubbleCost": 1}, {"bubbleCost": "two"}, {"bubbleCost": 3}])");
    // The first row is the one that survives, because "1_2" is among the base items. Group 1 stops
    // at value 2, so "1_5" is well formed but points nowhere, whereas "1-2" fails earlier, as it
    // can't be read as an identity.
    Write("LevelUpRewardData", R"([
        {"level": 2, "rewards": [{"type": 5, "value": "1_2", "quantity": 1}]},
        {"level": 3, "rewards": [{"type": 5, "value": "1_5", "quantity": 1}]},
        {"level": 4, "rewards": [{"type": 5, "value": "1-2", "quantity": 1}]},
        {"level": 5, "rewards": [{"type": 42, "value": "", "quantity": 1}]}])");

    // The capture has to be in place before Load runs, since the messages are written during
    // loading.
    engine::LogCapture log;
    GameTables tables;
    tables.Load(dir_);

    // Rows count from 1 but positions inside an array count from 0, so spawnItems[1] in row 5 is
    // the second entry, the number 7.
    const char* expected[] = {
        "[GameTables] ItemData row 5 field spawnItems[1]: expected a string, got number",
        "[GameTables] ItemData row 6 field spawnItems: \"1_9\" names no item",
        "[GameTables] ItemData row 7 field spawnGroupIds: group 77 has no item rows",
        "[GameTables] ItemData row 8 field mergeItemType: unknown member 99",
        "[GameTables] ItemData row 9 field spawnValueRates: has fewer weights than spawnItems",
        "[GameTables] ItemData row 10: expected an object, got string",
        "[GameTables] BubbleCostData row 2 field bubbleCost: expected an integer, got string",
        "[GameTables] LevelUpRewardData row 2 field rewards: \"1_5\" names no item",
        "[GameTables] LevelUpRewardData row 3 field rewards: \"1-2\" is not an item identity",
        "[GameTables] LevelUpRewardData row 4 field rewards: unknown reward kind 42",
    };
    for (const char* line : expected) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
    // All six extra rows are gone and the four base rows remain, so a bad row doesn't take its
    // neighbours with it.
    EXPECT_EQ(tables.itemData.properties.size(), 4u);
    ASSERT_EQ(tables.bubbleCostData.properties.size(), 2u);
    // Kept rows close up: the third row of the file moves to index 1 once the second is dropped.
    EXPECT_EQ(tables.bubbleCostData.properties[1].bubbleCost, 3);
    ASSERT_EQ(tables.levelUpRewardData.properties.size(), 1u);
    EXPECT_EQ(tables.levelUpRewardData.properties[0].level, 2);
    // What the player is told, each table once in the order met; files that are missing here
    // (this folder holds only three) are named too.
    ASSERT_GE(tables.damagedTables.size(), 3u);
    EXPECT_EQ(tables.damagedTables[0], "ItemData");
    // Six ItemData rows failed, yet the table is listed a single time.
    EXPECT_EQ(std::count(tables.damagedTables.begin(), tables.damagedTables.end(), "ItemData"), 1);
    EXPECT_NE(std::find(tables.damagedTables.begin(), tables.damagedTables.end(), "BubbleCostData"),
              tables.damagedTables.end());
}

TEST_F(TableDir, ARowNamingARowLeftOutIsLeftOutToo) {
    // Row 5 is broken; row 6 spawns what only row 5 held.
    WriteItems(R"(,
        {"mergeItemType": 2, "shopType": 1, "group": 2, "value": "one"},
        {"mergeItemType": 1, "shopType": 0, "group": 14, "value": 3, "spawnItems": ["2_1"],
         "spawnValueRates": [1]})");
    engine::LogCapture log;
    GameTables tables;
    tables.Load(dir_);
    EXPECT_TRUE(log.Contains("ItemData row 6 field spawnItems: \"2_1\" names no item"));
    EXPECT_EQ(tables.itemData.properties.size(), 4u);
}

TEST_F(TableDir, MissingOrUnreadableFilesLeaveTheirTablesEmpty) {
    WriteItems();
    // Three ways for a whole file to fail: text that doesn't parse, valid JSON whose top level is
    // an object instead of an array, and a number too large for a double (the limit is about
    // 1.8e308).
    Write("BubbleCostData", "{not json");
    Write("LevelUpExpData", R"({"level": 1})");
    Write("DailyGiftData", R"([{"index": 1, "count": 1e400}])");
    engine::LogCapture log;
    GameTables tables;
    tables.Load(dir_);
    // The failures stay within their own tables; the sound ItemData file still loads in full.
    EXPECT_EQ(tables.itemData.properties.size(), 4u);
    EXPECT_TRUE(tables.bubbleCostData.properties.empty());
    EXPECT_TRUE(tables.levelUpExpData.properties.empty());
    EXPECT_TRUE(tables.dailyGiftData.properties.empty());
    EXPECT_TRUE(log.Contains("number overflow"));
    // No file was written for this table, which is logged with its own message and leaves it empty
    // like the others.
    EXPECT_TRUE(tables.orderOriginData.properties.empty());
    EXPECT_TRUE(log.Contains("[GameTables] OrderOriginData: no table file at"));
    EXPECT_TRUE(log.Contains("[GameTables] BubbleCostData: "));
    EXPECT_TRUE(log.Contains("is not valid JSON"));
    EXPECT_TRUE(log.Contains("[GameTables] LevelUpExpData: "));
    EXPECT_TRUE(log.Contains("is not an array of rows"));
}

TEST_F(TableDir, ReferencesAcrossTablesAreChecked) {
    WriteItems();
    Write("CharacterData", R"([{"id": 0, "type": 1}, {"id": 101, "type": 2}])");
    // orderCountRates needs one entry for every count from orderCountMin to orderCountMax. Row 1
    // spans 1 to 2 and has two, which fits; row 3 spans 1 to 3 and needs three but has two. Row 2
    // fails on character 102 and row 4 on group 99, neither of which is in the tables written
    // above.
    Write("OrderOriginData", R"([
        {"originGroup": 10, "orderNumRange": 5, "mergeScopeMin": 1, "mergeScopeMax": 2,
         "orderCountMin": 1, "orderCountMax": 2, "customerCharacterIds": [101], "orderCountRates": [1, 1]},
        {"originGroup": 10, "orderNumRange": 9, "mergeScopeMin": 1, "mergeScopeMax": 2,
         "orderCountMin": 1, "orderCountMax": 2, "customerCharacterIds": [102], "orderCountRates": [1, 1]},
        {"originGroup": 10, "orderNumRange": 9, "mergeScopeMin": 1, "mergeScopeMax": 2,
         "orderCountMin": 1, "orderCountMax": 3, "customerCharacterIds": [101], "orderCountRates": [1, 1]},
        {"originGroup": 99, "orderNumRange": 9, "mergeScopeMin": 1, "mergeScopeMax": 2,
         "orderCountMin": 1, "orderCountMax": 1, "customerCharacterIds": [101], "orderCountRates": [1]}])");
    Write("PassManagerData", R"([{"id": 1, "paidType": 1}])");
    Write("PassRewardData", R"([{"passId": 1, "value": 1, "free": [{"type": 1, "qty": 5}]},
                                {"passId": 2, "value": 1}])");
    // Group 10 has values 1 and 3 with a gap between them, so "10_3" resolves and "10_2" doesn't.
    // Having a higher value in the group is not enough.
    Write("EventItemData", R"([{"id": 1, "addItems": [{"group": 10, "value": 3}]},
                               {"id": 2, "addItems": [{"group": 10, "value": 2}]}])");
    engine::LogCapture log;
    GameTables tables;
    tables.Load(dir_);
    EXPECT_EQ(tables.orderOriginData.properties.size(), 1u);
    EXPECT_TRUE(log.Contains("OrderOriginData row 2 field customerCharacterIds: character 102"));
    EXPECT_TRUE(
        log.Contains("OrderOriginData row 3 field orderCountRates: has 2 entries, expected 3"));
    EXPECT_TRUE(log.Contains("OrderOriginData row 4 field originGroup: group 99 has no item rows"));
    EXPECT_EQ(tables.passRewardData.properties.size(), 1u);
    EXPECT_TRUE(log.Contains("PassRewardData row 2 field passId: pass 2 does not exist"));
    EXPECT_EQ(tables.eventItemData.properties.size(), 1u);
    EXPECT_TRUE(log.Contains("EventItemData row 2 field addItems: \"10_2\" names no item"));
}

TEST_F(TableDir, LimitedGoodsRowsExpandPerLevelAndLookUpByShopAndLevel) {
    // A row gives its figures either as a map from level to a triple of drop rate, diaPrice and
    // energyPrice, or as one rateInfo object with named fields. The map yields one entry per
    // level, so the rows give 2 + 1 + 1 = 4 entries. The last repeats shop 1 at level 4: it is
    // kept in the table, but the lookup doesn't reach it.
    Write("LimitedGoodsData", R"([
        {"shopType": 1, "rates": {"4": [8.5, 13, 40], "5": [7, 15, 50]}},
        {"shopType": 2, "rateInfo": {"level": 4, "dropRate": 2, "diaPrice": 9, "energyPrice": 30}},
        {"shopType": 1, "rates": {"4": [1, 1, 1]}}])");
    GameTables tables;
    tables.Load(dir_);
    const auto& goods = tables.limitedGoodsData;
    ASSERT_EQ(goods.properties.size(), 4u);

    auto a4 = goods.GetRateInfo(ShopType::A, 4);
    ASSERT_TRUE(a4.has_value());
    EXPECT_FLOAT_EQ(a4->dropRate, 8.5f); // the first row of that shop and level wins
    EXPECT_EQ(a4->diaPrice, 13);
    EXPECT_EQ(a4->energyPrice, 40);
    EXPECT_EQ(goods.GetRateInfo(ShopType::A, 5)->diaPrice, 15);
    EXPECT_EQ(goods.GetRateInfo(ShopType::B, 4)->energyPrice, 30);
    // A lookup needs an exact match and doesn't fall back to a nearby level: shop B has level 4
    // alone, and shop C has no rows.
    EXPECT_FALSE(goods.GetRateInfo(ShopType::B, 5).has_value());
    EXPECT_FALSE(goods.GetRateInfo(ShopType::C, 4).has_value());
}

TEST_F(TableDir, InventoryCostsKeepRowOrderAndTwoFreeSlots) {
    Write("InventoryCostData", R"([{"count": 9, "unlockCost": 10}, {"count": 9, "unlockCost": 15},
        {"count": 9, "unlockCost": 25}, {"count": 9, "unlockCost": 40}, {"count": 9, "unlockCost": 60}])");
    GameTables tables;
    tables.Load(dir_);
    EXPECT_EQ(tables.inventoryCostData.UnlockCosts(), (std::vector<int32_t>{10, 15, 25, 40, 60}));
    // The default stays at 2 even though the rows carry a count of 9.
    EXPECT_EQ(tables.inventoryCostData.SlotCountDefault(), 2);

    // The costs are built once and rebuilt only after the table is emptied.
    tables.inventoryCostData.AddItem({9, 99});
    // The list was already read above with five costs, so the sixth row doesn't show up in it.
    EXPECT_EQ(tables.inventoryCostData.UnlockCosts().size(), 5u);
    // Clear has to drop the built list along with the rows, or the five old costs would still be
    // returned.
    tables.inventoryCostData.Clear();
    EXPECT_TRUE(tables.inventoryCostData.UnlockCosts().empty());
}

TEST_F(TableDir, CutsceneLinesGroupByIdInFileOrder) {
    Write("CharacterData", R"([{"id": 0, "type": 1}, {"id": 101, "type": 2}])");
    Write("CutSceneData", R"([
        {"id": 2, "scripts": {"characterId": 0, "pos": 0}},
        {"id": 1, "scripts": {"characterId": 101, "pos": 1}},
        {"id": 2, "scripts": {"characterId": 101, "pos": 1}},
        {"id": 2, "scripts": {"characterId": 55, "pos": 1}}])");
    engine::LogCapture log;
    GameTables tables;
    tables.Load(dir_);
    const auto& scenes = tables.cutSceneData.properties;
    // The size counts distinct ids, not rows: ids 2, 1, 2 make two scenes. The lines of scene 2
    // keep their file order although scene 1 sits between them, and row 4 is dropped because
    // character 55 doesn't exist.
    ASSERT_EQ(scenes.size(), 2u);
    ASSERT_EQ(scenes.at(2).size(), 2u);
    EXPECT_EQ(scenes.at(2)[0].characterId, 0);
    EXPECT_EQ(scenes.at(2)[1].characterId, 101);
    EXPECT_EQ(scenes.at(1).size(), 1u);
    EXPECT_TRUE(log.Contains("CutSceneData row 4 field scripts.characterId: character 55"));
}

namespace {

// Returns the two values it was built with, so a test decides directly which events have their
// trigger reached and are able to fire.
class FakeOrderEvent : public game::IOrderEvent {
public:
    FakeOrderEvent(int32_t total, bool enabled) : total_(total), enabled_(enabled) {}
    int32_t TotalOrderNum() const override { return total_; }
    bool IsTriggeringEnable() const override { return enabled_; }

private:
    int32_t total_;
    bool enabled_;
};

} // namespace

TEST(OrderEventData, FindsTheFirstEventThatMayFireAtAnOrderNumber) {
    struct Case {
        std::vector<std::pair<int32_t, bool>> events; // trigger, able to fire
        int totalOrderNum;
        int expectedTrigger; // 0: none
    };
    // An event qualifies when its trigger is at or below the order number and it is able to fire;
    // the earliest in the list wins. At 10, trigger 5 is reached but disabled, so 8 is taken; 12
    // is still ahead, so nothing is found; of 3 and 8, both ready, 3 is returned; and 10 itself
    // counts as reached.
    const Case cases[] = {
        {{{5, false}, {8, true}}, 10, 8}, {{{12, true}}, 10, 0}, {{{3, true}, {8, true}}, 10, 3},
        {{{10, true}}, 10, 10},           {{}, 10, 0},
    };
    for (const auto& c : cases) {
        game::OrderEventData data;
        std::vector<std::pair<int32_t, bool>> abilities = c.events;
        for (const auto& [trigger, able] : c.events) {
            game::OrderEventProperty row;
            row.triggerTotalOrderNum = trigger;
            data.AddItem(row);
        }
        size_t made = 0;
        // The row built here isn't given the ability to fire, so it comes from the side list,
        // matched by call order. This relies on one call per row in row order; a second round of
        // calls would read past the end. The captures are references to this iteration's locals,
        // so the events must be made before it ends.
        data.SetOrderEventFactory([&](const game::OrderEventProperty& row) {
            return std::make_shared<FakeOrderEvent>(row.triggerTotalOrderNum,
                                                    abilities[made++].second);
        });
        auto found = data.GetOrderEventAtTotalOrderNum(c.totalOrderNum);
        EXPECT_EQ(found ? found->TotalOrderNum() : 0, c.expectedTrigger) << c.totalOrderNum;
        // The events are made once, one per row.
        EXPECT_EQ(data.OrderEvents().size(), c.events.size());
        // Checked after both the lookup and the list have been read, so making the events again
        // for the second read would show up as a higher count.
        EXPECT_EQ(made, c.events.size());
    }
}

TEST(OrderEventData, WithoutAFactoryThereAreNoEventsYet) {
    game::OrderEventData data;
    data.AddItem({});
    EXPECT_TRUE(data.OrderEvents().empty());
    EXPECT_EQ(data.GetOrderEventAtTotalOrderNum(100), nullptr);
    // The empty result read before this must not be remembered as final: once a factory is set,
    // the row already in the table gets its event.
    data.SetOrderEventFactory(
        [](const game::OrderEventProperty&) { return std::make_shared<FakeOrderEvent>(0, true); });
    EXPECT_EQ(data.OrderEvents().size(), 1u);
    data.Clear();
    EXPECT_TRUE(data.OrderEvents().empty());
}

TEST_F(TableDir, FloorRowsThatWouldBreakTheShopsAreLeftOut) {
    WriteItems();
    Write("CharacterData", R"([{"id": 0, "type": 1}, {"id": 201, "type": 3}])");
    // Row 1 is sound; each later row carries one fault. A floor left out stops the ids after it.
    Write("BuildData", R"([
        {"id": 1, "characterId": 201, "GoldWork": {"duration": 600, "decreaseDuration": 100, "maxLevel": 6},
         "EnergyWork": {"duration": 60, "maxLevel": 1}, "decoItems1": [1, 2], "decoItemCosts1": [5]},
        {"id": 3, "characterId": 201, "GoldWork": {"duration": 60, "maxLevel": 1},
         "EnergyWork": {"duration": 60, "maxLevel": 1}},
        {"id": 2, "characterId": 202, "GoldWork": {"duration": 60, "maxLevel": 1},
         "EnergyWork": {"duration": 60, "maxLevel": 1}},
        {"id": 2, "characterId": 201, "GoldWork": {"duration": 600, "decreaseDuration": 120, "maxLevel": 6},
         "EnergyWork": {"duration": 60, "maxLevel": 1}},
        {"id": 2, "characterId": 201, "GoldWork": {"duration": 60, "maxLevel": 0},
         "EnergyWork": {"duration": 60, "maxLevel": 1}},
        {"id": 2, "characterId": 201, "GoldWork": {"duration": 60, "maxLevel": 1},
         "EnergyWork": {"duration": 60, "maxLevel": 1}, "decoItems1": [1], "decoItems2": [1]},
        {"id": 2, "characterId": 201, "GoldWork": {"duration": 60, "maxLevel": 1},
         "EnergyWork": {"duration": 60, "maxLevel": 1}, "decoItems3": [4], "decoItemCosts3": [1, 2]},
        {"id": 2, "characterId": 201, "GoldWork": {"duration": 60, "maxLevel": 1},
         "EnergyWork": {"duration": 60, "maxLevel": 1}, "decoItems1": [1], "decoItemExps1": [-3]}])");
    // The same rule of unbroken numbering applies to levels: after level 1 the next must be 2, so
    // the row for level 3 is left out.
    Write("DoubleUpgradeData", R"([{"level": 1, "values": [1]}, {"level": 3, "values": [2]}])");
    engine::LogCapture log;
    GameTables tables;
    tables.Load(dir_);
    ASSERT_EQ(tables.buildData.properties.size(), 1u);
    EXPECT_EQ(tables.buildData.properties[0].id, 1);
    for (const char* line : {
             "BuildData row 2 field id: expected floor 2",
             "BuildData row 3 field characterId: character 202",
             "BuildData row 4 field GoldWork.decreaseDuration: the cycle runs out",
             "BuildData row 5 field GoldWork.maxLevel: levels start at 1",
             "BuildData row 6 field decoItems2: index 1 repeats",
             "BuildData row 7 field decoItemCosts3: is longer than its group",
             "BuildData row 8 field decoItemExps1: weight 1 is negative",
             "DoubleUpgradeData row 2 field level: expected level 2",
         }) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
    EXPECT_EQ(tables.doubleUpgradeData.properties.size(), 1u);
}
