#pragma once
// Runs a line script through the test driver, one command a line:
//   frames N | wait SECONDS | clock +SECONDS | tap PATH | drag PATH PATH | key back |
//   type TEXT | pause | resume | expect PATH active|inactive|text "..." | screenshot FILE |
//   dump FILE | quit
// Blank lines are skipped, and so is everything from a word starting with '#'. A PATH, FILE or
// text with spaces is written in double quotes (\" and \\ inside them). PATHs are as
// ObjectPath reads them ("Canvas/Panel/btnClose", "//btnClose"). `clock` also takes -SECONDS
// to turn the device clock back; frames move it on by their length anyway. Relative FILEs are
// relative to the script's folder, not the working directory, so a script and what it writes
// stay together. The whole script is checked before the first command runs.
// Exit statuses: 0 when every command ran (or the game quit), 2 for an unreadable script or a
// malformed line, 3 when an expectation fails, a PATH names no object, a tapped object is
// inactive or a file cannot be written. Every problem is logged with the script's name, the
// line number, the line and what was found.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/testing/TestDriver.h"

namespace engine::testing {

class ScriptRunner {
public:
    // Exit statuses.
    static constexpr int kSuccess = 0;
    static constexpr int kMalformed = 2;
    static constexpr int kFailed = 3;
    // A scripted drag's pointer moves, a frame each: half way (past the drag threshold, so the
    // drag starts) and onto the target. More would only draw the path for an eye a script
    // does not have; a tap is a press and a release, a frame each.
    static constexpr int kDragMoveFrames = 2;

    // The step function is the app's frame (update and draw); by default Engine::Step.
    explicit ScriptRunner(Engine& engine, TestDriver::StepFunction step = {});

    // Runs a script file and returns the exit status.
    int Run(const std::filesystem::path& script);
    // Runs script text; `name` labels the messages, `baseDir` anchors relative files.
    int RunText(std::string_view text, const std::filesystem::path& baseDir,
                std::string_view name = "script");

    TestDriver& driver() { return driver_; }
    // The message of the last run that did not succeed; empty after a success.
    const std::string& error() const { return error_; }

private:
    // One checked line of a script, ready to run.
    struct Command {
        enum class Kind {
            Frames,
            Wait,
            Clock,
            Tap,
            Drag,
            KeyBack,
            Type,
            Pause,
            Resume,
            ExpectActive,
            ExpectInactive,
            ExpectText,
            Screenshot,
            Dump,
            Quit,
        };
        Kind kind = Kind::Quit;
        int line = 0;
        std::string source;
        std::vector<std::string> args;
        double number = 0;
    };

    // Parses every line; false, with the first malformed line reported, when one is.
    bool Parse(std::string_view text, std::string_view name, std::vector<Command>& out);
    // Whether the command succeeded; sets error_ when it did not.
    bool Execute(const Command& command, const std::filesystem::path& baseDir,
                 std::string_view name);
    // Logs the problem (the log also goes to stderr) and keeps it for error().
    void Report(std::string_view name, int line, std::string message);

    TestDriver driver_;
    std::string error_;
};

} // namespace engine::testing
