#pragma once
// The game's resizable portrait window. Its size starts at the size kept from the last run
// (when a size file is given and holds one), else at the game view's size, shrunk to fit the
// display while keeping 9:16; the renderer letterboxes the view inside it. The size it has when
// it closes is written back to the size file. An icon file (PNG) becomes the window's icon.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

struct SDL_Window;

namespace engine {

class SdlWindow {
public:
    // Throws std::runtime_error when the window cannot be created.
    SdlWindow(const std::string& title, int width, int height,
              const std::filesystem::path& sizeFile = {},
              const std::filesystem::path& iconFile = {});
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    unsigned id() const;

    // The size file's "WIDTH HEIGHT", when it holds two sizes of at least `minimum` each.
    static std::optional<std::pair<int, int>> ReadSize(const std::filesystem::path& file,
                                                       int minimum);

private:
    SDL_Window* window_ = nullptr;
    std::filesystem::path sizeFile_;
};

} // namespace engine
