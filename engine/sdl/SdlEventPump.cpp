/*
 * Feeds SDL's event queue into the engine one event at a time. Pump and Wait both end in Handle,
 * which sends pointer, key and text events to the Input module and window events to the engine
 * itself. The one state kept between events is pointerDown_, which pairs each release with a
 * press.
 */
#include "engine/sdl/SdlEventPump.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"

namespace engine {

namespace {

// Returns false for a key the engine has no use for and leaves out unset, so the caller must not
// read it then.
bool ToKeyCode(SDL_Keycode key, KeyCode& out) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        out = KeyCode::Back;
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        out = KeyCode::Enter;
        return true;
    case SDLK_BACKSPACE:
        out = KeyCode::Backspace;
        return true;
    case SDLK_LEFT:
        out = KeyCode::Left;
        return true;
    case SDLK_RIGHT:
        out = KeyCode::Right;
        return true;
    case SDLK_TAB:
        out = KeyCode::Tab;
        return true;
    default:
        return false;
    }
}

} // namespace

void SdlEventPump::Pump(Engine& engine) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Handle(engine, event);
    }
}

bool SdlEventPump::Wait(Engine& engine, int timeoutMs) {
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, timeoutMs)) {
        return false;
    }
    // SDL_WaitEventTimeout has already taken this event off the queue, so it is handled here
    // before Pump drains the rest.
    Handle(engine, event);
    Pump(engine);
    return true;
}

void SdlEventPump::Handle(Engine& engine, const SDL_Event& event) {
    // The renderer's logical size already maps window pixels to game-view pixels.
    auto toScreen = [this](int x, int y) {
        // SDL counts rows from the top: with a view height of 1280, y = 100 becomes 1180.
        return Vec2{static_cast<float>(x), static_cast<float>(viewHeight_ - y)};
    };
    Input& input = engine.Module<Input>();
    switch (event.type) {
    case SDL_QUIT:
        engine.Quit();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            engine.Quit();
            break;
        // Pause follows visibility and focus is reported apart from it, so a window that is
        // visible but not focused is not paused from here.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            engine.SetApplicationPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            engine.SetApplicationPaused(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine.SetApplicationFocused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            engine.SetApplicationFocused(false);
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            pointerDown_ = true;
            input.PointerDown(toScreen(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        // A release whose press never arrived here is dropped, so Input gets no PointerUp without
        // a PointerDown.
        if (event.button.button == SDL_BUTTON_LEFT && pointerDown_) {
            pointerDown_ = false;
            input.PointerUp(toScreen(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        input.PointerMove(toScreen(event.motion.x, event.motion.y));
        break;
    case SDL_KEYDOWN: {
        KeyCode key;
        if (!ToKeyCode(event.key.keysym.sym, key)) {
            break;
        }
        // Held editing keys repeat; a held back key must not close screen after screen.
        bool repeats = key == KeyCode::Backspace || key == KeyCode::Left || key == KeyCode::Right;
        if (event.key.repeat == 0 || repeats) {
            input.KeyDown(key);
        }
        break;
    }
    // SDL delivers typed characters as UTF-8 text apart from key presses, which is why ToKeyCode
    // covers only editing and navigation keys.
    case SDL_TEXTINPUT:
        input.TypeText(event.text.text);
        break;
    default:
        break;
    }
}

} // namespace engine
