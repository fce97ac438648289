#pragma once
// Everything SDL gives the engine, made in the right order: the libraries, the window (none
// headless), the renderer with its fonts, sound and the event pump. Create it before the
// Engine and destroy it after, so textures and clips are freed while their back end lives.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlEventPump.h"
#include "engine/sdl/SdlRenderBackend.h"
#include "engine/sdl/SdlWindow.h"

namespace engine {

class Engine;

struct SdlBackendOptions {
    // Dummy video and audio drivers and the software renderer, no window.
    bool headless = false;
    int width = 720;
    int height = 1280;
    std::string title = "Quillory";
    // The window's icon (PNG) and the file its size is kept in between runs; empty: none.
    std::filesystem::path iconFile;
    std::filesystem::path windowSizeFile;
    // An SDL audio driver to insist on; headless runs use "dummy" when this is empty.
    std::string audioDriver;
    std::vector<std::filesystem::path> fontDirs;
};

class SdlBackend {
public:
    // Throws std::runtime_error when video or the renderer cannot start.
    explicit SdlBackend(const SdlBackendOptions& options);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Makes this the engine's renderer and sound.
    void Install(Engine& engine);
    // Hands the frame's events to the engine.
    void PumpEvents(Engine& engine) { events_.Pump(engine); }
    // Waits for the next events instead; see SdlEventPump::Wait.
    bool WaitForEvents(Engine& engine, int timeoutMs) { return events_.Wait(engine, timeoutMs); }

    bool headless() const { return context_.headless(); }
    SdlRenderBackend& render() { return *render_; }
    SdlAudioBackend& audio() { return *audio_; }
    SdlEventPump& events() { return events_; }

private:
    SdlContext context_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlRenderBackend> render_;
    std::unique_ptr<SdlAudioBackend> audio_;
    SdlEventPump events_;
};

} // namespace engine
