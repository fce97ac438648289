// The pictures shipped under assets/: every item of the tables has its own file, the timed
// boxes their open and padlocked looks, the icons theirs, and no two items of one chain share
// a picture (the level badge in the corner aside), so a player tells them apart at a glance.
// The magic tools' clips are strips of frames that move, the event page has its own picture of
// each entry in each language, and the point service's icons are pictures of their own.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Bitmap.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlRenderBackend.h"
#include "game/data/GameResLoader.h"

namespace {

struct ItemPictures : ::testing::Test {
    // Every picture row of both item tables: group and lower-case resource name.
    struct Row {
        int group;
        std::string name;
        bool timed;
    };
    static std::vector<Row> Rows() {
        std::vector<Row> out;
        for (const char* table : {"ItemData.json", "RewardBoxItemData.json"}) {
            std::ifstream in(engine::Engine::SourceAssetsDir() / "tables" / table);
            for (const auto& row : nlohmann::json::parse(in)) {
                std::string name = row.value("resource", "");
                for (auto& ch : name) {
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                }
                if (!name.empty()) {
                    out.push_back(
                        {row["group"].get<int>(), name, row.value("unlockDuration", 0) > 0});
                }
            }
        }
        return out;
    }
    std::filesystem::path File(const std::string& path) {
        return engine::Engine::SourceAssetsDir() / (path + ".png");
    }
    engine::Bitmap Load(const std::string& path) {
        engine::Bitmap out;
        EXPECT_TRUE(backend.LoadImage(File(path), out)) << path;
        return out;
    }
    // The mean difference of two pictures per channel (0 to 255), leaving out the corner of
    // the level badge.
    static double Difference(const engine::Bitmap& a, const engine::Bitmap& b) {
        if (a.width != b.width || a.height != b.height) {
            return 255;
        }
        double total = 0;
        int count = 0;
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                if (x < a.width * 3 / 8 && y > a.height * 5 / 8) {
                    continue;
                }
                for (int shift : {24, 16, 8, 0}) {
                    total += std::abs(static_cast<int>((a.at(x, y) >> shift) & 0xFF) -
                                      static_cast<int>((b.at(x, y) >> shift) & 0xFF));
                    ++count;
                }
            }
        }
        return total / count;
    }

    engine::SdlContext context{true};
    engine::SdlRenderBackend backend{nullptr, engine::SdlRenderOptions{.width = 8, .height = 8}};
};

} // namespace

TEST_F(ItemPictures, EveryItemTimedLookAndIconHasItsFile) {
    auto rows = Rows();
    ASSERT_GT(rows.size(), 200u);
    for (const auto& row : rows) {
        EXPECT_TRUE(std::filesystem::is_regular_file(File("Img/Item/" + row.name))) << row.name;
        if (row.timed) {
            EXPECT_TRUE(std::filesystem::is_regular_file(File("Img/Item/" + row.name + "_o")));
            EXPECT_TRUE(std::filesystem::is_regular_file(File("Img/Item/" + row.name + "_c")));
        }
    }
    for (auto path :
         {game::GameResLoader::kGold, game::GameResLoader::kEnergy, game::GameResLoader::kDia,
          game::GameResLoader::kStar, game::GameResLoader::kBattery, game::GameResLoader::kExp,
          game::GameResLoader::kMagicItem, game::GameResLoader::kOrderIcon,
          game::GameResLoader::kDailyBonus}) {
        auto picture = Load(std::string(path));
        EXPECT_GE(picture.width, 88) << path;
        EXPECT_LE(picture.width, 176) << path;
    }
}

TEST_F(ItemPictures, NoTwoItemsOfOneChainShareAPicture) {
    std::map<int, std::vector<std::pair<std::string, engine::Bitmap>>> chains;
    for (const auto& row : Rows()) {
        chains[row.group].emplace_back(row.name, Load("Img/Item/" + row.name));
    }
    for (const auto& [group, items] : chains) {
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_GE(items[i].second.width, 88) << items[i].first;
            for (size_t j = i + 1; j < items.size(); ++j) {
                EXPECT_GT(Difference(items[i].second, items[j].second), 3.0)
                    << items[i].first << " and " << items[j].first << " look alike";
            }
        }
    }
    // A timed box's padlocked look is not its open one.
    EXPECT_GT(Difference(Load("Img/Item/gift_box_1_o"), Load("Img/Item/gift_box_1_c")), 3.0);
}

namespace {

engine::Bitmap Frame(const engine::Bitmap& strip, int index) {
    engine::Bitmap out(strip.height, strip.height);
    for (int y = 0; y < strip.height; ++y) {
        for (int x = 0; x < strip.height; ++x) {
            out.at(x, y) = strip.at(index * strip.height + x, y);
        }
    }
    return out;
}

} // namespace

TEST_F(ItemPictures, EachMagicToolsClipIsAStripOfFramesThatMove) {
    for (const char* tool : {"wand", "scissor", "battery", "joker", "opener", "dart"}) {
        auto strip = Load(std::string("Video/magic_") + tool);
        ASSERT_GT(strip.height, 0) << tool;
        const int frames = strip.width / strip.height;
        EXPECT_EQ(strip.width % strip.height, 0) << tool << ": whole square frames";
        EXPECT_GE(frames, 8) << tool;
        // The tool flies in, strikes and leaves the item changed: the first and last frames
        // differ, and so does nearly every frame from the one before it.
        EXPECT_GT(Difference(Frame(strip, 0), Frame(strip, frames - 1)), 3.0) << tool;
        int moving = 0;
        for (int i = 1; i < frames; ++i) {
            moving += Difference(Frame(strip, i - 1), Frame(strip, i)) > 0.5 ? 1 : 0;
        }
        EXPECT_GE(moving, frames - 3) << tool;
    }
}

TEST_F(ItemPictures, EachEventPageEntryHasItsOwnPictureInEveryLanguage) {
    const char* langs[] = {"en", "ko", "ja", "zh-Hans", "zh-Hant"};
    for (const char* entry : {"Board", "Daily", "Package", "Parade"}) {
        std::vector<engine::Bitmap> pictures;
        for (const char* lang : langs) {
            pictures.push_back(Load(std::string("Img/EventPage/") + entry + "_" + lang));
        }
        // The lettered name differs; "zh-Hans" and "zh-Hant" differ in their characters.
        for (size_t i = 0; i < pictures.size(); ++i) {
            for (size_t j = i + 1; j < pictures.size(); ++j) {
                EXPECT_GT(Difference(pictures[i], pictures[j]), 0.3)
                    << entry << ": " << langs[i] << " and " << langs[j];
            }
        }
    }
}

TEST_F(ItemPictures, ThePointServicesIconsArePicturesOfTheirOwn) {
    auto npay = Load("Img/PointService/NPay");
    auto paypay = Load("Img/PointService/PayPay");
    auto box = Load("Img/PointService/PointBox");
    EXPECT_GT(Difference(npay, paypay), 3.0);
    EXPECT_GT(Difference(npay, box), 3.0);
    EXPECT_GT(Difference(paypay, box), 3.0);
}
