#include "app/AppOptions.h"

#include <cstdlib>

#include <CLI/CLI.hpp>

namespace quillory {

std::filesystem::path AppOptions::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "quillory";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local/share/quillory";
    }
    return std::filesystem::current_path() / "quillory-data";
}

std::optional<int> AppOptions::Parse(int argc, char** argv, AppOptions& out) {
    out.arguments.assign(argv, argv + argc);
    CLI::App cli{"Quillory, a merge game"};
    std::string dataDir;
    std::string screenshot;
    std::string script;
    cli.add_option("--data-dir", dataDir,
                   "Where the player's files live (default $XDG_DATA_HOME/quillory, else "
                   "~/.local/share/quillory)");
    cli.add_flag("--headless", out.headless,
                 "No window: dummy video and audio, software drawing, fixed 1/60 s frames");
    cli.add_option("--frames", out.frames, "Run this many frames, then quit")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", screenshot, "Write the last frame as a PNG to FILE");
    cli.add_option("--script", script, "Play a line script of player actions and checks");
    cli.add_option("--seed", out.seed, "Seed of the random streams (0: from the clock)");
    cli.add_option("--region", out.region, "Region code, such as KR or US");
    cli.add_option("--lang", out.language, "Language code, such as en, ko, ja, zh-Hans");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    out.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    out.screenshot = screenshot;
    out.script = script;
    return std::nullopt;
}

} // namespace quillory
