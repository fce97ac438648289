// Every spotlight the game shows, as the player sees it: its hole holds the whole target (so
// the tap on the target lands in the hole), and its arrow stands beside the hole, inside the
// screen, pointing into it and clear of the balloon. Then the moments a spotlight must not
// take: another view, a switch of view under way, a screen the player is using.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/json/StateReport.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardOriginItemBattery.h"
#include "game/board/BoardOriginItemBehaviour.h"
#include "game/data/GameMode.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/root/GameController.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewController.h"
#include "game/unlocks/GameUnlockContents.h"
#include "tests/fixtures/StarTourPlayer.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

using Json = nlohmann::json;

// Each call collects a new report, so the value is a snapshot: call it again after running frames,
// because an older result still describes the earlier screen.
Json Spotlight() {
    return engine::StateReport::Collect()["tutorial"]["spotlight"];
}

// Corners rather than origin and size, so that containment and overlap are plain comparisons. The
// y axis grows upwards: y0 is the bottom edge and y1 the top.
struct Box {
    float x0, y0, x1, y1;
};
// Takes [x, y, width, height]: [10, 20, 30, 40] becomes the corners 10, 20, 40, 60. A null has no
// elements to read, so the balloon and the arrow, which may be null, are tested before they are
// converted.
Box ToBox(const Json& r) {
    float x = r[0], y = r[1], w = r[2], h = r[3];
    return {x, y, x + w, y + h};
}
// Shared edges count as held, so a hole cut exactly to its target passes.
bool Holds(const Box& outer, const Box& inner) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 &&
           inner.y1 <= outer.y1;
}
// Strict comparisons: boxes that merely touch do not overlap. With a.x1 = 10 and b.x0 = 10 the
// answer is false, which is what lets an arrow stand right against the hole.
bool Overlap(const Box& a, const Box& b) {
    return a.x1 > b.x0 && b.x1 > a.x0 && a.y1 > b.y0 && b.y1 > a.y0;
}

// The hole holds every target; the arrow is on screen, outside the hole, touching it on the
// side it points from, and clear of the balloon; the balloon is inside the screen's width.
void ExpectFits(const Json& spot) {
    // A failed ASSERT returns from this function alone; the calling test goes on after it.
    ASSERT_TRUE(spot.is_object()) << "no spotlight on screen";
    const Box screen = ToBox(spot["screen"]);
    const Box hole = ToBox(spot["hole"]);
    // Without this an empty list would skip the loop below and pass with nothing checked.
    ASSERT_FALSE(spot["targets"].empty());
    for (const auto& target : spot["targets"]) {
        const Box t = ToBox(target["rect"]);
        // A target collapsed to a point would fit into almost any hole, so its width has to be
        // real before the containment means anything.
        EXPECT_GT(t.x1 - t.x0, 0) << target["name"] << " has no size on screen";
        EXPECT_TRUE(Holds(hole, t))
            << target["name"] << " " << target["rect"] << " sticks out of " << spot["hole"];
    }
    if (!spot["balloon"].is_null()) {
        const Box b = ToBox(spot["balloon"]);
        // Left and right edges only; the balloon's height on the screen is not checked.
        EXPECT_TRUE(b.x0 >= screen.x0 && b.x1 <= screen.x1) << spot["balloon"];
        EXPECT_FALSE(Overlap(b, hole)) << "the balloon covers the hole";
    }
    // The star tour's steps show no arrow; a guided drag slides it inside the hole.
    const std::string points = spot["arrowPoints"];
    // These two kinds must have a null arrow, and they leave here because everything below needs
    // the arrow's rectangle.
    if (points.empty() || points == "slide") {
        EXPECT_TRUE(spot["arrow"].is_null());
        return;
    }
    ASSERT_FALSE(spot["arrow"].is_null()) << "no arrow";
    const Box a = ToBox(spot["arrow"]);
    EXPECT_TRUE(Holds(screen, a)) << "the arrow " << spot["arrow"] << " leaves the screen";
    EXPECT_FALSE(Overlap(a, hole)) << "the arrow covers the hole";
    if (!spot["balloon"].is_null()) {
        EXPECT_FALSE(Overlap(a, ToBox(spot["balloon"]))) << "the arrow is under the balloon";
    }
    const float cx = (a.x0 + a.x1) / 2;
    const float cy = (a.y0 + a.y1) / 2;
    // The furthest the arrow's near edge may stand from the hole, in the report's units. With the
    // hole's bottom at 300, an arrow pointing up whose top is at 295 passes (5) and one at 290
    // fails (10). EXPECT_NEAR also accepts small negative distances, but those mean overlap, which
    // is refused above.
    const float gap = 8;
    if (points == "up" || points == "down") {
        EXPECT_TRUE(cx >= hole.x0 && cx <= hole.x1) << "the arrow is not under or over the hole";
        // An arrow that points up stands below the hole, so its top is measured against the hole's
        // bottom; one that points down is measured the other way round.
        EXPECT_NEAR(points == "up" ? hole.y0 - a.y1 : a.y0 - hole.y1, 0, gap) << points;
    } else {
        // Stops on an unknown direction, which the choice below would otherwise measure as "left".
        ASSERT_TRUE(points == "left" || points == "right") << points;
        EXPECT_TRUE(cy >= hole.y0 && cy <= hole.y1) << "the arrow is not beside the hole";
        EXPECT_NEAR(points == "right" ? hole.x0 - a.x1 : a.x0 - hole.x1, 0, gap) << points;
    }
}

// Helpers that bring the game to the moment a spotlight is due. Those that change the player's
// data write into the run in progress, so they come after a boot and before the check or the
// change of view that should react to them.
struct SpotlightsTest : StartupTest {
    game::UserController& Wallet() { return *game::UserController::Instance(); }
    // Asks for the unlock check directly instead of waiting for play to cause it, then gives the
    // spotlight 90 frames, 1.5 s at the fixture's 1/60 s, to come up.
    void Check(game::GameMode mode) {
        game::GameUnlockContents::Instance().CheckUnlockContents(mode);
        driver->Frames(90);
    }
    // Waits until the switch of view is over. A test that needs the switch still under way calls
    // GoToOutGame itself and runs a few frames.
    void ToStreet() {
        game::GameController::Instance()->GoToOutGame();
        driver->Wait(2.5);
    }
    // Feature marks done, so that only the feature under test is announced.
    static void Announced(std::initializer_list<const char*> keys) {
        for (const char* key : keys) {
            game::GameUnlockContents::FinishTutorial(key);
        }
    }
    // Writes the level straight into the data, with no play behind it, and sets the reward entry
    // of each level on the way: SetLevel(3) sets 1, 2 and 3.
    static void SetLevel(int32_t level) {
        game::UserAPI::GetLevelData().Level = level;
        for (int32_t reached = 1; reached <= level; ++reached) {
            game::UserAPI::GetLevelData().LevelReward.insert_or_assign(reached, true);
        }
    }
    // The first play up to the step (a fresh start with the tutorial).
    void FirstPlayTo(int step) {
        // The empty braces matter: Boot() with no argument uses the fixture's default, which turns
        // the first-play tutorial off.
        Boot({});
        ASSERT_TRUE(ReachBoard());
        driver->Frames(180);
        // Indexed by the step being done. Step 2 is a tap, so its pair is left empty to keep the
        // fourth move at index 3. Step 4 is a tap as well and never reads the table; a sixth move
        // would read past its end, so `step` may be 5 at most.
        const char* moves[4][2] = {{"//3_4", "//4_4"}, {"//4_4", "//2_4"}, {}, {"//5_5", "//5_4"}};
        for (int done = 0; done < step; ++done) {
            if (done == 2) {
                ASSERT_TRUE(driver->Tap("//2_4"));
            } else if (done == 4) {
                // Taps the spotlight's own hit area, so the step is finished through the hole and
                // not by a button's path.
                ASSERT_TRUE(driver->Tap("//focus/hitFocus"));
            } else {
                ASSERT_TRUE(driver->Drag(moves[done][0], moves[done][1]));
            }
            driver->Frames(240);
        }
        // The game's own count has to agree with the moves made. A drag that landed but was not
        // accepted as the step would otherwise leave the caller examining the wrong spotlight.
        ASSERT_EQ(game::UserAPI::GetLogData("tutorial/idx", 0), step);
    }
    // A level-6 player with two floors finished and the star gift open, on the street, led
    // through the star tour's first `steps` spotlights.
    void StarTour(int steps) {
        const Json record =
            star_tour::PlayerRecord({"inven", "daily_bonus_track", "collection", "daily_gift",
                                     "outgame", "throttle", "shop", "pass", "power_mode"});
        {
            // The table test points dataDir at a folder that nothing has created yet, and the
            // record is written before the game runs.
            std::filesystem::create_directories(dataDir);
            // A bare engine stores the record under the key the game loads, and the block destroys
            // it before Boot makes the game's engine on the same directory.
            engine::Engine store(engine::EngineOptions{.dataDir = dataDir, .seed = 1});
            engine::PlayerPrefs::SetString("USERDATA", record.dump());
            ASSERT_TRUE(engine::PlayerPrefs::Save());
        }
        Boot();
        ASSERT_TRUE(ReachBoard());
        ToStreet();
        ASSERT_TRUE(driver->Tap("//btnStarGift"));
        driver->Wait(1);
        // The tour's first spotlight is awaited once the gift panel is closed. With `steps` at 0
        // the loop below does nothing and that spotlight stays on screen.
        ASSERT_TRUE(driver->Tap("//starGift/Panel/btnClose"));
        driver->Wait(2);
        for (int step = 0; step < steps; ++step) {
            ASSERT_TRUE(driver->Tap("//focus/hitFocus")) << step;
            driver->Wait(1.5);
        }
    }
    // A start without the tutorial that is checked to have no spotlight up, so one seen later
    // comes from what the test did next.
    void Plain() {
        Boot();
        ASSERT_TRUE(ReachBoard());
        driver->Frames(60);
        ASSERT_FALSE(driver->IsActive("//focus"));
    }
};

// One table covers all the spotlights: each row starts a game of its own, brings its spotlight up,
// and the loop at the end applies the same checks to it. A new spotlight needs a new row, plus a
// list of shaded pieces if something beside its target must stay visible.
TEST_F(SpotlightsTest, EverySpotlightHoldsItsTargetAndPointsAtIt) {
    struct Row {
        const char* name;
        // Brings the spotlight on screen.
        std::function<void(SpotlightsTest&)> show;
        // Its balloon's text (empty: none) and its target's name.
        const char* message;
        // Compared with the first target alone; ExpectFits still checks that the hole holds all of
        // them.
        const char* target;
        // Pieces beside the target that the hole leaves in the shade.
        std::vector<const char*> shaded = {};
    };
    // The lambdas capture nothing and get the fixture as an argument. SetLevel and Announced are
    // static, so they can be called without it.
    const Row rows[] = {
        {"first merge", [](SpotlightsTest& t) { t.FirstPlayTo(0); }, "tutorial_msg_1", "BoardItem"},
        {"second merge", [](SpotlightsTest& t) { t.FirstPlayTo(1); }, "tutorial_msg_2",
         "BoardItem"},
        {"coffee machine", [](SpotlightsTest& t) { t.FirstPlayTo(2); }, "tutorial_msg_3",
         "BoardItem"},
        {"third merge", [](SpotlightsTest& t) { t.FirstPlayTo(3); }, "tutorial_msg_4", "BoardItem"},
        {"first delivery", [](SpotlightsTest& t) { t.FirstPlayTo(4); }, "tutorial_msg_5",
         "CompleteBtn"},
        {"way to the street",
         [](SpotlightsTest& t) {
             t.FirstPlayTo(5);
             // Gold given directly after the fifth step stands in for further deliveries, and the
             // frames that follow let the game react to it.
             t.Wallet().AddGold(1200, false);
             t.driver->Frames(240);
         },
         "tutorial_msg_7", "btnOutGame"},
        {"first hire",
         [](SpotlightsTest& t) {
             // Loaded before the boot, because the run reads its data directory and its clock when
             // it starts.
             t.LoadSave("level8");
             t.Boot({});
             ASSERT_TRUE(t.ReachBoard());
             t.Wallet().AddGold(400, false);
             t.ToStreet();
             // The last two decorations, each once the one before has settled.
             for (const char* deco : {"//Frame_1/deco_11", "//Frame_1/deco_12"}) {
                 // A tap can fail while a page is open or the street is still moving. Each try
                 // therefore closes the open views, taps, and waits a second before trying again;
                 // four tries bound it. A spotlight ends the loops at once, so that Back is not
                 // pressed on it.
                 for (int tries = 0; tries < 4 && !t.driver->IsActive("//focus"); ++tries) {
                     while (game::ViewController::IsOpenedView() &&
                            !t.driver->IsActive("//focus")) {
                         t.driver->Back();
                         t.driver->Wait(1);
                     }
                     if (t.driver->Tap(deco)) {
                         t.driver->Wait(3);
                         break;
                     }
                     t.driver->Wait(1);
                 }
             }
             t.driver->Wait(1);
         },
         "tutorial_msg_8", "btnHire"},
        {"bag",
         [](SpotlightsTest& t) {
             t.Plain();
             // Nothing is marked as announced here, since the bag is the feature under test. The
             // later rows mark it done so that it does not come before theirs.
             SetLevel(1);
             t.Check(game::GameMode::InGame);
         },
         "unlock_msg_inven", "btnInventory"},
        {"daily bonus track",
         [](SpotlightsTest& t) {
             t.Plain();
             Announced({"inven"});
             SetLevel(2);
             t.Check(game::GameMode::InGame);
         },
         "", "btnDailyBonusTrack"},
        {"power mode",
         [](SpotlightsTest& t) {
             t.Plain();
             Announced({"inven", "daily_bonus_track"});
             // This row leaves the level alone: the item recorded in the collection is what makes
             // the feature due.
             game::UserAPI::GetCollectionData().boardCollection.insert_or_assign(
                 game::GameUnlockContents::kPowerModeItem, true);
             t.Check(game::GameMode::InGame);
         },
         "unlock_msg_powermode", "btnPowerMode"},
        {"daily gift",
         [](SpotlightsTest& t) {
             t.LoadSave("floor1");
             t.Boot();
             ASSERT_TRUE(t.ReachBoard());
             // Clears the finished mark, so that the gift can be announced in this save.
             game::UserAPI::UpdateLogData("finish_tutorial/daily_gift", 0);
             Announced({"shop", "pass"});
             if (auto* button = t.driver->Find("//btnDailyGift")) {
                 // Hidden beforehand, so the row sets out from a board without the button and yet
                 // expects it, with a size on screen, as the spotlight's target.
                 button->SetActive(false);
             }
             t.ToStreet();
             // Closes up to four popups that may stand in front, looking for the spotlight before
             // each Back.
             for (int popups = 0; popups < 4 && !t.driver->IsActive("//focus"); ++popups) {
                 t.driver->Back();
                 t.driver->Wait(1);
             }
         },
         "unlock_msg_dailygift", "btnDailyGift"},
        {"star tour: the hire", [](SpotlightsTest& t) { t.StarTour(0); }, "star_tuto_1", "btnHire"},
        {"star tour: the hire screen", [](SpotlightsTest& t) { t.StarTour(1); }, "star_tuto_2",
         "btn"},
        {"star tour: the gold", [](SpotlightsTest& t) { t.StarTour(2); }, "star_tuto_3", "btnGold"},
        {"star tour: the work item", [](SpotlightsTest& t) { t.StarTour(3); }, "star_tuto_4",
         "goldWork"},
        {"star tour: the upgrades", [](SpotlightsTest& t) { t.StarTour(4); }, "star_tuto_5",
         "vertical"},
        {"way to the street without the tutorial",
         [](SpotlightsTest& t) {
             t.Plain();
             t.Wallet().AddGold(100, false);
             t.driver->Frames(90);
         },
         "unlock_msg_outgame", "btnHome"},
        {"collection book",
         [](SpotlightsTest& t) {
             t.Plain();
             Announced({"inven", "daily_bonus_track"});
             // No Check call follows: arriving on the street has to announce the book by itself.
             // The pass row works the same way.
             SetLevel(3);
             t.ToStreet();
         },
         "unlock_msg_collection", "btnCollection"},
        {"pass",
         [](SpotlightsTest& t) {
             t.Plain();
             Announced({"inven", "daily_bonus_track", "collection"});
             SetLevel(4);
             t.ToStreet();
         },
         "unlock_msg_pass", "btnPass"},
        {"shop",
         [](SpotlightsTest& t) {
             t.Plain();
             // Gold can bring up the way to the street, as the row for it above shows; with that
             // mark done, the gold here only pays for the decoration.
             Announced({"outgame"});
             t.Wallet().AddGold(10, false);
             t.ToStreet();
             ASSERT_TRUE(t.driver->Tap("//Frame_1/deco_1"));
             t.driver->Wait(3);
             t.Check(game::GameMode::OutGame);
         },
         "unlock_msg_shop",
         "btnShop",
         {"//Frame_1/level", "//Frame_1/sign"}},
        {"free charge",
         [](SpotlightsTest& t) {
             t.Plain();
             // The first coffee machine, as the first merges make it.
             ASSERT_TRUE(t.driver->Drag("//3_4", "//4_4"));
             t.driver->Frames(60);
             ASSERT_TRUE(t.driver->Drag("//4_4", "//2_4"));
             t.driver->Frames(60);
             // Past the new machine's page.
             for (int pages = 0; pages < 3 && game::ViewController::IsOpenedView(); ++pages) {
                 // Limited to three pages, so a view that refuses to close fails a later step
                 // instead of hanging the test.
                 t.driver->Back();
                 t.driver->Wait(1);
             }
             // The cast gives null both when no such item is on the board and when it is of
             // another type; the assertion below stops the row in either case.
             auto* generator = dynamic_cast<game::BoardOriginItemBehaviour*>(
                 game::BoardController::Current()->FindItem(200, 3));
             ASSERT_NE(generator, nullptr);
             ASSERT_NE(generator->Battery(), nullptr);
             // Takes the charge out directly instead of tapping the machine again and again; the
             // tap below then has to bring up the free charge.
             generator->Battery()->Consume(1000);
             auto* cell = generator->WrappedCell.get();
             ASSERT_NE(cell, nullptr);
             // Builds the tap's path from the item's present cell, in the same column_row form as
             // "//4_4", so the row does not depend on where the machine ended up.
             ASSERT_TRUE(
                 t.driver->Tap("//" + std::to_string(cell->X()) + "_" + std::to_string(cell->Y())));
             t.driver->Frames(60);
         },
         "tutorial_battery_free", "btnChargeFree"},
    };
    int run = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each from a player of its own.
        Stop();
        // Folders 0, 1, 2 and so on. The previous run is stopped before this line because its
        // closing save must still go to its own folder.
        dataDir = dir.path / std::to_string(run++);
        // A row that loads a save leaves its clock here, and Boot would start the next row's
        // player at that time too.
        savedClock.reset();
        row.show(*this);
        // An ASSERT inside a row's lambda or helper returns from there only. This check keeps the
        // test from examining a screen that was never reached.
        if (HasFatalFailure()) {
            return;
        }
        const auto spot = Spotlight();
        ASSERT_TRUE(spot.is_object() && spot["open"] == true) << "no spotlight";
        EXPECT_EQ(spot["message"], row.message);
        EXPECT_EQ(spot["targets"][0]["name"], row.target);
        ExpectFits(spot);
        // The hole's box is in the overlay's space, centred on the screen.
        const Box hole = ToBox(spot["hole"]);
        const Box screen = ToBox(spot["screen"]);
        for (const char* path : row.shaded) {
            // Empty when the path has no rectangle on screen, which fails here before it is read.
            auto r = driver->ScreenRect(path);
            ASSERT_TRUE(r) << path;
            // Moves the piece from screen coordinates, which start at the corner, into the
            // overlay's. On a screen 1000 wide x0 is -500, so a piece at 600 lands at 100.
            const Box piece{r->x + screen.x0, r->y + screen.y0, r->xMax() + screen.x0,
                            r->yMax() + screen.y0};
            EXPECT_FALSE(Overlap(hole, piece)) << "the hole " << spot["hole"] << " lights " << path;
            if (!spot["arrow"].is_null()) {
                EXPECT_FALSE(Overlap(ToBox(spot["arrow"]), piece))
                    << "the arrow " << spot["arrow"] << " hides " << path;
            }
        }
    }
}

// Plays the last tutorial step through to its purchase, starting from a real save with the
// tutorial on, and then collects the spotlights that come up afterwards.
TEST_F(SpotlightsTest, TheGuidedHireCanBeMadeWithWhatPlainPlayEarnedAndTheWaitingSpotlightsFollow) {
    // A real player at the hire step, short of the manager's wage.
    LoadSave("level8");
    Boot({});
    ASSERT_TRUE(ReachBoard());
    // Guards the premise: a save with 50 or more would let the hire succeed without showing that
    // the tutorial makes it possible.
    ASSERT_LT(game::UserAPI::GetAssetData().Dia, 50);
    Wallet().AddGold(400, false);
    ToStreet();
    for (const char* deco : {"//Frame_1/deco_11", "//Frame_1/deco_12"}) {
        // The same bounded retries as in the table's "first hire" row: close what is open, tap,
        // and stop as soon as a spotlight shows.
        for (int tries = 0; tries < 4 && !driver->IsActive("//focus"); ++tries) {
            while (game::ViewController::IsOpenedView() && !driver->IsActive("//focus")) {
                driver->Back();
                driver->Wait(1);
            }
            if (driver->Tap(deco)) {
                driver->Wait(3);
                break;
            }
            driver->Wait(1);
        }
    }
    ASSERT_EQ(Spotlight()["message"], "tutorial_msg_8");
    ASSERT_TRUE(driver->Tap("//focus/hitFocus"));
    driver->Wait(1);
    // 7 is also the index recorded by a start without the tutorial, so the guided steps are over
    // by the time the hire screen opens.
    EXPECT_EQ(game::UserAPI::GetLogData("tutorial/idx", 0), 7);
    ASSERT_TRUE(driver->IsActive("//buildCharacterDetail")) << "the tap opens the hire screen";
    ASSERT_TRUE(driver->Tap("//buildCharacterDetail/Panel/btn"));
    driver->Wait(1);
    // Read from the state report, so the hire itself is checked and not just the closing of a
    // screen.
    EXPECT_EQ(engine::StateReport::Collect()["outgame"]["floors"][0]["manager"], true);
    // With the tutorial done, the spotlights that waited for it: the shop's and the pass's.
    std::set<std::string> shown;
    // One look a second, twelve at most. The set counts a repeated message once, and the loop may
    // end with fewer than four, so the checks below name the two that matter.
    for (int spotlights = 0; spotlights < 12 && shown.size() < 4; ++spotlights) {
        driver->Wait(1);
        if (driver->IsActive("//focus")) {
            // Read before the tap, which takes this spotlight away.
            shown.insert(Spotlight()["message"].get<std::string>());
            ASSERT_TRUE(driver->Tap("//focus/hitFocus"));
        } else {
            driver->Back();
        }
    }
    EXPECT_TRUE(shown.count("unlock_msg_shop")) << Json(shown).dump();
    EXPECT_TRUE(shown.count("unlock_msg_pass")) << Json(shown).dump();
}

TEST_F(SpotlightsTest, ABoardSpotlightDueDuringTheSwitchToTheStreetWaitsForTheBoard) {
    Plain();
    // Keeps the way to the street from being announced, so a spotlight seen here can only be about
    // another feature.
    Announced({"outgame"});
    game::GameController::Instance()->GoToOutGame();
    // Two frames leave the switch under way; ToStreet would have waited for its end.
    driver->Frames(2);
    // The first level comes while the street fades in.
    SetLevel(1);
    game::GameUnlockContents::Instance().CheckUnlockContents(game::GameMode::InGame);
    driver->Wait(3);
    // Shows that the street was reached, so the absence of a spotlight below is not due to a
    // switch that never happened.
    ASSERT_TRUE(game::GameController::Instance()->IsOutGameMode());
    EXPECT_FALSE(driver->IsActive("//focus")) << Spotlight().dump();
    // The unlock check is not asked for again: the spotlight held back earlier has to come from
    // the return to the board alone.
    game::GameController::Instance()->GoToInGame({});
    driver->Wait(3);
    ASSERT_TRUE(driver->IsActive("//focus"));
    EXPECT_EQ(Spotlight()["message"], "unlock_msg_inven");
    ExpectFits(Spotlight());
}

// Uses a screen opened over the board as the one in use. The spotlights must stay away while it is
// up, must not take its taps, and must come after it closes.
TEST_F(SpotlightsTest, ASpotlightWaitsForTheScreenThePlayerIsUsing) {
    Plain();
    auto* tool = game::UIViews::Instance()->Find("devTool");
    ASSERT_NE(tool, nullptr);
    tool->OpenImmediate();
    driver->Wait(1);
    // Level +18 opens the bag, the bonus track and more.
    ASSERT_TRUE(driver->Tap("//btnDev_5"));
    driver->Wait(2);
    // The level rewards' pages come over the tool; the player closes them.
    for (int pages = 0; pages < 20 && game::ViewController::OrderViewList().back() != tool;
         ++pages) {
        EXPECT_FALSE(driver->IsActive("//focus")) << "a spotlight over the tool";
        driver->Back();
        driver->Wait(1);
    }
    ASSERT_EQ(game::ViewController::OrderViewList().back(), tool);
    EXPECT_FALSE(driver->IsActive("//focus")) << "a spotlight over the tool";
    // Taken just before the tap, so the exact gain of 100 proves that the tap reached the tool's
    // button and not an overlay.
    const int64_t energy = game::UserAPI::GetAssetData().Energy;
    ASSERT_TRUE(driver->Tap("//btnDev_4"));
    driver->Frames(10);
    EXPECT_EQ(game::UserAPI::GetAssetData().Energy, energy + 100) << "the tool's tap was taken";
    tool->Close();
    for (int popups = 0; popups < 5 && !driver->IsActive("//focus"); ++popups) {
        driver->Wait(1);
        // Looks again after the wait, so that Back closes a leftover page but is not pressed on a
        // spotlight that has just come up.
        if (!driver->IsActive("//focus")) {
            driver->Back();
        }
    }
    ASSERT_TRUE(driver->IsActive("//focus")) << "the spotlight comes once the screens are down";
    // The jump in level makes several features due at once; the bag is expected first.
    EXPECT_EQ(Spotlight()["message"], "unlock_msg_inven");
}

} // namespace
} // namespace shell_test
