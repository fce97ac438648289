/*
 * Sends desktop notifications by starting gdbus once per message and not waiting for it. The
 * constructor decides whether that is possible, Show builds the arguments and spawns, and Reap
 * collects finished helpers at the next Show or at destruction. A helper's exit status is
 * discarded, so only a failed spawn is noticed.
 */
#include "engine/platform/DesktopNotifier.h"

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

DesktopNotifier::DesktopNotifier() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    available_ = bus && *bus && ::access("/usr/bin/gdbus", X_OK) == 0;
}

DesktopNotifier::~DesktopNotifier() {
    Reap(false);
}

// Backslash-escapes quotes and backslashes, so it's becomes 'it\'s'; control characters such as
// newlines become spaces.
std::string DesktopNotifier::Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'' || c == '\\') {
            out += '\\';
        }
        // The cast keeps UTF-8 bytes, negative where char is signed, from counting as control
        // characters.
        if (static_cast<unsigned char>(c) < 0x20) {
            out += ' ';
            continue;
        }
        out += c;
    }
    return out + "'";
}

void DesktopNotifier::Show(const std::string& title, const std::string& body) {
    Reap(false);
    if (!available_) {
        return;
    }
    std::vector<std::string> args{"/usr/bin/gdbus",
                                  "call",
                                  "--session",
                                  "--dest=org.freedesktop.Notifications",
                                  "--object-path=/org/freedesktop/Notifications",
                                  "--method=org.freedesktop.Notifications.Notify",
                                  "'Quillory'",
                                  "0",
                                  "''",
                                  Quoted(title),
                                  Quoted(body),
                                  "@as []",
                                  "@a{sv} {}",
                                  "5000"};
    // These pointers refer into args, which must stay unchanged until the spawn returns.
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Warn("DesktopNotifier", "could not reach the desktop's notification service");
        // One failed spawn turns notifications off for this object's lifetime.
        available_ = false;
        return;
    }
    children_.push_back(pid);
}

void DesktopNotifier::Reap(bool wait) {
    std::erase_if(children_, [wait](pid_t pid) {
        int status = 0;
        // With WNOHANG, 0 means still running, so the pid stays; a collected child or an error
        // drops it.
        return ::waitpid(pid, &status, wait ? 0 : WNOHANG) != 0;
    });
}

} // namespace engine
