#pragma once
// A fresh data directory and a running engine for each services test, stepped at a fixed 1/60 s,
// with the services set by the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/platform/PlatformModule.h"
#include "engine/testing/TempDir.h"

namespace services_test {

namespace fs = std::filesystem;

using engine::testing::TempDir;

struct ServicesTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<engine::Engine> engine = MakeEngine();

    std::unique_ptr<engine::Engine> MakeEngine() {
        return std::make_unique<engine::Engine>(engine::EngineOptions{
            .dataDir = dir.path, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 1});
    }
    engine::PlatformModule& platform() { return engine->Module<engine::PlatformModule>(); }
    void SetBackend(engine::BackendSettings backend) {
        auto settings = platform().settings();
        settings.backend = backend;
        platform().SetSettings(settings);
    }
    void SetRegion(const std::string& region) { platform().Configure({.region = region}); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine->Step(1.0 / 60);
        }
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    // A new run of the game on the same data directory.
    void Restart() {
        engine.reset();
        engine = MakeEngine();
    }
};

} // namespace services_test
