/*
 * Starts the game binary as a child process and judges it from outside, by its exit status, its
 * printed text and the files it leaves. Each test builds an argument list, usually through the
 * fixture's headless helper, and hands it to RunQuillory, which blocks until the process ends, so
 * output files can be read straight afterwards. Screenshots are decoded into plain pixel arrays
 * for comparison. Runs within one test share a data folder, so a later run starts from what an
 * earlier one left there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <SDL_image.h>

#include "engine/testing/TempDir.h"
#include "tests/app/RunQuillory.h"

namespace fs = std::filesystem;

namespace {

using app_test::RunQuillory;

// Rows are stored top to bottom without padding, so pixel (x, y) is at y * width + x.
struct Png {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBBAA
};

// A file that can't be loaded gives a 0 by 0 picture with no pixels, so callers must assert the
// size before they index into it.
Png ReadPng(const fs::path& file) {
    Png png;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        return png;
    }
    // Converting to one packed 32-bit format lets the pixels be compared as whole numbers,
    // whatever layout the PNG was decoded to.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    png.width = s->w;
    png.height = s->h;
    for (int y = 0; y < s->h; ++y) {
        // The pitch is a row's length in bytes and may include padding, so the row address is
        // worked out in bytes before the cast to pixels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        png.pixels.insert(png.pixels.end(), row, row + s->w);
    }
    SDL_FreeSurface(s);
    return png;
}

class QuilloryExe : public ::testing::Test {
protected:
    // The fixed seed makes runs repeatable. A case that needs another data folder, or none, spells
    // out its arguments instead of calling this.
    std::vector<std::string> Headless(std::vector<std::string> more) {
        std::vector<std::string> args{"--headless", "--seed", "7", "--data-dir",
                                      (dir / "data").string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // A folder of its own: runs of the suite in other build folders go on at the same time.
    engine::testing::TempDir temp;
    // Initialised from temp, so it must stay declared after it.
    fs::path dir = temp.path;
};

} // namespace

TEST_F(QuilloryExe, AHeadlessRunWritesTheLastFrame) {
    fs::path shot = dir / "out.png";
    ASSERT_EQ(RunQuillory(Headless({"--frames", "60", "--screenshot", shot.string()})), 0);
    Png png = ReadPng(shot);
    ASSERT_EQ(png.width, 720);
    ASSERT_EQ(png.height, 1280);
    // A first start asks for the notification permission in the middle of the splash;
    // above and below it the backdrop runs left to right in one gradient, the same in every
    // row of a column.
    auto at = [&png](int x, int y) { return png.pixels[static_cast<size_t>(y) * 720 + x]; };
    // Row 10 serves as the plain backdrop. Each pixel of rows 400 to 599 is compared with row 10
    // in its own column, so the left-to-right gradient doesn't count as a difference; more than
    // 5000 of the 144000 must differ.
    int titlePixels = 0;
    for (int y = 400; y < 600; ++y) {
        for (int x = 0; x < 720; ++x) {
            titlePixels += at(x, y) != at(x, 10);
        }
    }
    EXPECT_GT(titlePixels, 5000);
    for (int y : {900, 1270}) {
        EXPECT_EQ(at(360, y), at(360, 10)) << "row " << y;
    }
    // The log names the run and its folders.
    std::ifstream log(dir / "data" / "logs" / "quillory.log");
    std::string logged{std::istreambuf_iterator<char>(log), {}};
    EXPECT_NE(logged.find("[App] Quillory "), std::string::npos) << logged;
    EXPECT_NE(logged.find("data " + (dir / "data").string() + ", assets "), std::string::npos);

    // Headless runs draw the same pixels every time.
    fs::path again = dir / "again.png";
    // This run finds the data folder the first one filled, so the match also shows that the stored
    // data doesn't change the picture.
    ASSERT_EQ(RunQuillory(Headless({"--frames", "60", "--screenshot", again.string()})), 0);
    EXPECT_EQ(ReadPng(again).pixels, png.pixels);
}

TEST_F(QuilloryExe, CommandLineErrorsAndScripts) {
    fs::path script = dir / "play.txt";
    std::ofstream(script) << "# a short look\nframes 5\nscreenshot shot.png\nquit\n";
    fs::path malformed = dir / "bad.txt";
    std::ofstream(malformed) << "frames many\n";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
    };
    // A process ended by a signal comes back from RunQuillory as -1 and a binary that can't be
    // executed as 127, so neither can pass for a status listed here.
    const Case cases[] = {
        {"help", {"--help"}, 0},
        {"version", {"--version"}, 0},
        {"an unknown option", {"--no-such-option"}, 64},
        {"negative frames", Headless({"--frames", "-3"}), 64},
        {"frames without their number", Headless({"--frames"}), 64},
        {"a script", Headless({"--script", script.string()}), 0},
        {"a malformed script", Headless({"--script", malformed.string()}), 2},
        {"a missing script", Headless({"--script", (dir / "none.txt").string()}), 2},
        {"a screenshot that cannot be written",
         Headless({"--frames", "1", "--screenshot", "/proc/none/x.png"}), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunQuillory(c.args, dir / "output.txt"), c.status) << c.what;
    }

    // Refused values are told plainly, before anything runs.
    struct Refusal {
        std::vector<std::string> args;
        const char* told;
    };
    const Refusal refusals[] = {
        {Headless({"--frames", "abc"}), "\"abc\" is not a whole number of 0 or more"},
        {Headless({"--seed", "-1"}), "\"-1\" is not a whole number of 0 or more"},
        {Headless({"--frames", "1", "--region", "123"}), "not a region code of two letters"},
        {Headless({"--frames", "1", "--region", "KOR"}), "not a region code of two letters"},
        {Headless({"--frames", "1", "--lang", "xx"}), "en, ko, ja, zh-Hans, zh-Hant"},
        {{"--headless", "--frames", "1", "--data-dir", ""}, "--data-dir: give a folder"},
        {Headless({"--frames"}), "--frames needs N: --frames N (Run N frames"},
    };
    // The output file is truncated at each start, so the text read back belongs to this refusal
    // alone.
    for (const auto& r : refusals) {
        fs::path out = dir / "refused.txt";
        EXPECT_EQ(RunQuillory(r.args, out), 64) << r.told;
        std::ifstream in(out);
        std::string told{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(told.find(r.told), std::string::npos) << told;
        EXPECT_EQ(told.find("17976931348623157"), std::string::npos) << told;
    }
    // Lower case is accepted: "kr" has the two letters that "123" and "KOR" above lack.
    EXPECT_EQ(RunQuillory(Headless({"--frames", "1", "--region", "kr"})), 0);
    fs::path version = dir / "version.txt";
    ASSERT_EQ(RunQuillory({"--version"}, version), 0);
    std::ifstream versionText(version);
    std::string told{std::istreambuf_iterator<char>(versionText), {}};
    // Standard output and error both land in the file, so an extra line on either one breaks this
    // exact match.
    EXPECT_EQ(told, "quillory " QUILLORY_VERSION "\n");

    // The help names each value as the README does and gives the exit statuses.
    fs::path help = dir / "help.txt";
    ASSERT_EQ(RunQuillory({"--help"}, help), 0);
    std::ifstream in(help);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    for (const char* part :
         {"--data-dir DIR", "--screenshot FILE", "--script FILE", "--region CC", "--lang CODE",
          "--frames N", "zh-Hant", "Exit status", "3 for a failed"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " in:\n" << text;
    }
    EXPECT_EQ(text.find("{false}"), std::string::npos) << text;
    EXPECT_NE(text.find("--no-tutorial "), std::string::npos) << text;
    EXPECT_NE(text.find("64 for a bad option"), std::string::npos) << text;
    // The script named its screenshot by a relative path, and it ran in the table of cases above.
    EXPECT_TRUE(fs::exists(dir / "shot.png")) << "the script's screenshot, beside the script";
}

TEST_F(QuilloryExe, ASecondStartOnTheSameFolderIsRefusedInThePlayersLanguage) {
    // Opening the lock file can create the file but not its folder, which no run has made yet.
    fs::create_directories(dir / "data");
    // Held as a running game holds it; a lock ends with the process that took it.
    int held = ::open((dir / "data" / "quillory.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(held, 0);
    // Without LOCK_NB a lock held elsewhere would hang the test here instead of failing it.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    struct Case {
        const char* lang;
        const char* told;
    };
    for (const Case& c : {Case{"en", "already running"}, Case{"ko", "이미 실행 중"}}) {
        fs::path out = dir / "second.txt";
        // The child opens the lock file for itself, and flock treats separate opens as rivals, so
        // the lock held here blocks it even though the child descends from this process.
        EXPECT_EQ(RunQuillory(Headless({"--frames", "1", "--lang", c.lang}), out), 4);
        std::ifstream in(out);
        std::string told{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        EXPECT_NE(told.find((dir / "data").string()), std::string::npos) << told;
    }
    // Checked before the last run, which is allowed to start and may write to the folder.
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.db")) << "the refused start wrote nothing";
    ::close(held);
    // The refused children have ended, so closing the descriptor dropped the last hold on the
    // lock. The lock file itself remains, and its mere presence must not stop a start.
    EXPECT_EQ(RunQuillory(Headless({"--frames", "1"})), 0);
}
