// The main board's event box played through the real binary across restarts: every kind of
// item the box holds (board items, generators, the reward boxes that level rewards, floors and
// orders pay) comes out of the order bar's cell one tap a run, whatever sits on top at the
// start; and a level reward claimed over the board flies into the sliding panel.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ScriptedGame.h"

namespace {

class EventBoxScript : public app_test::ScriptedGame {
protected:
    static int CountOnBoard(const nlohmann::json& state, const std::string& item) {
        int count = 0;
        for (const auto& [name, cell] : state["board"]["cells"].items()) {
            count += cell.value("item", nlohmann::json()) == item ? 1 : 0;
        }
        return count;
    }
};

TEST_F(EventBoxScript, EveryKindOfBoxedItemComesOutOneTapARunAcrossRestarts) {
    ASSERT_TRUE(PlayState("", "first").is_object());
    // Bottom first: a board item, two generators, and the reward boxes (the floor's gift box,
    // the lunch box of fixed orders, the level rewards' treasure chest and piggy bank) on top.
    std::vector<std::string> box = {"1_2",   "700_1",   "9000_3", "20201_1",
                                    "400_1", "20202_1", "500_1"};
    EditRecord([&](nlohmann::json& record) {
        auto& items = record["Contents"]["EventItems"];
        items = nlohmann::json::array();
        for (const auto& item : box) {
            auto cut = item.find('_');
            items.push_back({{"group", std::stoi(item.substr(0, cut))},
                             {"value", std::stoi(item.substr(cut + 1))}});
        }
        // Room for all of them: the closed boxes around the start items are sold.
        for (const char* cell : {"0,3", "0,4", "0,5", "0,6", "1,3", "1,4", "1,5", "1,6"}) {
            record["Board"]["onBoardItem"][cell] = {{"id", ""}, {"group", 0}, {"value", 0}};
        }
    });

    // Each run starts from the last one's save, the box's top taken before the board is up.
    auto state = PlayState("", "boxed");
    ASSERT_TRUE(state.is_object());
    ASSERT_EQ(state["eventBox"], box);
    while (!box.empty()) {
        const std::string top = box.back();
        SCOPED_TRACE(top);
        const int onBoard = CountOnBoard(state, top);
        state = PlayState("expect //eventCell/EventCell active\n"
                          "tap //eventCell/EventCell\nwait 1.5\n",
                          "tap_" + top);
        ASSERT_TRUE(state.is_object());
        box.pop_back();
        ASSERT_EQ(state["eventBox"], box) << "the top left the box";
        EXPECT_EQ(CountOnBoard(state, top), onBoard + 1) << "on the board";
    }
    auto last = PlayState("expect //eventCell/EventCell inactive\n", "empty");
    EXPECT_TRUE(last["eventBox"].empty());
}

TEST_F(EventBoxScript, ALevelRewardClaimedOverTheBoardFliesIntoTheSlidingPanel) {
    ASSERT_TRUE(PlayState("", "first").is_object());
    // The first level reached and not claimed; its storage spotlight was seen.
    EditRecord([](nlohmann::json& record) {
        record["Level"]["Level"] = 1;
        record["Log"]["log"]["finish_tutorial/inven"] = 1;
    });
    const auto mid = dir / "mid.json";
    auto state = PlayState("expect //levelUpReward active\n"
                           "tap //levelUpReward/Panel/btn\nframes 30\n"
                           "dump " +
                               mid.string() + "\nwait 3\n",
                           "claimed");
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["eventBox"], nlohmann::json::array({"500_1"})) << "the piggy bank is boxed";
    EXPECT_EQ(state["eventBoxSlider"]["out"], 0) << "back at rest";
    EXPECT_FALSE(state["eventBoxSlider"]["animating"].get<bool>());

    std::ifstream in(mid);
    auto flying = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(flying.is_discarded());
    EXPECT_TRUE(flying["state"]["eventBoxSlider"]["animating"].get<bool>());
    EXPECT_EQ(flying["state"]["eventBoxSlider"]["out"], 250) << "out while the icons fly";
}

} // namespace
