#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Bitmap.h"
#include "engine/resources/Resources.h"
#include "engine/testing/TempDir.h"
#include "game/data/GameRun.h"
#include "game/data/art/GameArt.h"
#include "game/data/tables/GameTables.h"
#include "game/root/GameEntry.h"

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

    engine::testing::TempDir data_;
    engine::Engine engine_{engine::EngineOptions{.dataDir = data_.path, .seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine_);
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
    std::string upper = "IMG/ITEM/" + tables_.itemData.properties.front().resource;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    EXPECT_NE(Resources::TryLoad(upper), nullptr) << upper;
    EXPECT_NE(Resources::TryLoad("Img/GameItem/gold"), nullptr);
}

// Two chains, two generators making the same chain, a currency, a coin box and a timed chest.
GameTables SmallTables() {
    using game::MergeItemType;
    GameTables t;
    for (int level = 1; level <= 3; ++level) {
        t.itemData.AddItem({.mergeItemType = MergeItemType::Object,
                            .group = 1,
                            .value = level,
                            .resource = "a_" + std::to_string(level)});
        t.itemData.AddItem({.mergeItemType = MergeItemType::Object,
                            .group = 2,
                            .value = level,
                            .resource = "b_" + std::to_string(level)});
    }
    t.itemData.AddItem({.mergeItemType = MergeItemType::Origin,
                        .group = 10,
                        .value = 1,
                        .spawnGroupIds = {1},
                        .resource = "maker_1"});
    t.itemData.AddItem({.mergeItemType = MergeItemType::Origin,
                        .group = 11,
                        .value = 1,
                        .spawnGroupIds = {1},
                        .resource = "cart_1"});
    t.itemData.AddItem(
        {.mergeItemType = MergeItemType::Gold, .group = 501, .value = 1, .resource = "coin_1"});
    t.rewardBoxItemData.AddItem({.mergeItemType = MergeItemType::Origin,
                                 .group = 20,
                                 .value = 1,
                                 .spawnItems = {"501_1"},
                                 .resource = "bank_1"});
    t.rewardBoxItemData.AddItem({.mergeItemType = MergeItemType::Origin,
                                 .group = 21,
                                 .value = 1,
                                 .spawnItems = {"1_1"},
                                 .unlockDuration = 5,
                                 .resource = "chest_1"});
    return t;
}

TEST_F(GameArtTest, LooksDifferClearly) {
    GameArt::RegisterPlaceholderArt(SmallTables());
    struct Case {
        std::string a, b;
        double atLeast; // share of pixels that must differ
    };
    const Case cases[] = {
        {"Img/Item/a_2", "Img/Item/b_2", 0.3},             // two chains, same level
        {"Img/Item/a_1", "Img/Item/a_2", 0.02},            // one chain, two levels
        {"Img/Item/a_2", "Img/Item/a_3", 0.02},            //
        {"Img/Item/maker_1", "Img/Item/a_1", 0.3},         // generator and its product
        {"Img/Item/maker_1", "Img/Item/cart_1", 0.3},      // two generators, one product
        {"Img/Item/bank_1", "Img/Item/maker_1", 0.3},      // box and generator
        {"Img/Item/coin_1", "Img/Item/a_1", 0.3},          // currency and item
        {"Img/GameItem/Gold", "Img/Item/a_1", 0.3},        // currency icon and item
        {"Img/GameItem/Gold", "Img/GameItem/Dia", 0.2},    // two currencies
        {"Img/GameItem/Energy", "Img/GameItem/Star", 0.2}, //
        {"Img/Item/chest_1_c", "Img/Item/chest_1_o", 0.3}, // closed and open
        {"Img/Board/Bubble", "Img/Board/Lock", 0.2},       // board overlays
    };
    for (const auto& c : cases) {
        EXPECT_GE(Difference(Picture(c.a), Picture(c.b)), c.atLeast) << c.a << " vs " << c.b;
    }
}

// Panels and buttons are drawn white, so that each counter, dialog and button shows the colour
// it is tinted with rather than that colour mixed with some default.
TEST_F(GameArtTest, PanelsAndButtonsAreWhiteForTheirTint) {
    for (auto path : {GameArt::kHudPanelPath, GameArt::kUiPanelPath, GameArt::kUiButtonPath}) {
        Bitmap b = Picture(std::string(path));
        ASSERT_FALSE(b.pixels.empty()) << path;
        EXPECT_EQ(b.at(b.width / 2, b.height / 2), 0xFFFFFFFFu) << path;
    }
}

TEST_F(GameArtTest, UnknownNamesKeepTheDefaultPicture) {
    GameArt::RegisterPlaceholderArt(SmallTables());
    for (std::string path : {"Img/Item/no_such_item", "Img/Item/a_1_c", "Img/GameItem/Golden",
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
    GameArt::RegisterPlaceholderArt(SmallTables());
    Bitmap before = Picture("Img/Item/a_1");
    GameArt::RegisterPlaceholderArt(SmallTables());
    EXPECT_EQ(Picture("Img/Item/a_1").pixels, before.pixels);

    // Tables reloaded without that row: the name is no longer the game's.
    GameTables fewer;
    fewer.itemData.AddItem({.mergeItemType = game::MergeItemType::Object,
                            .group = 1,
                            .value = 1,
                            .resource = "espresso_1"});
    GameArt::RegisterPlaceholderArt(fewer);
    bool specific = true;
    Resources::PaintPlaceholder("Img/Item/a_1", nullptr, &specific);
    EXPECT_FALSE(specific);
    Picture("Img/Item/espresso_1");
}

} // namespace
