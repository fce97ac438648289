// The panel that slides out from the left edge and catches the board items of rewards that do
// not fly to the order bar's cell: one request at a time, the next ones queued behind it, a
// request on its way back turning it round, and a hide in the middle ending it all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/json/StateReport.h"
#include "game/data/GameEffect.h"
#include "game/data/GameItemProvider.h"
#include "game/data/UserAPI.h"
#include "game/orders/EventCellSlider.h"
#include "game/root/GameController.h"
#include "tests/game/root/StartupFixture.h"

namespace hud_test {
namespace {

using game::EventCellSlider;
using game::GameItemProvider;

// The holder is the object the hide test switches off. The panel inside it is the part that moves,
// so positions are measured on the panel.
constexpr const char* kHolder = "//eventCellSlider";
constexpr const char* kPanel = "//eventCellSlider/EventCellSlider";

struct SliderTest : shell_test::StartupTest {
    void SetUp() override {
        WriteServices({{"notifications", {{"permission", "grant"}}}});
        Boot();
        ASSERT_TRUE(ReachBoard());
    }
    // Each call collects a new report, so a state kept in a local is a snapshot and has to be read
    // again after frames have run.
    static nlohmann::ordered_json State() {
        return engine::StateReport::Collect()["eventBoxSlider"];
    }
    // A board item granted by a reward whose icons do not fly to the cell (a reward screen's).
    static void Grant(const std::string& item, int qty = 1, bool toTheCell = false) {
        // A failed assertion here only leaves Grant, and the calling test runs on. A quantity of 0
        // is allowed and still makes a request.
        GameItemProvider::Params from;
        from.ThrowStartPos = {0, -2, 0};
        from.ItemValue = item;
        from.ThrowingBoardItem = toTheCell;
        ASSERT_TRUE(GameItemProvider::Provide(game::ItemType::BoardItem, qty, from));
    }
    // What the frames showed until the panel was back at rest with nothing in the air.
    struct Trace {
        // A picture equal to the last one recorded is not added again, even after a gap without
        // one, so tests that tell requests apart by picture need different items in a row.
        std::vector<std::string> caught; // each new picture, in turn
        float furthest = 0;
        bool settled = false;
    };
    // Runs at least one frame before it looks. If maxFrames run out first, settled stays false, so
    // callers assert it before trusting the rest of the trace.
    Trace Follow(int maxFrames = 600, const std::function<void(int)>& each = {}) {
        Trace trace;
        for (int frame = 0; frame < maxFrames; ++frame) {
            driver->Frames(1);
            // Called before the check that ends the loop, so the callback also sees the frame in
            // which everything comes to rest.
            if (each) {
                each(frame);
            }
            auto state = State();
            trace.furthest = std::max(trace.furthest, state["out"].get<float>());
            if (state["item"].is_string() &&
                (trace.caught.empty() || trace.caught.back() != state["item"])) {
                trace.caught.push_back(state["item"]);
            }
            // Both conditions are needed. The panel already animates before the first icon is in
            // the air, and icons sent to the order bar's cell fly while the panel stands still.
            if (!state["animating"].get<bool>() && game::GameEffect::FlyingCount() == 0) {
                trace.settled = true;
                break;
            }
        }
        return trace;
    }
};

TEST_F(SliderTest, CatchesTheIconsWhereTheCellIsAndSlidesBackFromTheFirstLanding) {
    // Taken before the grant, which starts the slide at once, so that the end position can be
    // compared with it.
    auto rest = driver->ScreenRect(kPanel).value();
    Grant("500_1", 3);
    ASSERT_TRUE(State()["animating"].get<bool>());
    EXPECT_EQ(game::UserAPI::GetContentsData().EventItems.size(), 3u) << "boxed at once";

    // Out to the event cell's place; the first icon lands on it.
    int flying = 0;
    bool landed = false;
    float outAtLanding = -1;
    auto trace = Follow(600, [&](int) {
        int now = game::GameEffect::FlyingCount();
        // A landing shows as a drop in the count between two frames, for example from 3 to 2. The
        // landed flag limits the checks to the first drop.
        if (!landed && flying > 0 && now < flying) {
            landed = true;
            // The panel is still fully out in this frame although it is already marked as
            // returning; the way back shows only in later frames.
            outAtLanding = State()["out"].get<float>();
            auto cell = driver->ScreenRect("//eventCell/EventCell").value();
            auto panel = driver->ScreenRect(kPanel).value();
            EXPECT_NEAR(panel.x, cell.x, 1) << "once out it covers the event cell";
            EXPECT_TRUE(State()["returning"].get<bool>()) << "back from the first landing";
        }
        flying = now;
    });
    ASSERT_TRUE(trace.settled);
    ASSERT_TRUE(landed);
    EXPECT_FLOAT_EQ(trace.furthest, EventCellSlider::kSlide);
    EXPECT_FLOAT_EQ(outAtLanding, EventCellSlider::kSlide);
    EXPECT_EQ(trace.caught, (std::vector<std::string>{"500_1"}));
    auto state = State();
    EXPECT_EQ(state["out"], 0);
    EXPECT_TRUE(state["item"].is_null()) << "the picture goes with the slide back";
    EXPECT_EQ(driver->ScreenRect(kPanel).value().x, rest.x);
    // This is the panel's right edge, which at rest may reach less than one unit into the screen.
    EXPECT_LT(rest.x + rest.width, 1) << "at rest it is out of sight";
    EXPECT_TRUE(driver->IsActive("//eventCell/EventCell"));
    EXPECT_EQ(driver->TextOf("//eventCell/EventCell/txtEventCount").value_or(""), "3");
}

TEST_F(SliderTest, RequestsInARowQueueAndTheSliderStaysOutUntilTheLast) {
    Grant("500_1");
    Grant("1_2");
    // It takes a place in the queue but adds neither a picture nor a boxed item, hence four grants
    // and three of each below. Standing before the last grant, it would hold up 400_1 if it never
    // finished.
    Grant("20201_1", 0); // no icons at all: it moves on as at a landing
    Grant("400_1");
    EXPECT_EQ(State()["pending"], 3) << "the first runs, the others wait";

    bool reachedOut = false;
    auto trace = Follow(900, [&](int) {
        auto state = State();
        // Remembered once reached, because on the first way out requests are already waiting while
        // the panel is still short of its full distance.
        if (state["out"].get<float>() >= EventCellSlider::kSlide) {
            reachedOut = true;
        }
        if (reachedOut && state["pending"].get<size_t>() > 0) {
            EXPECT_FLOAT_EQ(state["out"].get<float>(), EventCellSlider::kSlide)
                << "no slide back while a request waits";
        }
    });
    ASSERT_TRUE(trace.settled);
    EXPECT_EQ(trace.caught, (std::vector<std::string>{"500_1", "1_2", "400_1"}));
    EXPECT_EQ(State()["out"], 0);
    EXPECT_EQ(State()["pending"], 0);
    EXPECT_EQ(game::UserAPI::GetContentsData().EventItems.size(), 3u);
}

TEST_F(SliderTest, ARequestWhileItSlidesBackTurnsItRound) {
    Grant("500_1");
    ASSERT_TRUE(driver->RunUntil([] { return State()["returning"].get<bool>(); }, 300));
    // At the landing the panel is still at its full distance, so it needs a few frames to be
    // measurably on its way back.
    driver->Frames(5);
    ASSERT_LT(State()["out"].get<float>(), EventCellSlider::kSlide);
    Grant("20202_1");
    EXPECT_FALSE(State()["returning"].get<bool>()) << "out again";
    EXPECT_EQ(State()["pending"], 0) << "nothing to wait for";
    auto trace = Follow();
    ASSERT_TRUE(trace.settled);
    EXPECT_FLOAT_EQ(trace.furthest, EventCellSlider::kSlide);
    // The trace starts after the second grant, so 500_1 in it means the old picture stays up for
    // at least a frame before the new one replaces it.
    EXPECT_EQ(trace.caught, (std::vector<std::string>{"500_1", "20202_1"}));
}

TEST_F(SliderTest, HiddenMidFlightItForgetsItsRequestsAndLaterLandingsDoNothing) {
    // Two grants, so that the hide has both a running request and a waiting one to drop.
    Grant("500_1");
    Grant("1_2");
    // Until the first icons are in the air.
    ASSERT_TRUE(driver->RunUntil([] { return game::GameEffect::FlyingCount() > 0; }, 120));
    auto* holder = driver->Find(kHolder);
    ASSERT_NE(holder, nullptr);
    holder->SetActive(false);
    auto state = State();
    EXPECT_FALSE(state["animating"].get<bool>());
    EXPECT_EQ(state["pending"], 0);

    // The holder stays hidden until the last icon is down, so that the landings meet a hidden
    // panel.
    ASSERT_TRUE(driver->RunUntil([] { return game::GameEffect::FlyingCount() == 0; }, 300));
    holder->SetActive(true);
    driver->Frames(1);
    state = State();
    EXPECT_TRUE(state["item"].is_null()) << "the icons landed on nothing";
    EXPECT_EQ(state["out"], 0) << "shown again at rest";
    EXPECT_FALSE(state["animating"].get<bool>());
    EXPECT_FALSE(driver->IsActive(std::string(kPanel) + "/cellItem"));

    // And it catches the next one.
    Grant("400_1");
    auto trace = Follow();
    ASSERT_TRUE(trace.settled);
    EXPECT_EQ(trace.caught, (std::vector<std::string>{"400_1"}));
}

TEST_F(SliderTest, BoardItemsGoToTheCellOnlyWhenAskedAndTheBoardShows) {
    struct Case {
        const char* name;
        bool street;
        bool toTheCell;
        bool slider;
    };
    // The slider stays away only when the board shows and the throw to the cell was asked for. The
    // two board cases come first, so the view changes just once, before the third.
    const Case cases[] = {
        {"a reward on the board that throws to the cell", false, true, false},
        {"a reward screen's claim over the board", false, false, true},
        {"a reward that would throw to the cell, on the street", true, true, true},
        {"a reward screen's claim on the street", true, false, true},
    };
    auto* controller = game::GameController::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.street != controller->IsOutGameMode()) {
            c.street ? controller->GoToOutGame() : controller->GoToInGame({});
            ASSERT_TRUE(
                driver->RunUntil([&] { return controller->IsOutGameMode() == c.street; }, 240));
            driver->Wait(1);
        }
        Grant("500_1", 1, c.toTheCell);
        driver->Frames(1);
        EXPECT_EQ(State()["animating"].get<bool>(), c.slider);
        // Also waits out the icons of the case without the slider, so the next case starts with
        // nothing in the air.
        auto trace = Follow();
        ASSERT_TRUE(trace.settled);
        EXPECT_EQ(trace.caught.size(), c.slider ? 1u : 0u);
    }
}

} // namespace
} // namespace hud_test
