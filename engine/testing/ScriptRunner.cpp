/*
 * Runs a text script of player actions and checks against the game, one command per line. Run
 * reads the file and hands its text to RunText, which has Parse turn the whole text into commands
 * before Execute carries out the first, so a malformed line means that nothing was run. Execute
 * drives the game through driver_ and looks at it through ObjectPath and PlayerView. The first
 * failure ends the run; Report keeps its message in error_ and logs it, and the return code tells
 * malformed scripts from failed ones.
 */
#include "engine/testing/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/ObjectPath.h"
#include "engine/testing/PlayerView.h"

namespace engine::testing {

namespace {

// Splits a line into words; double quotes group a word with spaces. Stops at a word that
// starts with '#'. Sets `problem` on an unterminated quote.
std::vector<std::string> Tokenize(std::string_view line, std::string& problem) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Reached only at the start of a word, so a#b stays one word, and a quoted "#1" is an
        // ordinary word too.
        if (c == '#') {
            break;
        }
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (q == '"') {
                    closed = true;
                    break;
                } else {
                    word += q;
                }
            }
            // The words read so far are dropped. Parse must look at problem to tell this from a
            // blank line, which also gives an empty list.
            if (!closed) {
                problem = "a quote is not closed";
                return {};
            }
            // Refuses "a"b, which would otherwise silently become two words.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                problem = "a quoted word runs into the next";
                return {};
            }
        } else {
            // In an unquoted word, quotes and backslashes are plain characters.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                word += line[i++];
            }
        }
        // An empty pair of quotes yields an empty word here; Parse turns it down when it is an
        // argument.
        words.push_back(std::move(word));
    }
    return words;
}

std::optional<double> ParseNumber(std::string_view text, bool allowSign) {
    // std::from_chars does not accept a leading plus, so it is removed first.
    if (allowSign && text.starts_with('+')) {
        text.remove_prefix(1);
    } else if (!allowSign && (text.starts_with('-') || text.starts_with('+'))) {
        return std::nullopt;
    }
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "3s" is refused. The finite test is needed because
    // from_chars also reads "inf" and "nan".
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Whole numbers from 0 up to the largest int: "2.5" leaves ".5" unread, "-1" is negative and a
// larger number sets ec, so all three give nothing.
std::optional<int> ParseCount(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

// Escapes the two characters that Tokenize unescapes, so a quoted word in a message can be pasted
// back into a script.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

} // namespace

ScriptRunner::ScriptRunner(Engine& engine, TestDriver::StepFunction step)
    : driver_(engine, std::move(step)) {}

int ScriptRunner::Run(const std::filesystem::path& script) {
    std::error_code ec;
    std::ifstream in;
    // Keeps a directory from being opened as a script. The error code form returns false for a
    // missing path instead of throwing.
    if (std::filesystem::is_regular_file(script, ec)) {
        in.open(script, std::ios::binary);
    }
    std::stringstream text;
    if (in) {
        text << in.rdbuf();
    }
    // Tests the input stream and not text, because inserting an empty buffer sets failbit on text.
    // An empty file is thus a valid script without commands and succeeds.
    if (!in.is_open() || in.bad()) {
        error_.clear();
        Report(script.string(), 0, "cannot read the script");
        return kMalformed;
    }
    std::filesystem::path base = script.parent_path();
    // Relative output files go next to the script; a bare file name has no parent path, so the
    // current folder stands in.
    return RunText(text.str(), base.empty() ? std::filesystem::path(".") : base, script.string());
}

int ScriptRunner::RunText(std::string_view text, const std::filesystem::path& baseDir,
                          std::string_view name) {
    error_.clear();
    std::vector<Command> commands;
    if (!Parse(text, name, commands)) {
        return kMalformed;
    }
    Engine& engine = driver_.engine();
    for (const Command& command : commands) {
        // A game that ends by itself is no failure: the remaining lines are skipped and the run
        // succeeds.
        if (engine.quitRequested()) {
            Log::Info("ScriptRunner", "{}:{}: the game quit before this line", name, command.line);
            return kSuccess;
        }
        Log::Debug("ScriptRunner", "{}:{}: {}", name, command.line, command.source);
        // Stays false when Execute throws, so an exception ends the run as a failed command does.
        bool done = false;
        try {
            done = Execute(command, baseDir, name);
        } catch (const std::exception& e) {
            Report(name, command.line, fmt::format("{}: it failed: {}", command.source, e.what()));
        }
        if (!done) {
            return kFailed;
        }
        // Lines after a quit command have been parsed, and so must be well formed, but are not
        // run.
        if (command.kind == Command::Kind::Quit) {
            break;
        }
    }
    return kSuccess;
}

bool ScriptRunner::Parse(std::string_view text, std::string_view name, std::vector<Command>& out) {
    using Kind = Command::Kind;
    int lineNumber = 0;
    size_t start = 0;
    // Uses <= so that text after the last newline is read too. For "a\nb", start goes 0, 2, then
    // 4, which is past the size of 3 and ends the loop. A final newline just adds one blank line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNumber;

        std::string problem;
        std::vector<std::string> words = Tokenize(line, problem);
        // Blank and comment lines yield no command but have been counted, so reported line numbers
        // match an editor's.
        if (words.empty() && problem.empty()) {
            continue;
        }
        Command command;
        command.line = lineNumber;
        command.source = std::string(line);
        // source is quoted in logs and errors, so the carriage return of a Windows line ending and
        // trailing spaces are cut off.
        while (!command.source.empty() &&
               (command.source.back() == '\r' || command.source.back() == ' ')) {
            command.source.pop_back();
        }
        // Guards words[0]: Tokenize returns no words when it sets a problem, and blank lines have
        // already been skipped.
        if (problem.empty()) {
            const std::string& verb = words[0];
            size_t argc = words.size() - 1;
            // Sets problem itself on a mismatch, as in "drag takes 2 arguments", so the callers
            // below need no else branch.
            auto expectArgs = [&](size_t n) {
                if (argc != n) {
                    problem = fmt::format("{} takes {} argument{}", verb, n, n == 1 ? "" : "s");
                    return false;
                }
                return true;
            };
            if (verb == "frames") {
                if (expectArgs(1)) {
                    if (auto n = ParseCount(words[1])) {
                        command.kind = Kind::Frames;
                        // Kept in the same field as seconds; Execute casts it back to int.
                        command.number = *n;
                    } else {
                        problem = "frames needs a whole number of frames";
                    }
                }
            } else if (verb == "wait" || verb == "clock") {
                bool clock = verb == "clock";
                if (expectArgs(1)) {
                    // Centuries are the most a device clock is ever off by.
                    constexpr double kLongestJump = 1e10;
                    // Only clock may carry a sign, to move either way; "wait -1" is refused. The
                    // limit of 1e10 seconds, about 317 years, holds for both verbs and in both
                    // directions.
                    if (auto s = ParseNumber(words[1], clock); s && std::abs(*s) <= kLongestJump) {
                        command.kind = clock ? Kind::Clock : Kind::Wait;
                        command.number = *s;
                    } else {
                        problem = clock ? "clock needs seconds, as in +3600"
                                        : "wait needs a number of seconds that is not negative";
                    }
                }
            } else if (verb == "tap") {
                if (expectArgs(1)) {
                    command.kind = Kind::Tap;
                }
            } else if (verb == "drag") {
                if (expectArgs(2)) {
                    command.kind = Kind::Drag;
                }
            } else if (verb == "key") {
                if (expectArgs(1)) {
                    if (words[1] == "back") {
                        command.kind = Kind::KeyBack;
                    } else {
                        problem = "the only key is back";
                    }
                }
            } else if (verb == "type") {
                if (expectArgs(1)) {
                    command.kind = Kind::Type;
                }
            } else if (verb == "pause" || verb == "resume" || verb == "quit") {
                if (expectArgs(0)) {
                    command.kind = verb == "pause"    ? Kind::Pause
                                   : verb == "resume" ? Kind::Resume
                                                      : Kind::Quit;
                }
            } else if (verb == "expect") {
                // argc leaves out the verb, so words[1] is the path, words[2] the kind of check
                // and words[3] the expected text.
                if (argc == 2 && words[2] == "active") {
                    command.kind = Kind::ExpectActive;
                } else if (argc == 2 && words[2] == "inactive") {
                    command.kind = Kind::ExpectInactive;
                } else if (argc == 3 && words[2] == "text") {
                    command.kind = Kind::ExpectText;
                } else {
                    problem = "expect takes PATH active, PATH inactive or PATH text \"...\"";
                }
            } else if (verb == "screenshot" || verb == "dump") {
                if (expectArgs(1)) {
                    command.kind = verb == "dump" ? Kind::Dump : Kind::Screenshot;
                }
            } else {
                problem = fmt::format("unknown command {}", Quoted(verb));
            }
        }
        // The first bad line ends parsing, so a script with several mistakes reports them one run
        // at a time.
        if (!problem.empty()) {
            Report(name, lineNumber,
                   fmt::format("malformed line {}: {}", Quoted(command.source), problem));
            return false;
        }
        // Drops the verb, which shifts the indexes by one: expect //title text "Level 1" gives
        // args //title, text, Level 1, and Execute finds the expected text in args[2].
        command.args.assign(words.begin() + 1, words.end());
        // Applies to quoted arguments as well, so an expected text cannot be "".
        for (const std::string& arg : command.args) {
            if (arg.empty()) {
                Report(
                    name, lineNumber,
                    fmt::format("malformed line {}: an argument is empty", Quoted(command.source)));
                return false;
            }
        }
        out.push_back(std::move(command));
    }
    return true;
}

bool ScriptRunner::Execute(const Command& command, const std::filesystem::path& baseDir,
                           std::string_view name) {
    using Kind = Command::Kind;
    // Returns false so that a case can report and leave in one statement. Each false result of
    // Execute comes with a message in error_.
    auto fail = [&](std::string found) {
        Report(name, command.line, fmt::format("{}: {}", command.source, found));
        return false;
    };
    // An object the player can touch: found, shown and on the screen.
    auto touchable = [&](const std::string& path, std::string& why) -> GameObject* {
        // Find may return an inactive object when no active one has the name, so activity is
        // tested separately and gets its own message.
        GameObject* go = ObjectPath::Find(path);
        if (!go) {
            why = fmt::format("no object at {}", path);
        } else if (!go->activeInHierarchy()) {
            why = fmt::format("{} is inactive", path);
            go = nullptr;
        } else if (Vec2 p = PlayerView::ScreenPoint(*go); !PlayerView::OnScreen(p)) {
            why = fmt::format("{} is off the screen at ({}, {})", path, p.x, p.y);
            go = nullptr;
        }
        // Null for a missing, an inactive or an off-screen object alike, with why telling which;
        // on success why is left alone.
        return go;
    };
    // An absolute path is used as it is; a relative one is placed under baseDir, which is the
    // script's folder when called from Run.
    auto file = [&](const std::string& arg) {
        std::filesystem::path p(arg);
        return p.is_absolute() ? p : baseDir / p;
    };

    switch (command.kind) {
    case Kind::Frames:
        driver_.Frames(static_cast<int>(command.number));
        return true;
    case Kind::Wait:
        driver_.Wait(command.number);
        return true;
    case Kind::Clock:
        driver_.Clock(command.number);
        return true;
    case Kind::Tap: {
        std::string why;
        GameObject* go = touchable(command.args[0], why);
        if (!go) {
            return fail(why);
        }
        // Taps the same point that touchable has just checked. Nothing here tests whether another
        // object covers it.
        driver_.Tap(PlayerView::ScreenPoint(*go));
        return true;
    }
    case Kind::Drag: {
        std::string why;
        GameObject* from = touchable(command.args[0], why);
        if (!from) {
            return fail(why);
        }
        // Both ends are checked before the drag starts, so a bad target fails without any input
        // having been sent.
        GameObject* to = touchable(command.args[1], why);
        if (!to) {
            return fail(why);
        }
        // Both points are worked out before the call, so the drag heads for where the target was
        // at its start, even if the target moves meanwhile.
        driver_.Drag(PlayerView::ScreenPoint(*from), PlayerView::ScreenPoint(*to), kDragMoveFrames);
        return true;
    }
    case Kind::KeyBack:
        driver_.Back();
        return true;
    case Kind::Type:
        driver_.Type(command.args[0]);
        return true;
    case Kind::Pause:
        driver_.Pause();
        return true;
    case Kind::Resume:
        driver_.Resume();
        return true;
    case Kind::ExpectActive:
    case Kind::ExpectInactive: {
        // Unlike tap, a check does not need the object to be on the screen. A missing object fails
        // "inactive" too, so that check cannot pass on a misspelt path.
        GameObject* go = ObjectPath::Find(command.args[0]);
        if (!go) {
            return fail(fmt::format("no object at {}", command.args[0]));
        }
        bool active = go->activeInHierarchy();
        // The comparison on the right is true for ExpectActive and false for ExpectInactive, so
        // one test serves both: an active object under ExpectInactive gives true != false and
        // fails.
        if (active != (command.kind == Kind::ExpectActive)) {
            return fail(fmt::format("found it {}", active ? "active" : "inactive"));
        }
        return true;
    }
    case Kind::ExpectText: {
        GameObject* go = ObjectPath::Find(command.args[0]);
        if (!go) {
            return fail(fmt::format("no object at {}", command.args[0]));
        }
        std::optional<std::string> text = PlayerView::TextOf(*go);
        // An object without a Text component gets its own message, apart from one whose text
        // differs.
        if (!text) {
            return fail("found no text on it");
        }
        // The match is exact, including case and spaces.
        if (*text != command.args[2]) {
            return fail(fmt::format("found text {}", Quoted(*text)));
        }
        return true;
    }
    case Kind::Screenshot:
        if (!driver_.SaveScreenshot(file(command.args[0]))) {
            return fail(
                fmt::format("cannot save the screenshot to {}", file(command.args[0]).string()));
        }
        return true;
    case Kind::Dump:
        // WriteDump logs its own error; this one adds the script name and line and is the one kept
        // in error_.
        if (!PlayerView::WriteDump(file(command.args[0]))) {
            return fail(fmt::format("cannot write the dump to {}", file(command.args[0]).string()));
        }
        return true;
    case Kind::Quit:
        driver_.Quit();
        return true;
    }
    return true;
}

void ScriptRunner::Report(std::string_view name, int line, std::string message) {
    error_ = line > 0 ? fmt::format("{}:{}: {}", name, line, message)
                      : fmt::format("{}: {}", name, message);
    Log::Error("ScriptRunner", "{}", error_);
}

} // namespace engine::testing
