/*
 * Turns argv into an AppOptions with CLI11 and decides whether the game runs at all. Each option
 * is declared with a type name and, where its value is restricted, a validator that returns an
 * empty string to accept it or the message to refuse it with. Headless, frames, seed, region and
 * language are bound straight to the result, while the paths and the tutorial flag go through
 * locals and are copied over once parsing has succeeded. A refused command line can therefore
 * leave the result partly filled, and callers should go by the returned status first.
 */
#include "app/AppOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

namespace quillory {

std::filesystem::path AppOptions::DefaultDataDir() {
    // A variable that is set but empty counts as unset. Otherwise the path would become a relative
    // "quillory" under whatever folder the game was started from.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "quillory";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local/share/quillory";
    }
    // With neither variable usable, the data lands in the working directory, so two starts from
    // different folders see different data.
    return std::filesystem::current_path() / "quillory-data";
}

namespace {

// The languages the game has texts for, as --lang takes them.
constexpr std::array<std::string_view, 5> kLanguages = {"en", "ko", "ja", "zh-Hans", "zh-Hant"};

std::string LanguageList() {
    std::string out;
    for (auto code : kLanguages) {
        // The separator is left out while the list is still empty, giving "en, ko, ja, zh-Hans,
        // zh-Hant".
        out += (out.empty() ? "" : ", ") + std::string(code);
    }
    return out;
}

// Whole numbers from 0, told as such: CLI11's own range check prints the largest double.
CLI::Validator WholeNumber() {
    // The empty second argument is the validator's description. CLI11 appends a non-empty one to
    // the option's type name, which would then show in the help and in Told().
    return CLI::Validator(
        [](std::string& text) -> std::string {
            uint64_t n = 0;
            auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            // All three tests are needed: "12x" parses as 12 but stops before the x, "-1" has no
            // unsigned reading, and a number above 64 bits sets an out-of-range error.
            if (text.empty() || ec != std::errc{} || ptr != text.data() + text.size()) {
                return "\"" + text + "\" is not a whole number of 0 or more";
            }
            return {};
        },
        "");
}

// What a refused command line is told. An option given without its value names the value it
// needs, not the parser's count of arguments.
std::string Told(const CLI::App& cli, const CLI::ParseError& e) {
    std::string what = e.what();
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) {
        auto colon = what.find(':');
        for (const CLI::Option* option : cli.get_options()) {
            std::string name = option->get_name();
            // The parser's message starts with the option's name and a colon. The whole part
            // before the colon must equal the name, so one option cannot match another that merely
            // begins alike.
            if (colon != std::string::npos && what.compare(0, colon, name) == 0) {
                return name + " needs " + option->get_type_name() + ": " + name + " " +
                       option->get_type_name() + " (" + option->get_description() + ")";
            }
        }
    }
    return what;
}

} // namespace

std::optional<int> AppOptions::Parse(int argc, char** argv, AppOptions& out) {
    // Copied before parsing and including argv[0], so that a relaunch can repeat the command
    // exactly.
    out.arguments.assign(argv, argv + argc);
    CLI::App cli{"Quillory, a merge game"};
    cli.get_formatter()->column_width(22);
    std::string dataDir;
    std::string screenshot;
    std::string script;
    cli.add_option("--data-dir", dataDir,
                   "Where the player's files live (default $XDG_DATA_HOME/quillory, else "
                   "~/.local/share/quillory)")
        ->type_name("DIR")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // The folder is chosen further down by whether the option was given, not by its
                // content, so an empty value has to be stopped here.
                return text.empty() ? "give a folder; an empty one is not taken for the "
                                      "player's own"
                                    : "";
            },
            ""));
    cli.add_flag("--headless", out.headless,
                 "No window: dummy video and audio, software drawing, fixed 1/60 s frames");
    cli.add_option("--frames", out.frames, "Run N frames, then quit as the player would")
        ->type_name("N")
        ->check(WholeNumber());
    cli.add_option("--screenshot", screenshot, "Write the last frame as a PNG (720x1280) to FILE")
        ->type_name("FILE");
    cli.add_option("--script", script, "Play a line script of player actions and checks from FILE")
        ->type_name("FILE");
    bool noTutorial = false;
    cli.add_flag("--no-tutorial", noTutorial,
                 "Start a new player without the first-play tutorial (for scripted tests)");
    cli.add_option("--seed", out.seed, "Seed of the random streams (0: from the clock)")
        ->type_name("N")
        ->check(WholeNumber());
    cli.add_option("--region", out.region, "The device's region code, two letters such as KR")
        ->type_name("CC")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                bool letters =
                    text.size() == 2 && std::all_of(text.begin(), text.end(), [](char c) {
                        // The cast matters: passing a negative char, such as a byte of UTF-8 text,
                        // to isalpha is undefined.
                        return std::isalpha(static_cast<unsigned char>(c));
                    });
                if (!letters) {
                    return "\"" + text + "\" is not a region code of two letters, such as KR";
                }
                // The validator gets the value by reference, so the change is what CLI11 stores:
                // "kr" ends up as "KR".
                for (auto& c : text) {
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                }
                return {};
            },
            ""));
    cli.add_option("--lang", out.language, "The language for this run: " + LanguageList())
        ->type_name("CODE")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // The comparison is exact, so "zh-hans" is refused.
                if (std::find(kLanguages.begin(), kLanguages.end(), text) != kLanguages.end()) {
                    return {};
                }
                return "\"" + text + "\" is not one of the game's languages: " + LanguageList();
            },
            ""));
    cli.set_version_flag("--version", std::string("quillory ") + QUILLORY_VERSION,
                         "Print the game's version and quit");
    cli.footer("Exit status: 0 when the run ends as the player quits (or a script passes), 1 "
               "for an error\nwhile running, 2 for a malformed or missing script, 3 for a failed "
               "script expectation,\n4 when the game is already running on the data folder, 64 "
               "for a bad option.");
    try {
        // Help and version requests arrive as exceptions derived from ParseError. Their handlers
        // must stay ahead of the general one, or --help would be reported as a bad option.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "quillory: " << Told(cli, e) << "\nquillory --help lists the options.\n";
        return kBadOptionStatus;
    }
    out.firstPlayTutorial = !noTutorial;
    // Counting the option tells "not given" from any given value, and the environment is consulted
    // only in the first case.
    out.dataDir = cli.count("--data-dir") ? std::filesystem::path(dataDir) : DefaultDataDir();
    out.screenshot = screenshot;
    out.script = script;
    return std::nullopt;
}

} // namespace quillory
