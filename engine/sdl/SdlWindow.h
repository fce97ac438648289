#pragma once
// The game's resizable portrait window. Its size starts at the game view's size, shrunk to fit
// the display while keeping 9:16; the renderer letterboxes the view inside it.

#include <string>

struct SDL_Window;

namespace engine {

class SdlWindow {
public:
    // Throws std::runtime_error when the window cannot be created.
    SdlWindow(const std::string& title, int width, int height);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    unsigned id() const;

private:
    SDL_Window* window_ = nullptr;
};

} // namespace engine
