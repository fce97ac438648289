/*
 * Checks that a window's size outlives the window through a small text file, and that a size of no
 * use in that file is passed over. The first two windows share what the file holds; the later ones
 * each find it overwritten.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/testing/TempDir.h"

using namespace engine;

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SdlWindow, KeepsItsSizeAcrossRunsAndTakesTheGamesIcon) {
    // The dummy driver makes real SDL windows on a 1024x768 display.
    SdlContext context{true};
    engine::testing::TempDir dir;
    auto sizeFile = dir.path / "window-size";
    auto icon = Engine::SourceAssetsDir() / "Img" / "quillory.png";
    {
        // Capture starts before the window exists, since the icon is loaded while it is
        // constructed.
        LogCapture log;
        SdlWindow first("Quillory", 720, 1280, sizeFile, icon);
        EXPECT_FALSE(log.Contains("no window icon")) << "the icon file decodes";
        int w = 0, h = 0;
        SDL_GetWindowSize(first.handle(), &w, &h);
        EXPECT_LE(h, 768) << "fits the display";
        // The requested 720x1280 is taller than the display, so the window has to shrink in
        // proportion: at a height of 768 the width would be 432.
        EXPECT_NEAR(static_cast<double>(w) / h, 9.0 / 16, 0.01);
        SDL_SetWindowSize(first.handle(), 300, 540);
    }
    EXPECT_EQ(ReadAll(sizeFile), "300 540\n");
    {
        SdlWindow again("Quillory", 720, 1280, sizeFile, icon);
        int w = 0, h = 0;
        SDL_GetWindowSize(again.handle(), &w, &h);
        EXPECT_EQ(w, 300);
        EXPECT_EQ(h, 540);
    }

    // A size that is junk, too small or larger than the display is not taken.
    for (const char* text : {"", "wide tall", "20 30", "3000 5000"}) {
        std::ofstream(sizeFile, std::ios::trunc) << text;
        SdlWindow window("Quillory", 720, 1280, sizeFile);
        int w = 0, h = 0;
        SDL_GetWindowSize(window.handle(), &w, &h);
        // Taking "20 30" as it stands would fail here, and "3000 5000" at the height check below.
        EXPECT_GT(w, 90) << text;
        EXPECT_LE(h, 768) << text;
    }
}

} // namespace
