/*
 * Opens an SDL window at a size chosen from the last run's file, the caller's default and the
 * first display's usable area, and saves the size again on destruction. The constructor reads the
 * file through ReadSize before creating the window. The destructor writes the same two numbers, so
 * the two formats must stay in step.
 */
#include "engine/sdl/SdlWindow.h"

#include <fstream>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace engine {

std::optional<std::pair<int, int>> SdlWindow::ReadSize(const std::filesystem::path& file,
                                                       int minimum) {
    std::ifstream in(file);
    int w = 0;
    int h = 0;
    // A missing file, non-numeric text or one side out of range all give nullopt, so callers need
    // no separate error path.
    if (!(in >> w >> h) || w < minimum || h < minimum || w > 16384 || h > 16384) {
        return std::nullopt;
    }
    return std::make_pair(w, h);
}

SdlWindow::SdlWindow(const std::string& title, int width, int height,
                     const std::filesystem::path& sizeFile, const std::filesystem::path& iconFile)
    : sizeFile_(sizeFile) {
    int w = width;
    int h = height;
    SDL_Rect usable;
    bool fits = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0;
    auto kept = sizeFile.empty() ? std::nullopt : ReadSize(sizeFile, std::min(width, height) / 8);
    // A kept size too big for the display is dropped, not shrunk; with unknown bounds it is taken
    // as it is.
    if (kept && (!fits || (kept->first <= usable.w && kept->second <= usable.h))) {
        w = kept->first;
        h = kept->second;
    } else if (fits && h > usable.h) {
        // Leave room for the title bar.
        h = usable.h * 9 / 10;
        // Uses the already reduced h: 720x1280 with 1000 usable rows gives h = 900, then w = 900 *
        // 720 / 1280 = 506.
        w = h * width / height;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        throw std::runtime_error(std::string("the window could not be created: ") + SDL_GetError());
    }
    SDL_SetWindowMinimumSize(window_, width / 8, height / 8);
    if (!iconFile.empty()) {
        if (SDL_Surface* icon = IMG_Load(iconFile.c_str())) {
            SDL_SetWindowIcon(window_, icon);
            // SDL keeps its own copy of the icon, so the surface can go.
            SDL_FreeSurface(icon);
        } else {
            Log::Warn("SdlWindow", "no window icon from {}: {}", iconFile.string(), IMG_GetError());
        }
    }
}

SdlWindow::~SdlWindow() {
    if (!window_) {
        return;
    }
    // Skipping these states leaves the last normal size in the file.
    if (!sizeFile_.empty() &&
        !(SDL_GetWindowFlags(window_) &
          (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN))) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        std::ofstream out(sizeFile_, std::ios::trunc);
        out << w << ' ' << h << '\n';
        if (!out) {
            Log::Warn("SdlWindow", "the window's size could not be kept in {}", sizeFile_.string());
        }
    }
    SDL_DestroyWindow(window_);
}

unsigned SdlWindow::id() const {
    return SDL_GetWindowID(window_);
}

} // namespace engine
