#pragma once
// A fresh data directory and a running engine for each test, stepped at a fixed 1/60 s.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/MainThread.h"
#include "engine/testing/TempDir.h"

namespace platform_test {

namespace fs = std::filesystem;

using engine::testing::TempDir;

inline void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct PlatformTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<engine::Engine> engine =
        std::make_unique<engine::Engine>(engine::EngineOptions{.dataDir = dir.path, .seed = 1});

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine->Step(1.0 / 60);
        }
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    // A new run of the game on the same data directory.
    void Restart() {
        engine.reset();
        engine =
            std::make_unique<engine::Engine>(engine::EngineOptions{.dataDir = dir.path, .seed = 1});
    }
};

} // namespace platform_test
