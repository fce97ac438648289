#pragma once
// One small logging facade for the whole program. Lines read "[ClassName] message" and go to
// stderr and, once a data directory is known, to logs/quillory.log inside it: dated, flushed
// line by line, each run after an empty line, the file turned over to quillory.1.log (and
// on) past kRotateBytes.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    static constexpr const char* kFileName = "quillory.log";
    static constexpr size_t kRotateBytes = 4 * 1024 * 1024;
    static constexpr size_t kKeptFiles = 3;

    // Sets up the sinks; the file sink is added when a log directory is given.
    static void Init(const std::filesystem::path& logDir = {});
    // Flushes and drops the file sink (a test's data directory may be removed after it).
    static void Shutdown();
    // The game may mute the engine's chatter; warnings and errors still pass.
    static void SetVerbose(bool verbose);

    static void Write(LogLevel level, std::string_view source, std::string_view message);

    template <class... A>
    static void Debug(std::string_view source, fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Debug, source, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Info(std::string_view source, fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, source, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warn(std::string_view source, fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, source, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(std::string_view source, fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, source, fmt::format(f, std::forward<A>(a)...));
    }

    // Observers of every written line (tests, the exception log). Returns an id for removal.
    using Listener = std::function<void(LogLevel, const std::string& line)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

// Collects the lines logged while it lives; tests use it to check what was reported.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;

private:
    int id_;
    std::vector<std::string> lines_;
};

} // namespace engine
