#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Bitmap.h"
#include "engine/resources/Resources.h"
#include "game/data/art/GameArt.h"
#include "game/data/tables/GameTables.h"

using engine::Bitmap;
using engine::Resources;
using game::GameArt;
using game::GameTables;

namespace {

// An engine with the shipped tables and the game's painters registered.
class GameArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        tables_.Load(std::filesystem::path(QUILLORY_SOURCE_ASSETS) / "tables");
        GameArt::RegisterPlaceholderArt(tables_);
    }

    // The picture the game's painter draws for a path; fails when the engine's default drew it.
    static Bitmap Picture(const std::string& path) {
        bool specific = false;
        Bitmap b = Resources::PaintPlaceholder(path, nullptr, &specific);
        EXPECT_TRUE(specific) << path << " fell back to the default picture";
        return b;
    }
    // The share of pixels (0..1) that differ between two pictures of the same size.
    static double Difference(const Bitmap& a, const Bitmap& b) {
        if (a.width != b.width || a.height != b.height) {
            return 1;
        }
        size_t n = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i) {
            n += a.pixels[i] != b.pixels[i];
        }
        return static_cast<double>(n) / static_cast<double>(a.pixels.size());
    }

    std::vector<std::string> ItemPaths() const {
        std::vector<std::string> out;
        for (const auto& row : tables_.itemData.properties) {
            out.push_back(std::string(GameArt::kItemPrefix) + row.resource);
        }
        for (const auto& row : tables_.rewardBoxItemData.properties) {
            out.push_back(std::string(GameArt::kItemPrefix) + row.resource);
            if (row.unlockDuration > 0) {
                out.push_back(std::string(GameArt::kItemPrefix) + row.resource + "_c");
            }
        }
        return out;
    }

    engine::Engine engine_{engine::EngineOptions{
        .dataDir = std::filesystem::temp_directory_path() / "quillory-art-test", .seed = 1}};
    GameTables tables_;
};

TEST_F(GameArtTest, EveryItemOfTheTablesHasAPictureOfItsOwn) {
    auto paths = ItemPaths();
    ASSERT_GT(paths.size(), 100u);
    std::set<std::vector<uint32_t>> seen;
    for (const auto& path : paths) {
        Bitmap b = Picture(path);
        EXPECT_TRUE(seen.insert(b.pixels).second) << path << " looks like another item";
    }
    for (const auto& path : GameArt::IconPaths()) {
        Bitmap b = Picture(path);
        EXPECT_TRUE(seen.insert(b.pixels).second) << path << " looks like an item or icon";
    }
    // The loader hands these out as sprites of their own, whatever the case of the path.
    EXPECT_NE(Resources::TryLoad("IMG/ITEM/Coffee_1"), nullptr);
    EXPECT_NE(Resources::TryLoad("Img/GameItem/gold"), nullptr);
}

TEST_F(GameArtTest, LooksDifferClearly) {
    struct Case {
        std::string a, b;
        double atLeast; // share of pixels that must differ
    };
    const Case cases[] = {
        {"Img/Item/coffee_3", "Img/Item/tea_3", 0.3},              // two chains, same level
        {"Img/Item/flower_3", "Img/Item/toy_3", 0.3},              //
        {"Img/Item/coffee_1", "Img/Item/coffee_2", 0.02},          // one chain, two levels
        {"Img/Item/coffee_machine_3", "Img/Item/coffee_3", 0.3},   // generator and its product
        {"Img/Item/star_box_1", "Img/Item/coffee_machine_1", 0.3}, // box and generator
        {"Img/GameItem/Gold", "Img/Item/coffee_1", 0.3},           // currency icon and item
        {"Img/GameItem/Gold", "Img/GameItem/Dia", 0.2},            // two currencies
        {"Img/GameItem/Energy", "Img/GameItem/Star", 0.2},         //
        {"Img/Item/gift_box_1_c", "Img/Item/gift_box_1_o", 0.3},   // closed and open
        {"Img/Board/Bubble", "Img/Board/Lock", 0.2},               // board overlays
    };
    for (const auto& c : cases) {
        EXPECT_GE(Difference(Picture(c.a), Picture(c.b)), c.atLeast) << c.a << " vs " << c.b;
    }
}

TEST_F(GameArtTest, UnknownNamesKeepTheDefaultPicture) {
    for (std::string path : {"Img/Item/no_such_item", "Img/Item/coffee_1_c", "Img/GameItem/Golden",
                             "Img/Item/CustomQuest_x_1"}) {
        bool specific = true;
        Resources::PaintPlaceholder(path, nullptr, &specific);
        EXPECT_FALSE(specific) << path;
    }
    // A customer-quest slip exists for any character and number.
    EXPECT_GE(Difference(Picture("Img/Item/CustomQuest_3_1"), Picture("Img/Item/CustomQuest_4_1")),
              0.05);
}

TEST_F(GameArtTest, RegisteringAgainFollowsTheTables) {
    Bitmap before = Picture("Img/Item/coffee_1");
    GameArt::RegisterPlaceholderArt(tables_);
    EXPECT_EQ(Picture("Img/Item/coffee_1").pixels, before.pixels);

    // Tables reloaded without that row: the name is no longer the game's.
    GameTables fewer;
    fewer.itemData.AddItem({.mergeItemType = game::MergeItemType::Object,
                            .group = 1,
                            .value = 1,
                            .resource = "espresso_1"});
    GameArt::RegisterPlaceholderArt(fewer);
    bool specific = true;
    Resources::PaintPlaceholder("Img/Item/coffee_1", nullptr, &specific);
    EXPECT_FALSE(specific);
    Picture("Img/Item/espresso_1");
}

} // namespace
