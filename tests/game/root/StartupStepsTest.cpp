/*
 * Checks how start-up work is listed and run: steps are added to a stage, checkpoints divide them,
 * and late steps are inserted by a checkpoint's number. Running a stage gives a task that has to
 * be started and then driven by frames whenever a checkpoint or an unfinished step makes it wait.
 * A step that throws or stalls must not stop the ones after it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/task/Tasks.h"
#include "engine/testing/TestDriver.h"
#include "game/data/ExceptionLogger.h"
#include "game/root/GameEntry.h"
#include "game/root/StartupSteps.h"

namespace shell_test {
namespace {

using game::StartupSteps;
using Stage = StartupSteps::Stage;

// Members are built in the order they are declared: the driver takes the engine, so it has to come
// after it.
struct StartupStepsTest : ::testing::Test {
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    engine::testing::TestDriver driver{engine};
    StartupSteps steps;
    std::vector<std::string> ran;

    // Runs once the engine member exists, and prepares the run on it before a test adds its steps.
    StartupStepsTest() { game::GameEntry::MakeRun(engine); }

    // Copies the name into the work, because the step runs long after the argument is gone. What
    // ran, and in which order, is then read from `ran`.
    StartupSteps::Work Record(std::string name) {
        return [this, name] { ran.push_back(name); };
    }
};

TEST_F(StartupStepsTest, StepsKeepTheDeclaredOrderAndLateOnesJoinTheirCheckpoint) {
    steps.Add(Stage::Game, "store", Record("store"));
    steps.AddCheckpoint(Stage::Game, 5);
    steps.Add(Stage::Game, "tweens", Record("tweens"));
    steps.AddCheckpoint(Stage::Game, 50);
    steps.Add(Stage::Game, "board", Record("board"));
    steps.Add(Stage::Data, "save record", Record("save record"));

    // Joins the end of the checkpoint's section, not its start: "wallet" lands after "tweens" and
    // before "bar 50", and "clock", inserted later for the same 5, lands after "wallet".
    steps.Insert(Stage::Game, 5, "wallet", Record("wallet"));
    steps.Insert(Stage::Game, 50, "sound", Record("sound"));
    steps.Insert(Stage::Game, 5, "clock", Record("clock"));

    EXPECT_EQ(steps.Names(Stage::Game),
              (std::vector<std::string>{"store", "bar 5", "tweens", "wallet", "clock", "bar 50",
                                        "board", "sound"}));
    EXPECT_EQ(steps.Names(Stage::Data), (std::vector<std::string>{"save record"}));
    EXPECT_TRUE(steps.Names(Stage::Boot).empty());
    // An unknown checkpoint number is refused aloud, so a step cannot be dropped unnoticed.
    EXPECT_THROW(steps.Insert(Stage::Game, 42, "lost", Record("lost")), std::invalid_argument);
}

TEST_F(StartupStepsTest, CheckpointsComeOneFrameApartAndStepsRunInOrder) {
    std::vector<std::pair<float, int>> shown;
    steps.AddCheckpoint(Stage::Game, 0);
    steps.Add(Stage::Game, "a", Record("a"));
    steps.AddCheckpoint(Stage::Game, 50);
    steps.Add(Stage::Game, "b", Record("b"));
    steps.Add(Stage::Game, "c", Record("c"));
    steps.AddCheckpoint(Stage::Game, 100);

    // Notes the frame of each checkpoint and also writes it into `ran`, so that one list shows the
    // bar and the steps in their true order.
    auto run = steps.Run(Stage::Game, "Test", [&](float progress) {
        shown.emplace_back(progress, engine::Time::Get().frameCount);
        ran.push_back("bar " + std::to_string(static_cast<int>(progress)));
    });
    run.Start();
    driver.Frames(5);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(ran, (std::vector<std::string>{"bar 0", "a", "bar 50", "b", "c", "bar 100"}));
    ASSERT_EQ(shown.size(), 3u);
    // Exactly one frame lies between neighbours, however many steps stand between them: one before
    // 50, two before 100.
    EXPECT_EQ(shown[1].second, shown[0].second + 1);
    EXPECT_EQ(shown[2].second, shown[1].second + 1);

    // A stage of plain steps ends within the call that starts it, as the splash's boot needs.
    steps.Add(Stage::Boot, "language", Record("language"));
    auto boot = steps.Run(Stage::Boot, "Test", {});
    boot.Start();
    // Checked with no frame driven after Start; a wait anywhere in this stage would leave the task
    // unfinished here.
    EXPECT_TRUE(boot.IsCompleted());
    EXPECT_EQ(ran.back(), "language");
}

TEST_F(StartupStepsTest, AFailingOrStalledStepIsLoggedRecordedAndTheNextStepsRun) {
    engine::LogCapture log;
    steps.Add(Stage::Game, "throws", [] { throw std::runtime_error("broken row"); });
    // Waits on a condition that is never met, so only the limit of 1 s given as the last argument
    // can end it.
    steps.Add(
        Stage::Game, "stalls",
        []() -> engine::Task<> {
            auto never = engine::Tasks::WaitUntil([] { return false; });
            co_await never;
        },
        1);
    steps.Add(
        Stage::Game, "fails later",
        []() -> engine::Task<> {
            // Fails after a frame has passed, so the error comes out of the awaited task and not
            // from the call that starts the step.
            auto frame = engine::Tasks::NextFrame();
            co_await frame;
            throw std::logic_error("no answer");
        },
        5);
    steps.Add(Stage::Game, "after", Record("after"));

    auto run = steps.Run(Stage::Game, "Runner", {});
    run.Start();
    // Longer than the stalled step's 1 s, with time left for the frame of the next one.
    driver.Wait(1.5);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_FALSE(run.IsFaulted());
    EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
    // The stalled step is missing from this list: running out of time is logged, while the two
    // exceptions are recorded as failures, in step order.
    EXPECT_EQ(steps.failures(Stage::Game),
              (std::vector<std::string>{"throws: broken row", "fails later: no answer"}));
    EXPECT_TRUE(steps.failures(Stage::Data).empty());
    EXPECT_TRUE(log.Contains("[Runner] start-up step throws failed: broken row"));
    EXPECT_TRUE(log.Contains("[Runner] start-up step stalls did not finish within 1s"));
    auto reports = game::ExceptionLogger::GetRecentExceptionsAsString();
    EXPECT_NE(reports.find("broken row"), std::string::npos);
    EXPECT_NE(reports.find("no answer"), std::string::npos);
}

} // namespace
} // namespace shell_test
