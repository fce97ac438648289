// What the level screen pays, read against the shipped level table itself: every reward of
// each claimed level's row, each of them once, shown as one cell apiece.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/json/StateReport.h"
#include "game/data/ItemType.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

using game::ItemType;

// The rows as the table file holds them, by level.
std::map<int, nlohmann::json> TableRows() {
    // Reads the table straight from the source assets instead of through the game's own data
    // classes, so a loading mistake there cannot also bend the expected values. If the file cannot
    // be opened, parse throws and the test fails.
    std::ifstream in(engine::Engine::SourceAssetsDir() / "tables" / "LevelUpRewardData.json");
    std::map<int, nlohmann::json> rows;
    for (const auto& row : nlohmann::json::parse(in)) {
        // Keyed by level, so a level listed twice would keep its last row.
        rows[row["level"].get<int>()] = row["rewards"];
    }
    return rows;
}

// What a claim can change: the wallet and the items handed to the event box.
struct Holdings {
    int64_t energy = 0;
    int64_t dia = 0;
    int64_t gold = 0;
    std::map<std::string, int> items;
};

// Copies the amounts out of the live asset data, so a snapshot taken before a claim stays
// unchanged when the claim pays.
Holdings Now() {
    const auto& asset = game::UserAPI::GetAssetData();
    Holdings now{asset.Energy, asset.Dia, asset.Gold, {}};
    const auto report = engine::StateReport::Collect();
    for (const auto& item : report["eventBox"]) {
        // The box lists one entry per item, so repeats are counted: 700_1, 700_1, 700_2 becomes 2
        // and 1.
        ++now.items[item.get<std::string>()];
    }
    return now;
}

TEST_F(StartupTest, EachClaimedLevelPaysEveryRewardOfItsRowOnce) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    // The spotlights of the features these levels open were seen before.
    for (const char* seen : {"inven", "daily_bonus_track"}) {
        game::UserAPI::UpdateLogData(std::string("finish_tutorial/") + seen, 1);
    }
    auto* wallet = game::UserController::Instance();
    constexpr int kLevels = 4;
    for (int i = 0; i < kLevels; ++i) {
        // Adds exactly what the current level still lacks, one level per pass. Both values are
        // read again each time because they change with the level.
        wallet->AddExp(wallet->MaxExp() - wallet->CurrentExp());
    }
    driver->Frames(120);
    ASSERT_TRUE(driver->IsActive("//levelUpReward"));

    const auto rows = TableRows();
    for (int level = 1; level <= kLevels; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(rows.contains(level));
        const auto& rewards = rows.at(level);
        // The screen has to stand on this level before the tap, otherwise the claim would be
        // compared with another level's row.
        ASSERT_EQ(driver->TextOf("//levelUpReward/Panel/txtRewardLevel").value_or(""),
                  "LV." + std::to_string(level));
        auto* cells = driver->Find("//levelUpReward/Panel/rootRewardCell");
        ASSERT_NE(cells, nullptr);
        EXPECT_EQ(cells->transform().childCount(), static_cast<int>(rewards.size()))
            << "one cell per reward";

        // Taken anew for each level, so only this claim's difference counts and earlier payments
        // do not matter.
        const auto before = Now();
        ASSERT_TRUE(driver->Tap("//levelUpReward/Panel/btn"));
        driver->Frames(120);
        const auto after = Now();
        // Starts from the holdings before the claim and adds the row's rewards, so two rewards of
        // the same kind add up.
        Holdings expected = before;
        for (const auto& reward : rewards) {
            const int qty = reward["quantity"].get<int>();
            switch (static_cast<ItemType>(reward["type"].get<int>())) {
            case ItemType::Energy:
                expected.energy += qty;
                break;
            case ItemType::Dia:
                expected.dia += qty;
                break;
            case ItemType::Gold:
                expected.gold += qty;
                break;
            case ItemType::BoardItem:
                expected.items[reward["value"].get<std::string>()] += qty;
                break;
            default:
                // An unknown kind fails the test instead of being skipped, and the remaining
                // rewards are still added.
                ADD_FAILURE() << "a reward kind this test does not read: " << reward.dump();
            }
        }
        // Exact equality catches both a missed and a repeated payment: a reward of 5 paid twice
        // would end 5 too high.
        EXPECT_EQ(after.energy, expected.energy);
        EXPECT_EQ(after.dia, expected.dia);
        EXPECT_EQ(after.gold, expected.gold);
        for (const auto& [item, count] : expected.items) {
            // An item that never reached the box counts as 0, since at() would throw for a missing
            // key.
            EXPECT_EQ(after.items.contains(item) ? after.items.at(item) : 0, count) << item;
        }
    }
}

} // namespace
} // namespace shell_test
