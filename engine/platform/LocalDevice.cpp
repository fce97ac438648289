/*
 * Answers questions about the machine and carries out outside actions such as opening links and
 * restarting. Region and language are settled once in the constructor, where an option wins over
 * the locale; the ids come from a kept store, and the id requests answer through the queue rather
 * than inside the call. A restart takes two steps: Relaunch() sets a flag and ends a running
 * engine, and ExecSelf() replaces the process afterwards.
 */
#include "engine/platform/LocalDevice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/StateReport.h"
#include "engine/platform/AtomicFile.h"
#include "engine/storage/PlayerPrefs.h"

extern char** environ;

namespace engine {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
        s.pop_back();
    }
    return s;
}

bool XdgOpen(const std::string& url) {
    std::vector<std::string> args{"xdg-open", url};
    // The link is one element of argv and no shell parses it, so characters such as & or ; stay
    // part of the link. The pointers lead into args, which must outlive the spawn.
    std::vector<char*> argv{args[0].data(), args[1].data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Zero says that the process was started, not that the link was opened.
    return rc == 0;
}

} // namespace

// The ids_ member reads its path from options_, which is declared earlier and so is already
// filled; the order of the two members matters.
LocalDevice::LocalDevice(Options options, std::shared_ptr<IPlatformPresenter> presenter)
    : options_(std::move(options)), presenter_(std::move(presenter)), ids_(options_.idsFile) {
    std::string locale = Locale();
    region_ = options_.region.empty() ? RegionOfLocale(locale) : Upper(options_.region);
    language_ = options_.language.empty() ? LanguageOfLocale(locale) : Lower(options_.language);
    if (!options_.launcher) {
        options_.launcher = XdgOpen;
    }
    report_ = StateReport::Add("device", [this] {
        return nlohmann::ordered_json{{"region", region_}, {"openedLinks", openedLinks_}};
    });
}

std::string LocalDevice::Locale() {
    // A variable that is set but empty is passed over: an empty LC_ALL with LANG at "ko_KR.UTF-8"
    // can still give the latter.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* v = std::getenv(name); v && *v) {
            return v;
        }
    }
    return "";
}

// Takes the letters that follow the first underscore: "ko_KR.UTF-8" gives "KR". "C" has no
// underscore and "es_419" has no letters after it, so both give "US".
std::string LocalDevice::RegionOfLocale(const std::string& locale) {
    auto underscore = locale.find('_');
    if (underscore == std::string::npos) {
        return "US";
    }
    std::string region;
    for (size_t i = underscore + 1;
         i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i) {
        region += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
    }
    return region.size() == 2 ? region : "US";
}

// Takes the leading letters: "ko_KR.UTF-8" gives "ko", while "C.UTF-8" yields one letter and
// "POSIX" five, so both fall back to "en".
std::string LocalDevice::LanguageOfLocale(const std::string& locale) {
    std::string lang;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            break;
        }
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lang.size() == 2 || lang.size() == 3 ? lang : "en";
}

std::string LocalDevice::SystemLanguage() const {
    static const std::pair<const char*, const char*> names[] = {
        {"en", "English"},    {"ko", "Korean"},  {"ja", "Japanese"}, {"zh", "Chinese"},
        {"de", "German"},     {"fr", "French"},  {"es", "Spanish"},  {"it", "Italian"},
        {"pt", "Portuguese"}, {"ru", "Russian"}, {"th", "Thai"},     {"vi", "Vietnamese"},
        {"id", "Indonesian"}};
    // The match is exact, so a code with a suffix, such as "en-us" from the options, ends as
    // "Unknown".
    for (const auto& [code, name] : names) {
        if (language_ == code) {
            return name;
        }
    }
    return "Unknown";
}

std::string LocalDevice::DeviceModel() const {
    if (auto text = AtomicFile::Read("/sys/devices/virtual/dmi/id/product_name")) {
        std::string model = Trimmed(*text);
        if (!model.empty()) {
            return model;
        }
    }
    return "Linux PC";
}

std::string LocalDevice::DeviceName() const {
    char host[256] = {};
    // The call is offered one byte less than the buffer holds, so the zeroed last byte ends the
    // text even when a long name is cut.
    if (::gethostname(host, sizeof host - 1) == 0 && host[0]) {
        return host;
    }
    return "localhost";
}

std::string LocalDevice::OperatingSystem() const {
    utsname u{};
    if (::uname(&u) == 0) {
        return std::string(u.sysname) + " " + u.release;
    }
    return "Linux";
}

std::string LocalDevice::UniqueDeviceId() const {
    return ids_.Get("deviceId", [] {
        std::string id = KeptIds::NewUuid();
        std::erase(id, '-');
        return id;
    });
}

void LocalDevice::RequestAdvertisingId(std::function<void(std::string, bool)> answer) {
    std::string id = ids_.Get("advertisingId", KeptIds::NewUuid);
    queue_.Later([answer = std::move(answer), id] {
        if (answer) {
            answer(id, false);
        }
    });
}

void LocalDevice::RequestAppSetId(std::function<void(std::string)> answer) {
    std::string id = ids_.Get("appSetId", KeptIds::NewUuid);
    queue_.Later([answer = std::move(answer), id] {
        if (answer) {
            answer(id);
        }
    });
}

bool LocalDevice::IsAllowedLink(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    std::string scheme = Lower(url.substr(0, colon));
    bool web = (scheme == "http" || scheme == "https") && url.compare(colon, 3, "://") == 0 &&
               url.size() > colon + 3;
    bool mail = scheme == "mailto" && url.size() > colon + 1;
    if (!web && !mail) {
        return false;
    }
    // Refuses spaces and control characters. The cast keeps the bytes of UTF-8 letters, negative
    // where char is signed, from counting as below 0x20.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

bool LocalDevice::OpenUrl(const std::string& url) {
    if (!IsAllowedLink(url)) {
        Log::Warn("LocalDevice", "refused to open a link that is not http, https or mailto: {}",
                  url.substr(0, 200));
        return false;
    }
    // Noted before the launch, so a link whose handler could not be started is in the list too.
    openedLinks_.push_back(url);
    if (settings_.links == DeviceSettings::Links::Record) {
        Log::Info("LocalDevice", "a link was recorded, not opened");
    } else if (!options_.launcher(url)) {
        Log::Warn("LocalDevice", "could not start the desktop's link handler");
        return false;
    }
    // Acts out the player leaving for the link and coming back: the focus goes now and returns
    // after the delay, with 1500 ms becoming 1.5 s.
    if (settings_.returnAfterMs > 0) {
        if (Engine* engine = Engine::TryCurrent()) {
            engine->SetApplicationFocused(false);
            queue_.After(settings_.returnAfterMs / 1000.0, [] {
                // Looked up again, since the engine of the call may be gone by then.
                if (Engine* e = Engine::TryCurrent()) {
                    e->SetApplicationFocused(true);
                }
            });
        }
    }
    return true;
}

void LocalDevice::Relaunch() {
    if (relaunchRequested_) {
        return;
    }
    relaunchRequested_ = true;
    // Preferences are saved before the engine is told to quit; with no current engine only the
    // flag is set.
    if (Engine* engine = Engine::TryCurrent()) {
        PlayerPrefs::Save();
        engine->Quit();
    }
    Log::Info("LocalDevice", "the game restarts once this run has ended");
}

void LocalDevice::ExecSelf(const std::vector<std::string>& arguments) {
    // execv() takes writable pointers closed by a null one. They lead into this copy, which has to
    // live until the call; its first element becomes argv[0] of the new run.
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    ::execv("/proc/self/exe", argv.data());
    Log::Error("LocalDevice", "could not start the game again");
}

void LocalDevice::ShowUpdateDialog(const UpdateDialog& dialog,
                                   std::function<void(UpdateDialogChoice)> answer) {
    // With no presenter to ask the player, a forced update counts as confirmed and an optional one
    // as put off.
    if (!presenter_) {
        queue_.Later([answer = std::move(answer), forced = dialog.forced] {
            if (answer) {
                answer(forced ? UpdateDialogChoice::Confirm : UpdateDialogChoice::NextTime);
            }
        });
        return;
    }
    presenter_->ShowUpdateDialog(dialog, std::move(answer));
}

void LocalDevice::Vibrate(HapticKind kind) {
    // The kind is the index into four counters, so a kind with a value above 3 would need a larger
    // array.
    haptics_[static_cast<size_t>(kind)] += 1;
}

int LocalDevice::hapticCount() const {
    int total = 0;
    for (int n : haptics_) {
        total += n;
    }
    return total;
}

} // namespace engine
