#include "engine/sdl/SdlWindow.h"

#include <stdexcept>

#include <SDL.h>

namespace engine {

SdlWindow::SdlWindow(const std::string& title, int width, int height) {
    int w = width;
    int h = height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h) {
        // Leave room for the title bar.
        h = usable.h * 9 / 10;
        w = h * width / height;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        throw std::runtime_error(std::string("the window could not be created: ") + SDL_GetError());
    }
    SDL_SetWindowMinimumSize(window_, width / 8, height / 8);
}

SdlWindow::~SdlWindow() {
    if (window_) {
        SDL_DestroyWindow(window_);
    }
}

unsigned SdlWindow::id() const {
    return SDL_GetWindowID(window_);
}

} // namespace engine
