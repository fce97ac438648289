#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/json/EnumNames.h"
#include "engine/json/JsonDocument.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/task/Task.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameEvents.h"
#include "game/data/InGameData.h"
#include "game/data/UserAPI.h"
#include "game/events/SeasonEvents.h"
#include "game/root/GameContents.h"
#include "game/root/GameLetterCover.h"
#include "game/root/GameSplashMain.h"
#include "game/root/StartupSteps.h"
#include "game/shop/IAPController.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

using game::GameMain;

TEST_F(StartupTest, AFreshStartPassesTheSplashTheBarAndTheCoverOntoTheBoard) {
    Boot();
    std::vector<float> checkpoints;
    std::vector<float> barAtCheckpoint;
    bool fullWhileLoading = false;
    int announced = 0;
    // Whether the cover was closed and still up when the loading canvas went away.
    std::optional<bool> coveredWhenCanvasHid;
    // Where the cover's panels stand halfway through closing: each its half of the screen,
    // reaching in from its own edge.
    std::vector<engine::Rect> halfClosed;
    auto announce = game::GameEvents::OnCompleteInitGame().Subscribe([&] { ++announced; });
    bool reached = driver->RunUntil(
        [&] {
            if (driver->IsActive("//btnAllow")) {
                driver->Tap("//btnAllow");
            }
            if (auto* main = GameMain::Instance(); main && main->pendingCanvas) {
                float now = main->pendingCanvas->currentProgress();
                if (checkpoints.empty() || checkpoints.back() != now) {
                    checkpoints.push_back(now);
                    barAtCheckpoint.push_back(main->pendingCanvas->shownProgress());
                }
                if (main->pendingCanvas->gameObject().activeSelf() &&
                    main->pendingCanvas->shownProgress() >= 100) {
                    fullWhileLoading = true;
                }
                if (!coveredWhenCanvasHid && !main->pendingCanvas->gameObject().activeSelf()) {
                    coveredWhenCanvasHid = game::GameLetterCover::IsLetterAction() &&
                                           engine::GameObject::Find("GameLetterCover");
                }
            }
            if (auto* go = engine::GameObject::Find("GameLetterCover");
                go && halfClosed.empty() && !game::GameLetterCover::IsLetterAction()) {
                const auto& panels = go->GetComponent<game::GameLetterCover>()->letterCovers;
                if (panels.size() == 4 && panels[0]->transform().localScale().x >= 0.5f) {
                    for (const auto& panel : panels) {
                        halfClosed.push_back(panel->transform().rectTransform()->worldRect());
                    }
                }
            }
            return OnTheBoard();
        },
        engine::testing::TestDriver::FramesFor(kMaxStartSeconds));
    ASSERT_TRUE(reached);
    ASSERT_EQ(halfClosed.size(), 4u);
    const auto& screen = engine::Screen::Get();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    EXPECT_EQ(halfClosed[0].x, 0) << "the left panel comes in from the left edge";
    EXPECT_LE(halfClosed[0].xMax(), w / 2);
    EXPECT_EQ(halfClosed[1].xMax(), w) << "the right panel comes in from the right edge";
    EXPECT_GE(halfClosed[1].x, w / 2);
    EXPECT_EQ(halfClosed[2].yMax(), h) << "the top panel comes down from the top";
    EXPECT_GE(halfClosed[2].y, h / 2);
    EXPECT_EQ(halfClosed[3].y, 0) << "the bottom panel comes up from the bottom";
    EXPECT_LE(halfClosed[3].yMax(), h / 2);

    EXPECT_EQ(checkpoints, (std::vector<float>{0, 5, 15, 20, 50, 80, 85, 90, 95, 100}));
    // The bar rises with the steps and is not full while the board is still being revealed.
    EXPECT_TRUE(std::is_sorted(barAtCheckpoint.begin(), barAtCheckpoint.end()));
    EXPECT_LT(barAtCheckpoint.back(), 100);
    EXPECT_FALSE(fullWhileLoading);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(coveredWhenCanvasHid, true) << "the canvas hides behind the closed cover";
    EXPECT_TRUE(GameMain::Instance()->gameInit());
    EXPECT_TRUE(GameMain::Instance()->failedSteps().empty());
    EXPECT_FALSE(GameMain::Instance()->outGame->activeSelf());
    auto* contents = game::GameContents::Instance();
    ASSERT_NE(contents, nullptr);
    EXPECT_TRUE(contents->init());
    EXPECT_NE(contents->Order(), nullptr);
    EXPECT_NE(contents->SeasonPassManager(), nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(game::GameSplashMain::kFirstTitleViewKey), 1);
    int64_t firstSession = game::UserAPI::GetContentsData().FirstSession;
    EXPECT_GT(firstSession, 0);
    EXPECT_EQ(GameMain::firstVisitTime().Ticks(), firstSession);

    // A season open on the day starts its yearly run: its keys are written afresh.
    std::vector<std::string> seasonKeys;
    std::string seasonCompleteKey;
    if (auto* season = game::SeasonEvents::Current(); season && season->Settings()) {
        const auto& settings = *season->Settings();
        std::string member = engine::EnumToString(settings.ContentsType);
        std::string lower = member;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        seasonKeys = {settings.dailyLogPrefix + "/", settings.parade.SeasonEventParadeSaveKey + "_",
                      "finish_tutorial/" + lower + "/", "finish_tutorial/daily_" + member};
        seasonCompleteKey = settings.CompleteKey;
    }

    // Closing the window saves the whole record, compact, with every member and the defaults.
    auto text = engine::PlayerPrefs::GetString("USERDATA");
    auto stored = StoredOnDisk();
    ASSERT_TRUE(stored.is_object());
    game::UserData defaults;
    defaults.Contents.FirstSession = firstSession;
    // What start-up itself counts on a first day: the login day, the check-in day and the day
    // of the rewarded-view count, each period ending at the next midnight, the energy counter
    // idle at full, and the play time.
    defaults.Contents.LoginDay = 1;
    defaults.Log.log["daily_check_in"] = 1;
    // Started without the first-play tutorial, which is then at rest.
    defaults.Log.log["tutorial/idx"] = 7;
    int64_t midnight = engine::DateTime(firstSession).Date().AddDays(1).Ticks();
    defaults.Cycle.dateCycle["LoginDayLifeCycle"] = midnight;
    defaults.Cycle.dateCycle["daily_check_in"] = midnight;
    // The order bar's re-order cell counts its day too.
    defaults.Cycle.dateCycle["daily_reorder"] = midnight;
    // The day's five daily quests are picked; the quests' day and each quest's own end then.
    defaults.Cycle.dateCycle["daily_quest"] = midnight;
    for (const auto& [key, end] : stored["Cycle"]["dateCycle"].items()) {
        if (key.rfind("quest_1_", 0) == 0) {
            EXPECT_EQ(end.get<int64_t>(), midnight) << key;
            defaults.Cycle.dateCycle[key] = midnight;
        }
    }
    defaults.Cycle.dateCycle["QZ_RV_view"] = midnight;
    defaults.Charge.Charged["ingame_energy_charge"] = 0;
    // The first shop floor is open, none of its decorations placed.
    auto& floor = defaults.Meta.BuildProcess[1];
    floor.Level = 1;
    for (int32_t idx = 1; idx <= 12; ++idx) {
        floor.DecoItems.push_back({idx, false});
    }
    // The play time from the run timer's start to the close, a second or two on the driver's
    // clock.
    EXPECT_GE(stored["Cycle"]["runtime"].get<int64_t>(), 1);
    defaults.Cycle.runtime = stored["Cycle"]["runtime"].get<int64_t>();
    for (const auto& [key, value] : stored["Log"]["log"].items()) {
        for (const auto& prefix : seasonKeys) {
            if (key.rfind(prefix, 0) == 0) {
                defaults.Log.log[key] = value.get<int64_t>();
            }
        }
    }
    if (!seasonCompleteKey.empty()) {
        defaults.Contents.eventMissionProgress.insert_or_assign(seasonCompleteKey, 0);
    }
    auto expected = nlohmann::json::parse(game::InGameData::ToText(defaults));
    // The new player's board is laid out and every cell recorded; the rest keeps its defaults.
    EXPECT_EQ(stored["Board"]["onBoardItem"].size(), 63u);
    expected["Board"]["onBoardItem"] = stored["Board"]["onBoardItem"];
    expected["Collection"]["boardCollection"] = stored["Collection"]["boardCollection"];
    // Its three generators have taken the first generator ids.
    EXPECT_EQ(stored["Board"]["lastOrigin"]["origin_latest_id"], 3);
    expected["Board"]["lastOrigin"] = stored["Board"]["lastOrigin"];
    // The café's first two customers stand on the order bar.
    EXPECT_EQ(stored["Order"]["activeOrders"].size(), 2u);
    expected["Order"] = stored["Order"];
    // Both are met: the collection book's page of people keeps them.
    EXPECT_EQ(stored["Collection"]["characterCollection"].size(), 2u);
    expected["Collection"]["characterCollection"] = stored["Collection"]["characterCollection"];
    EXPECT_EQ(stored["Quest"]["todayQuests"].size(), 5u);
    expected["Quest"]["todayQuests"] = stored["Quest"]["todayQuests"];
    // The game service's sign-in at start-up gave the record the player's id.
    EXPECT_TRUE(stored["ID"].is_string() && !stored["ID"].get<std::string>().empty());
    expected["ID"] = stored["ID"];
    // The season pass's banner starts its daily memory.
    EXPECT_TRUE(stored["Cycle"]["dateCycle"].contains("season_pass_slider"));
    expected["Cycle"]["dateCycle"]["season_pass_slider"] =
        stored["Cycle"]["dateCycle"]["season_pass_slider"];
    // The weekday event passes are written idle.
    EXPECT_EQ(stored["EventPass"]["eventPassData"]["event_passes"].size(), 2u);
    expected["EventPass"] = stored["EventPass"];
    EXPECT_EQ(stored, expected);
    std::vector<std::string> keys;
    for (const auto& [key, value] : stored.items()) {
        keys.push_back(key);
    }
    std::vector<std::string> expectedKeys;
    for (const auto& [key, value] : expected.items()) {
        expectedKeys.push_back(key);
    }
    EXPECT_EQ(keys, expectedKeys) << "every root member, in the record's order";
    EXPECT_EQ(keys.size(), 22u);
}

TEST_F(StartupTest, ALaterRunSkipsThePermissionQuestionAndKeepsTheFirstSession) {
    // The first run refuses the permission; the refusal is remembered.
    Boot();
    ASSERT_TRUE(driver->RunUntil([this] { return driver->IsActive("//btnDeny"); }, 600));
    driver->Tap("//btnDeny");
    ASSERT_TRUE(ReachBoard());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(game::GameSplashMain::kDontAskKey), 1);
    int64_t firstSession = game::UserAPI::GetContentsData().FirstSession;

    Boot();
    bool asked = false;
    bool reached = driver->RunUntil(
        [&] {
            asked |= driver->IsActive("//btnAllow");
            return OnTheBoard();
        },
        engine::testing::TestDriver::FramesFor(kMaxStartSeconds));
    ASSERT_TRUE(reached);
    EXPECT_FALSE(asked);
    EXPECT_EQ(game::UserAPI::GetContentsData().FirstSession, firstSession);
}

TEST_F(StartupTest, PauseSavesOnceStartUpCompletedAndQuitSaves) {
    Boot();
    // Paused while the bar still runs: nothing is written yet.
    ASSERT_TRUE(driver->RunUntil(
        [this] {
            if (driver->IsActive("//btnAllow")) {
                driver->Tap("//btnAllow");
            }
            return GameMain::Instance() != nullptr;
        },
        600));
    driver->Pause();
    driver->Resume();
    EXPECT_TRUE(Stored().is_null());

    ASSERT_TRUE(ReachBoard());
    game::UserAPI::GetAssetData().Gold = 4321;
    driver->Pause();
    auto paused = Stored();
    ASSERT_TRUE(paused.is_object());
    EXPECT_EQ(paused["Asset"]["Gold"], 4321);
    ASSERT_TRUE(paused["LastAccessTime"].is_string());
    EXPECT_GT(std::stoll(paused["LastAccessTime"].get<std::string>()), 0);
    driver->Resume();

    // Progress after the last pause reaches the disk when the window closes.
    game::UserAPI::GetAssetData().Dia = 77;
    auto stored = StoredOnDisk();
    EXPECT_EQ(stored["Asset"]["Gold"], 4321);
    EXPECT_EQ(stored["Asset"]["Dia"], 77);
}

// The record is written at a save point only when it differs from what the store holds: a
// quit writes it once (its own save, not again as the board goes in the teardown), a save point
// where nothing changed writes nothing, and what changed is on disk all the same.
TEST_F(StartupTest, SavePointsWriteTheRecordOnlyWhenItChanged) {
    auto writes = [](const engine::LogCapture& log) {
        return std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& l) {
            return l.find("[UserAPI] User data saved successfully.") != std::string::npos;
        });
    };
    Boot();
    ASSERT_TRUE(ReachBoard());
    driver->Frames(120);
    Stop();

    {
        engine::LogCapture start;
        Boot();
        ASSERT_TRUE(ReachBoard());
        driver->Frames(120);
        EXPECT_LE(writes(start), 1) << "a later start with nothing new saves at most once";
    }
    auto& record = game::UserAPI::InGameData();
    ASSERT_TRUE(game::UserAPI::SaveAllData(false));
    const auto written = record.WrittenCount();
    const auto saved = record.SavedCount();
    ASSERT_TRUE(game::UserAPI::SaveAllData(false));
    EXPECT_EQ(record.WrittenCount(), written) << "nothing changed since the last save";
    EXPECT_EQ(record.SavedCount(), saved + 1) << "yet the save point counts as saved";

    game::UserAPI::GetAssetData().Gold = 4321;
    engine::LogCapture quit;
    Stop();
    EXPECT_EQ(writes(quit), 1);
    EXPECT_EQ(StoredOnDisk()["Asset"]["Gold"], 4321);
}

TEST_F(StartupTest, FailingOrSilentServicesStillLeadToTheBoard) {
    struct Case {
        const char* what;
        nlohmann::json services;
        const char* logged;
    };
    const Case cases[] = {
        {"the store fails", {{"store", {{"start", "fail"}}}}, nullptr},
        {"the store never answers", {{"store", {{"start", "never"}}}}, "did not answer its start"},
        {"the backend fails", {{"backend", {{"ready", "fail"}}}}, nullptr},
        {"the backend never answers", {{"backend", {{"ready", "never"}}}}, "was not ready within"},
        {"the remote fetch never answers", {{"backend", {{"fetch", "never"}}}}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto services = c.services;
        services["notifications"] = {{"permission", "grant"}};
        WriteServices(services);
        engine::LogCapture log;
        Boot();
        EXPECT_TRUE(ReachBoard());
        EXPECT_TRUE(GameMain::Instance() && GameMain::Instance()->gameInit());
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        Stop();
    }
}

TEST_F(StartupTest, AStepThatThrowsIsLoggedAndRecordedAndStartUpGoesOn) {
    WriteServices({{"notifications", {{"permission", "grant"}}}});
    engine::LogCapture log;
    Boot();
    using Stage = game::StartupSteps::Stage;
    auto& steps = game::StartupSteps::Instance();
    steps.Insert(
        Stage::Game, 15, "user controller",
        []() -> engine::Task<> {
            throw std::runtime_error("the level table is broken");
            co_return;
        },
        5);
    steps.Insert(Stage::Game, 85, "cutscene", [] { throw std::runtime_error("no cutscene rows"); });
    int soundStarted = 0;
    steps.Insert(Stage::Game, 95, "sound", [&soundStarted] { ++soundStarted; });

    ASSERT_TRUE(ReachBoard());
    EXPECT_EQ(GameMain::Instance()->failedSteps(),
              (std::vector<std::string>{"user controller: the level table is broken",
                                        "cutscene: no cutscene rows"}));
    EXPECT_EQ(soundStarted, 1) << "the steps after a failure still run";
    // A second answer of the store does not start the game again.
    game::IAPController::Instance().Initialize.Raise();
    driver->Frames(30);
    EXPECT_EQ(soundStarted, 1);
    EXPECT_TRUE(log.Contains("[GameMain] start-up step user controller failed"));
    EXPECT_NE(game::ExceptionLogger::GetRecentExceptionsAsString().find("no cutscene rows"),
              std::string::npos);
}

} // namespace
} // namespace shell_test
