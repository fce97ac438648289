#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL_image.h>

#include "engine/testing/TempDir.h"
#include "tests/app/RunQuillory.h"

namespace fs = std::filesystem;

namespace {

using app_test::RunQuillory;

struct Png {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBBAA
};

Png ReadPng(const fs::path& file) {
    Png png;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        return png;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    png.width = s->w;
    png.height = s->h;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        png.pixels.insert(png.pixels.end(), row, row + s->w);
    }
    SDL_FreeSurface(s);
    return png;
}

class QuilloryExe : public ::testing::Test {
protected:
    std::vector<std::string> Headless(std::vector<std::string> more) {
        std::vector<std::string> args{"--headless", "--seed", "7", "--data-dir",
                                      (dir / "data").string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // A folder of its own: runs of the suite in other build folders go on at the same time.
    engine::testing::TempDir temp;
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
    // above and below it the backdrop is one colour.
    uint32_t background = png.pixels[0];
    int titlePixels = 0;
    for (int y = 400; y < 600; ++y) {
        for (int x = 0; x < 720; ++x) {
            titlePixels += png.pixels[static_cast<size_t>(y) * 720 + x] != background;
        }
    }
    EXPECT_GT(titlePixels, 5000);
    for (int y : {10, 900, 1270}) {
        EXPECT_EQ(png.pixels[static_cast<size_t>(y) * 720 + 360], background) << "row " << y;
    }
    EXPECT_TRUE(fs::exists(dir / "data" / "logs" / "quillory.log"));

    // Headless runs draw the same pixels every time.
    fs::path again = dir / "again.png";
    ASSERT_EQ(RunQuillory(Headless({"--frames", "60", "--screenshot", again.string()})), 0);
    EXPECT_EQ(ReadPng(again).pixels, png.pixels);
}

TEST_F(QuilloryExe, CommandLineErrorsAndScripts) {
    fs::path script = dir / "play.txt";
    std::ofstream(script) << "# a short look\nframes 5\nscreenshot shot.png\nquit\n";
    fs::path malformed = dir / "bad.txt";
    std::ofstream(malformed) << "frames many\n";
    constexpr int kRefused = -2; // any failing status
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {"help", {"--help"}, 0},
        {"an unknown option", {"--no-such-option"}, kRefused},
        {"negative frames", Headless({"--frames", "-3"}), kRefused},
        {"a script", Headless({"--script", script.string()}), 0},
        {"a malformed script", Headless({"--script", malformed.string()}), 2},
        {"a missing script", Headless({"--script", (dir / "none.txt").string()}), 2},
        {"a screenshot that cannot be written",
         Headless({"--frames", "1", "--screenshot", "/proc/none/x.png"}), 1},
    };
    for (const auto& c : cases) {
        int status = RunQuillory(c.args, dir / "output.txt");
        if (c.status == kRefused) {
            EXPECT_GT(status, 0) << c.what;
        } else {
            EXPECT_EQ(status, c.status) << c.what;
        }
    }
    EXPECT_TRUE(fs::exists(dir / "shot.png")) << "the script's screenshot, beside the script";
}
