/*
 * Builds the window, renderer and sound on a running SDL context and lends them to the engine as
 * raw pointers through Install, while ownership stays here.
 */
#include "engine/sdl/SdlBackend.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"

namespace engine {

SdlBackend::SdlBackend(const SdlBackendOptions& options)
    : context_(options.headless), events_(options.height) {
    if (!options.headless) {
        window_ = std::make_unique<SdlWindow>(options.title, options.width, options.height,
                                              options.windowSizeFile, options.iconFile);
    }
    SdlRenderOptions ro;
    ro.width = options.width;
    ro.height = options.height;
    ro.fontDirs = options.fontDirs;
    // The renderer is built on the window's handle, or on null when headless, so the window has to
    // exist first and outlive it.
    render_ = std::make_unique<SdlRenderBackend>(window_ ? window_->handle() : nullptr, ro);
    std::string driver = options.audioDriver;
    // A driver named in the options wins even in a headless run.
    if (driver.empty() && options.headless) {
        driver = "dummy";
    }
    audio_ = std::make_unique<SdlAudioBackend>(driver);
}

SdlBackend::~SdlBackend() {
    // Sound and renderer go before the window and the libraries.
    audio_.reset();
    render_.reset();
    window_.reset();
}

void SdlBackend::Install(Engine& engine) {
    engine.Module<RenderModule>().SetBackend(render_.get());
    engine.Module<AudioModule>().SetBackend(audio_.get());
}

} // namespace engine
