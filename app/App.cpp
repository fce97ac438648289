#define SDL_MAIN_HANDLED
#include "app/App.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include <SDL.h>

#include "app/InstanceLock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/i18n/FormatArg.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/StringTable.h"
#include "engine/platform/LocalDevice.h"
#include "engine/platform/PlatformModule.h"
#include "engine/render/RenderModule.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/testing/ScriptRunner.h"

namespace quillory {

namespace {

// Assets next to the executable, or where an installed game keeps them (share/quillory/assets
// beside its bin/); otherwise the engine's source folder.
std::filesystem::path FindAssets() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    auto beside = exe.parent_path() / "assets";
    if (std::filesystem::is_directory(beside, ec)) {
        return beside;
    }
    if (exe.parent_path().filename() == QUILLORY_INSTALLED_BINDIR) {
        auto installed = exe.parent_path().parent_path() / QUILLORY_INSTALLED_ASSETS;
        if (std::filesystem::is_directory(installed / "tables", ec)) {
            return installed;
        }
    }
    return {};
}

// The player's language before the game is up: the command line's, else the device's where
// the game has it, else English.
std::string EarlyLanguage(const AppOptions& options) {
    if (!options.language.empty()) {
        return options.language;
    }
    auto device = engine::LocalDevice::LanguageOfLocale(engine::LocalDevice::Locale());
    return device == "ko" || device == "ja" ? device : "en";
}

// "Already running" in the player's language, from the game's own string table.
std::string AlreadyRunningText(const AppOptions& options, const std::filesystem::path& assets) {
    const std::string folder = options.dataDir.string();
    auto table = engine::StringTable::Load(assets / "strings" / "General.json");
    const std::string* text =
        table ? table->Find("notice_already_running", EarlyLanguage(options)) : nullptr;
    if (!text && table) {
        text = table->Find("notice_already_running", "en");
    }
    if (!text) {
        return "Quillory is already running on this data folder:\n" + folder;
    }
    return engine::Localization::FormatText(*text, std::vector<engine::FormatArg>{folder});
}

} // namespace

int App::Run(GameEntry entry) {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec) {
        fmt::print(stderr, "[App] cannot create the data folder {}: {}\n",
                   options_.dataDir.string(), ec.message());
        return 1;
    }
    std::string lockError;
    auto lock = InstanceLock::Acquire(options_.dataDir, &lockError);
    if (!lock) {
        auto assets = FindAssets();
        std::string text = AlreadyRunningText(
            options_, assets.empty() ? engine::Engine::SourceAssetsDir() : assets);
        fmt::print(stderr, "{}\n", text);
        if (!options_.headless) {
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Quillory", text.c_str(), nullptr);
        }
        return kAlreadyRunningStatus;
    }
    engine::Log::Init(options_.dataDir / "logs");
    // The run's header: what was started, on which files, in which language (the game logs
    // the language it settles on when no --lang is given).
    auto assetsDir = FindAssets();
    engine::Log::Info("App", "Quillory {}{}; data {}, assets {}, language {}", QUILLORY_VERSION,
                      options_.headless ? " without a window" : "", options_.dataDir.string(),
                      (assetsDir.empty() ? engine::Engine::SourceAssetsDir() : assetsDir).string(),
                      options_.language.empty() ? std::string("saved or the device's")
                                                : options_.language);
    if (!lockError.empty()) {
        engine::Log::Warn("App", "{}; a second start on this folder is not refused", lockError);
    }
    int status = 0;
    bool relaunch = false;
    try {
        engine::SdlBackendOptions so;
        so.headless = options_.headless;
        so.iconFile = (assetsDir.empty() ? engine::Engine::SourceAssetsDir() : assetsDir) / "Img" /
                      "quillory.png";
        so.windowSizeFile = options_.dataDir / "window-size";
        // The back end outlives the engine so that textures and clips are freed into it.
        engine::SdlBackend sdl(so);
        engine::EngineOptions eo;
        eo.dataDir = options_.dataDir;
        eo.assetsDir = assetsDir;
        eo.seed = options_.seed;
        engine::Engine engine(eo);
        sdl.Install(engine);
        if (options_.headless) {
            // Nobody sees a headless frame: only the pictures asked for are drawn.
            engine.Module<engine::RenderModule>().SetDrawEveryFrame(false);
        }
        engine::Log::Info("App", "data in {}, seed {}{}", options_.dataDir.string(), engine.seed(),
                          options_.headless ? ", headless" : "");
        entry(engine, options_);
        if (!options_.script.empty()) {
            status = RunScript(engine, sdl);
        } else {
            Loop(engine, sdl);
        }
        if (!options_.screenshot.empty() && !WriteScreenshot(engine, sdl)) {
            status = status == 0 ? 1 : status;
        }
        engine.Shutdown();
        if (auto* platform = engine.FindModule<engine::PlatformModule>()) {
            relaunch = platform->device().relaunchRequested();
        }
    } catch (const std::exception& e) {
        engine::Log::Error("App", "the game stopped: {}", e.what());
        status = 1;
    }
    engine::Log::Shutdown();
    if (relaunch) {
        // The game asked for a fresh start (a restored cloud copy, a language change): the same
        // command line runs again once everything of this run is gone.
        engine::LocalDevice::ExecSelf(options_.arguments);
    }
    return status;
}

void App::Loop(engine::Engine& engine, engine::SdlBackend& sdl) {
    int64_t frames = 0;
    uint64_t last = SDL_GetTicks64();
    // Frames are paced against a running deadline so the rate stays at 60, not at whole
    // milliseconds' worth of it.
    double deadline = static_cast<double>(last);
    while (!engine.quitRequested()) {
        uint64_t frameStart = SDL_GetTicks64();
        sdl.PumpEvents(engine);
        if (engine.quitRequested()) {
            break;
        }
        if (!sdl.headless() && engine.applicationPaused()) {
            // Minimised or hidden: like a phone app in the background, no frames are stepped;
            // the loop sleeps until the window is back. The first frame after counts from
            // then, not from the minimising. Headless runs step on for their fixed frames.
            while (engine.applicationPaused() && !engine.quitRequested()) {
                sdl.WaitForEvents(engine, kPausedWaitMs);
            }
            last = SDL_GetTicks64();
            deadline = static_cast<double>(last);
            continue;
        }
        double dt = kFrameSeconds;
        if (!sdl.headless() && frames > 0) {
            dt = static_cast<double>(frameStart - last) / 1000.0;
        }
        last = frameStart;
        engine.Step(dt);
        ++frames;
        if (options_.frames > 0 && frames >= options_.frames) {
            engine.Quit();
        }
        if (!sdl.headless()) {
            auto now = static_cast<double>(SDL_GetTicks64());
            deadline = std::max(deadline + kFrameSeconds * 1000.0, now - kFrameSeconds * 1000.0);
            if (deadline > now) {
                SDL_Delay(static_cast<uint32_t>(deadline - now));
            }
        }
    }
}

int App::RunScript(engine::Engine& engine, engine::SdlBackend& sdl) {
    engine::testing::ScriptRunner runner(engine, [&engine, &sdl](double seconds) {
        sdl.PumpEvents(engine);
        engine.Step(seconds);
    });
    int status = runner.Run(options_.script);
    if (status != 0) {
        engine::Log::Error("App", "the script {} ended with status {}: {}",
                           options_.script.string(), status, runner.error());
    }
    return status;
}

bool App::WriteScreenshot(engine::Engine& engine, engine::SdlBackend& sdl) {
    auto& render = engine.Module<engine::RenderModule>();
    if (!render.drawsEveryFrame()) {
        render.RenderFrame();
    }
    engine::Bitmap frame = sdl.render().ReadPixels();
    std::error_code ec;
    if (options_.screenshot.has_parent_path()) {
        std::filesystem::create_directories(options_.screenshot.parent_path(), ec);
    }
    if (!sdl.render().SavePng(frame, options_.screenshot)) {
        engine::Log::Error("App", "the screenshot {} could not be written",
                           options_.screenshot.string());
        return false;
    }
    engine::Log::Info("App", "screenshot written to {}", options_.screenshot.string());
    return true;
}

} // namespace quillory
