/*
 * Checks that saved game data is read back as it was meant. Orders are rebuilt from their table
 * row and their saved items, merge items from a short identity text, and whole player records by
 * two readers, one straight from the text and one through a parsed tree. The two readers are
 * compared by writing their results out again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/json/JsonDocument.h"
#include "game/data/InGameData.h"
#include "game/data/MergeItemProperty.h"
#include "game/data/Order.h"
#include "tests/fixtures/SavedPlayers.h"

using game::MergeItemProperty;
using game::ShopType;

TEST(SaveRecord, OrderIsRebuiltFromItsRowThenGivenItsSavedItems) {
    // A fragment without outer braces, so that the same row fits into both objects below.
    const char* row = R"("Prop":{"originGroup":101,"MergeItems":[{"Type":1,"group":101,"value":4},)"
                      R"({"Type":2,"group":102,"value":2}]})";
    auto withoutItems = engine::FromJsonText<game::Order>(std::string("{") + row + "}");
    ASSERT_TRUE(withoutItems) << withoutItems.error();
    ASSERT_EQ(withoutItems.value().Items.size(), 2u);
    // Items rebuilt from the row start as not yet fulfilled.
    EXPECT_EQ(withoutItems.value().Items[1], (game::Order::OrderItem{102, 2, false}));
    EXPECT_FALSE(withoutItems.value().IsClearPossible());

    // The saved items replace the two from the row even though they stand before it in the text.
    // The saved IsClearPossible and OriginGroup do not count: the first follows from the items,
    // where the single one is fulfilled, and the second comes from the row, 101 and not 7.
    auto withItems = engine::FromJsonText<game::Order>(
        std::string(R"({"Items":[{"Group":101,"Value":4,"Success":true}],)") + row +
        R"(,"IsClearPossible":false,"OriginGroup":7})");
    ASSERT_TRUE(withItems) << withItems.error();
    EXPECT_EQ(withItems.value().Items.size(), 1u);
    EXPECT_TRUE(withItems.value().IsClearPossible());
    EXPECT_EQ(withItems.value().OriginGroup(), 101);
}

TEST(SaveRecord, MergeItemFromIdentityText) {
    struct Case {
        const char* text;
        MergeItemProperty expected;
    };
    // Exactly two numbers around one underscore are accepted. Anything else falls back to one
    // fixed item, and the shop type passed in is lost with it: B becomes A.
    const Case cases[] = {
        {"500_3", {ShopType::B, 500, 3}}, {"9001_12", {ShopType::B, 9001, 12}},
        {"500", {ShopType::A, 1, 1}},     {"500_3_1", {ShopType::A, 1, 1}},
        {"a_3", {ShopType::A, 1, 1}},     {"_", {ShopType::A, 1, 1}},
        {"", {ShopType::A, 1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MergeItemProperty(ShopType::B, c.text), c.expected) << c.text;
    }
}

TEST(SaveRecord, RealPlayersRecordsReadStraightFromTheTextAsThroughTheTree) {
    for (const char* name : {"floor1", "level4", "level8", "level10"}) {
        std::ifstream in(saved_players::SavesDir() / (std::string(name) + ".json"));
        std::stringstream file;
        file << in.rdbuf();
        auto save = engine::ParseJson(file.str());
        ASSERT_TRUE(save) << name;
        // As the player's folder stores it, and as this build writes it back (orders with their
        // items before the row they are read after).
        const std::string stored = engine::DumpJson(save.value()["prefs"]["USERDATA"]);
        auto tree = engine::ParseJson(stored);
        ASSERT_TRUE(tree) << name;
        game::UserData throughTree;
        ASSERT_TRUE(engine::ReadJson(tree.value(), throughTree)) << name;
        // The tree reader's result, written out, is the yardstick for both texts.
        const std::string expected = game::InGameData::ToText(throughTree);
        // The second text is itself the output of ToText, so this also proves that writing,
        // reading and writing again changes nothing.
        for (const std::string& text : {stored, expected}) {
            game::UserData direct;
            ASSERT_TRUE(engine::ReadJsonTextDirect(text, direct)) << name;
            EXPECT_EQ(game::InGameData::ToText(direct), expected) << name;
        }
    }
}
