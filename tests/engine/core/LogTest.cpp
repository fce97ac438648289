/*
 * Writes through Log into a temporary directory and reads the files back, to check the form of a
 * line, the gap between runs and the turnover by size. Each test starts the log there itself, and
 * the fixture calls Init again without a directory at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/testing/TempDir.h"

using engine::Log;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

struct LogFileTest : ::testing::Test {
    engine::testing::TempDir dir;
    fs::path file = dir.path / "logs" / Log::kFileName;
    // Runs before `dir` is destroyed, so the log is started anew while its old directory still
    // exists.
    ~LogFileTest() override { Log::Init(); }
};

} // namespace

TEST_F(LogFileTest, LinesAreDatedInTheFileAtOnceAndRunsAreApart) {
    Log::Init(dir.path / "logs");
    Log::Info("First", "a line of the first run");
    // Read while the run still goes on, as after a crash or a kill.
    auto first = Lines(file);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(std::regex_search(
        first.back(),
        std::regex(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} I \[First\] a line)")))
        << first.back();

    Log::Init(dir.path / "logs");
    Log::Info("Second", "a line of the second run");
    auto both = Lines(file);
    // The second run adds at least the empty line and its own text, hence two more.
    ASSERT_GE(both.size(), first.size() + 2);
    EXPECT_EQ(both[first.size()], "") << "an empty line before the next run";
    EXPECT_NE(both.back().find("[Second]"), std::string::npos);
}

TEST_F(LogFileTest, AFileGrownPastItsLimitIsTurnedOver) {
    Log::Init(dir.path / "logs");
    const std::string chunk(1000, 'x');
    // Going 100000 bytes past the limit makes sure of a turnover, whatever the line prefixes add.
    for (size_t written = 0; written < Log::kRotateBytes + 100000; written += chunk.size()) {
        Log::Debug("Chatty", "{}", chunk);
    }
    Log::Shutdown();
    EXPECT_TRUE(fs::exists(dir.path / "logs" / "quillory.1.log"));
    EXPECT_LE(fs::file_size(file), Log::kRotateBytes);
}
