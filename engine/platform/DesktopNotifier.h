#pragma once
// Shows a notification through the desktop's notification service over D-Bus, when a session
// bus is running; otherwise does nothing. The helper program runs without a shell.

#include <string>
#include <sys/types.h>
#include <vector>

namespace engine {

class DesktopNotifier {
public:
    DesktopNotifier();
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    bool available() const { return available_; }
    void Show(const std::string& title, const std::string& body);
    // A text as a quoted string of D-Bus's text format, so it is read as plain text.
    static std::string Quoted(const std::string& text);

private:
    void Reap(bool wait);
    bool available_ = false;
    std::vector<pid_t> children_;
};

} // namespace engine
