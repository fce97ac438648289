#pragma once
// What the command line asks of a run of the game.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillory {

struct AppOptions {
    // The exit status of a refused command line (an unknown option, a missing or bad value),
    // the usage error of the BSD sysexits.
    static constexpr int kBadOptionStatus = 64;

    std::filesystem::path dataDir;
    // SDL's dummy drivers, the software renderer, a fixed 1/60 s step without waiting.
    bool headless = false;
    // Frames to run before quitting as the player would; 0 runs until the player quits.
    int64_t frames = 0;
    // A PNG of the last frame, written at the end of the run.
    std::filesystem::path screenshot;
    std::filesystem::path script;
    uint64_t seed = 0; // 0: from the clock
    std::string region;
    std::string language;
    bool firstPlayTutorial = true;
    // The command line as given, for a relaunch of the same run.
    std::vector<std::string> arguments;

    // Reads the command line. Returns an exit status when the run ends here (0 after --help
    // or --version, kBadOptionStatus for a bad option), nothing when the game should run.
    static std::optional<int> Parse(int argc, char** argv, AppOptions& out);
    // $XDG_DATA_HOME/quillory, else ~/.local/share/quillory.
    static std::filesystem::path DefaultDataDir();
};

} // namespace quillory
