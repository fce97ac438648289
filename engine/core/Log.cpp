/*
 * Builds the logger and passes each line to it and to the listeners. One mutex guards the shared
 * state; Write copies what it needs under that lock and does the output after letting go of it. A
 * line written before Init, or after Shutdown, makes a logger that has only the console sink.
 */
#include "engine/core/Log.h"

#include <map>
#include <mutex>
#include <vector>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    std::map<int, Log::Listener> listeners;
    int nextListener = 1;
    bool verbose = true;
};

LogState& State() {
    // Built on first use, so logging works even from other static constructors.
    static LogState state;
    return state;
}

std::shared_ptr<spdlog::logger> MakeLogger(const std::filesystem::path& logDir) {
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console->set_pattern("%H:%M:%S.%e %L %v");
    std::vector<spdlog::sink_ptr> sinks{console};
    std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> file;
    if (!logDir.empty()) {
        std::error_code ec;
        // The error code is not checked here: if the directory is unusable, opening the file below
        // throws and the program goes on with the console alone.
        std::filesystem::create_directories(logDir, ec);
        try {
            file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
                (logDir / Log::kFileName).string(), Log::kRotateBytes, Log::kKeptFiles);
            // The file outlives a run: each line carries its date.
            file->set_pattern("%Y-%m-%d %H:%M:%S.%e %L %v");
            sinks.push_back(file);
        } catch (const spdlog::spdlog_ex& e) {
            // Goes straight to stderr, as the logger being built does not exist yet.
            fmt::print(stderr, "[Log] cannot open the log file in {}: {}\n", logDir.string(),
                       e.what());
        }
    }
    auto logger = std::make_shared<spdlog::logger>("quillory", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::debug);
    // Every line reaches the file at once: a crash or a kill loses nothing already logged.
    logger->flush_on(spdlog::level::debug);
    if (file) {
        // Where one run ends and the next begins, in the file only.
        file->set_pattern("%v");
        // Handed to the file sink itself, past the logger, so the console shows no blank line; the
        // bare pattern leaves out date and level.
        file->log(spdlog::details::log_msg("quillory", spdlog::level::info, ""));
        file->set_pattern("%Y-%m-%d %H:%M:%S.%e %L %v");
    }
    return logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    }
    return spdlog::level::info;
}

} // namespace

void Log::Init(const std::filesystem::path& logDir) {
    // Built before the lock is taken, so other threads can keep logging while the file opens.
    auto logger = MakeLogger(logDir);
    std::lock_guard lock(State().mutex);
    if (State().logger) {
        State().logger->flush();
    }
    State().logger = std::move(logger);
}

void Log::Shutdown() {
    std::lock_guard lock(State().mutex);
    if (State().logger) {
        State().logger->flush();
    }
    State().logger.reset();
}

void Log::SetVerbose(bool verbose) {
    std::lock_guard lock(State().mutex);
    State().verbose = verbose;
}

void Log::Write(LogLevel level, std::string_view source, std::string_view message) {
    // The line is formatted once, so sinks and listeners get the same text; an empty source leaves
    // out the brackets.
    std::string line =
        source.empty() ? std::string(message) : fmt::format("[{}] {}", source, message);
    std::vector<Listener> listeners;
    std::shared_ptr<spdlog::logger> logger;
    {
        std::lock_guard lock(State().mutex);
        if (!State().logger) {
            State().logger = MakeLogger({});
        }
        logger = State().logger;
        // Muting drops only this call's copy of the logger: a muted Info line still reaches the
        // listeners.
        if (!State().verbose && level < LogLevel::Warning) {
            logger.reset();
        }
        for (auto& [id, l] : State().listeners) {
            listeners.push_back(l);
        }
    }
    if (logger) {
        // Passed as an argument, not as the format, so braces in a message are printed as they
        // are.
        logger->log(ToSpd(level), "{}", line);
    }
    // Runs without the lock, so a listener may itself log or add and remove listeners; with the
    // mutex held that would deadlock.
    for (auto& l : listeners) {
        l(level, line);
    }
}

int Log::AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    // Ids count up from 1 and are not reused, and the map is ordered by id, so listeners run in
    // the order they were added.
    int id = State().nextListener++;
    State().listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(State().mutex);
    State().listeners.erase(id);
}

// The listener holds this object's address, which is why copying is deleted and the destructor
// must unregister.
LogCapture::LogCapture()
    : id_(Log::AddListener([this](LogLevel, const std::string& line) { lines_.push_back(line); })) {
}

LogCapture::~LogCapture() {
    Log::RemoveListener(id_);
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : lines_) {
        if (l.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace engine
