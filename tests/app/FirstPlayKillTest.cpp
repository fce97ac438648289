// The first play killed mid-way: the real binary plays the tutorial's first steps, is killed
// (SIGKILL, no quit) once they are done, and the next start shows the step it had reached, on
// the board those steps left.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/testing/TempDir.h"
#include "tests/app/RunQuillory.h"

namespace {

namespace fs = std::filesystem;

// Runs the game on the script until `marker` exists, then kills it. Whether the marker came.
bool RunAndKill(const fs::path& data, const fs::path& script, const fs::path& marker,
                const fs::path& output) {
    pid_t pid = app_test::StartQuillory(
        {"--headless", "--seed", "7", "--data-dir", data.string(), "--script", script.string()},
        output);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int status = 0;
    bool marked = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (fs::exists(marker)) {
            marked = true;
            break;
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return fs::exists(marker);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return marked;
}

nlohmann::json Read(const fs::path& file) {
    std::ifstream in(file);
    auto json = nlohmann::json::parse(in, nullptr, false);
    return json.is_discarded() ? nlohmann::json() : json["state"];
}

TEST(FirstPlayKill, AKillMidTutorialResumesAtTheStepReached) {
    struct Case {
        const char* name;
        const char* play;
        int step;
        // A cell the steps changed, and what it holds after them.
        const char* cell;
        const char* item;
    };
    const Case cases[] = {
        {"after the first merge", "drag //3_4 //4_4\nwait 3\n", 1, "4_4", "200_2"},
        {"after the third merge",
         "drag //3_4 //4_4\nwait 3\ndrag //4_4 //2_4\nwait 3\ntap //2_4\nwait 3\n"
         "drag //5_5 //5_4\nwait 3\n",
         4, "5_4", "1_2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::TempDir temp;
        const fs::path dir = temp.path;
        fs::create_directories(dir / "data");
        std::ofstream(dir / "data" / "services.json")
            << R"({"notifications": {"permission": "grant"}})";
        // The second dump is the sign that the steps are done and the first dump is whole; the
        // game is killed as it waits on.
        std::ofstream(dir / "play.txt")
            << "wait 10\n"
            << c.play << "dump " << (dir / "played.json").string() << "\ndump "
            << (dir / "marker.json").string() << "\nwait 600\n";
        ASSERT_TRUE(
            RunAndKill(dir / "data", dir / "play.txt", dir / "marker.json", dir / "play.out"));
        ASSERT_EQ(Read(dir / "played.json")["tutorial"]["step"], c.step);

        std::ofstream(dir / "again.txt")
            << "wait 10\ndump " << (dir / "again.json").string() << "\nquit\n";
        ASSERT_EQ(app_test::RunQuillory({"--headless", "--seed", "7", "--data-dir",
                                         (dir / "data").string(), "--script",
                                         (dir / "again.txt").string()},
                                        dir / "again.out"),
                  0);
        const auto state = Read(dir / "again.json");
        EXPECT_EQ(state["tutorial"]["step"], c.step);
        EXPECT_EQ(state["board"]["cells"][c.cell]["item"], c.item);
        EXPECT_TRUE(state["tutorial"]["spotlight"].is_object()) << "the step is shown again";
    }
}

} // namespace
