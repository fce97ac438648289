/*
 * Feeds hand-made SDL events to the event pump and checks what the engine and its input see.
 * Mouse, key and text events are read after the next engine step, while window events change the
 * engine's state at once. Two tests call Handle directly and need no SDL subsystem; the last goes
 * through SDL's real event queue, so it starts the events subsystem first.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/sdl/SdlEventPump.h"

using namespace engine;

namespace {

// SDL_Event is a union, so the coordinates have to go into the member that matches the type:
// motion for moves, button for presses and releases.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// A non-zero repeat marks a key-down that comes from holding the key rather than from a new press.
SDL_Event Key(SDL_Keycode key, int repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

} // namespace

// SDL counts y down from the top and Input counts it up from the bottom. With a height of 1280, y
// 200 becomes 1080 and y 1280 becomes 0.
TEST(SdlEventPump, TheMouseIsOneTouchInScreenCoordinates) {
    Engine engine{EngineOptions{.seed = 1}};
    SdlEventPump pump(1280);
    Input& input = Input::Get();
    pump.Handle(engine, Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    engine.Step(1.0 / 60);
    EXPECT_TRUE(input.GetMouseButtonDown());
    EXPECT_EQ(input.mousePosition(), Vec2(100, 1080));
    pump.Handle(engine, Mouse(SDL_MOUSEMOTION, 150, 1280));
    engine.Step(1.0 / 60);
    EXPECT_TRUE(input.GetMouseButton());
    EXPECT_EQ(input.mousePosition(), Vec2(150, 0));
    // The right press arrives in the same step as the left release, so if it counted as a touch,
    // the step would report a button going down.
    SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
    right.button.button = SDL_BUTTON_RIGHT;
    pump.Handle(engine, right);
    pump.Handle(engine, Mouse(SDL_MOUSEBUTTONUP, 150, 1280));
    engine.Step(1.0 / 60);
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_FALSE(input.GetMouseButtonDown()) << "only the left button touches";
}

TEST(SdlEventPump, KeysTextAndTheWindowReachTheEngine) {
    Engine engine{EngineOptions{.seed = 1}};
    SdlEventPump pump(1280);
    Input& input = Input::Get();
    pump.Handle(engine, Key(SDLK_ESCAPE));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array, so the copy is bounded and ends with a zero. The
    // string mixes a three-byte and a one-byte UTF-8 character to show that both arrive intact.
    SDL_strlcpy(text.text.text, "가a", sizeof(text.text.text));
    pump.Handle(engine, text);
    engine.Step(1.0 / 60);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Back));
    EXPECT_EQ(input.inputString(), "가a");

    struct Case {
        SDL_Keycode key;
        int repeat;
        KeyCode code;
        bool seen;
    };
    // Whether a repeat counts depends on the key: a held backspace goes on deleting, while a held
    // escape counts as Back just once.
    const Case keys[] = {
        {SDLK_ESCAPE, 1, KeyCode::Back, false}, // a held back key must not repeat
        {SDLK_BACKSPACE, 1, KeyCode::Backspace, true},
        {SDLK_RETURN, 0, KeyCode::Enter, true},
    };
    for (const auto& k : keys) {
        pump.Handle(engine, Key(k.key, k.repeat));
        engine.Step(1.0 / 60);
        EXPECT_EQ(input.GetKeyDown(k.code), k.seen) << SDL_GetKeyName(k.key);
    }

    // Pause and focus are separate states, each with its own pair of window events. No step is
    // needed between the event and the check, and closing the window requests a quit.
    pump.Handle(engine, Window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(engine.applicationPaused());
    pump.Handle(engine, Window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(engine.applicationPaused());
    pump.Handle(engine, Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(engine.applicationFocused());
    pump.Handle(engine, Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(engine.applicationFocused());
    EXPECT_FALSE(engine.quitRequested());
    pump.Handle(engine, Window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(engine.quitRequested());
}

TEST(SdlEventPump, APausedGameSleepsUntilItsWindowIsBack) {
    // SDL_PushEvent needs the event queue, which exists once this subsystem is up.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    Engine engine{EngineOptions{.seed = 1}};
    SdlEventPump pump(1280);
    SDL_Event minimised = Window(SDL_WINDOWEVENT_MINIMIZED);
    SDL_PushEvent(&minimised);
    pump.Pump(engine);
    ASSERT_TRUE(engine.applicationPaused());

    // Nothing comes: the wait ends empty-handed and the game stays paused.
    EXPECT_FALSE(pump.Wait(engine, 10));
    EXPECT_TRUE(engine.applicationPaused());

    // The window comes back: the wait hands that event over and the game goes on.
    SDL_Event restored = Window(SDL_WINDOWEVENT_RESTORED);
    SDL_PushEvent(&restored);
    // The event is already queued, so the long limit is an upper bound and not a real delay.
    EXPECT_TRUE(pump.Wait(engine, 1000));
    EXPECT_FALSE(engine.applicationPaused());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
