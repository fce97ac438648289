#include "engine/sdl/SdlContext.h"

#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"

namespace engine {

SdlContext::SdlContext(bool headless) : headless_(headless) {
    if (headless) {
        // Override, not default: a DISPLAY or an SDL_VIDEODRIVER in the environment must not
        // turn a headless run into a windowed one.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("SDL video did not start: ") + SDL_GetError());
    }
    int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(wanted) & IMG_INIT_PNG) == 0) {
        Log::Warn("SdlContext", "PNG decoding is not available: {}", IMG_GetError());
    }
    if (TTF_Init() != 0) {
        Log::Error("SdlContext", "the font library did not start: {}", TTF_GetError());
    }
}

SdlContext::~SdlContext() {
    if (TTF_WasInit()) {
        TTF_Quit();
    }
    IMG_Quit();
    SDL_Quit();
}

} // namespace engine
