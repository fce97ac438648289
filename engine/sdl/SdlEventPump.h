#pragma once
// Turns SDL's events into what the engine understands: the mouse as a single touch in screen
// coordinates (origin bottom-left), Escape as the back key, typed text, minimising and focus
// as application pause and focus, and closing the window as a quit.

union SDL_Event;

namespace engine {

class Engine;

class SdlEventPump {
public:
    // viewHeight: the game view's height, to turn image rows into screen coordinates.
    explicit SdlEventPump(int viewHeight) : viewHeight_(viewHeight) {}

    // Drains SDL's queue into the engine; call once a frame before Engine::Step.
    void Pump(Engine& engine);
    // Sleeps until an event comes (or timeoutMs passes), then drains the queue; for a game
    // that is paused and steps no frames. Whether an event came.
    bool Wait(Engine& engine, int timeoutMs);
    // One event; public so tests can feed events without a window.
    void Handle(Engine& engine, const SDL_Event& event);

private:
    int viewHeight_;
    bool pointerDown_ = false;
};

} // namespace engine
