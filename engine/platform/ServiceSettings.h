#pragma once
// How each local service behaves: read from services.json in the data directory, or set by a
// test. Every member is optional; the defaults make the game fully playable offline.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The store: whether it starts, and what a purchase does ("ask" shows the sandbox sheet).
struct StoreSettings {
    enum class Start { Ready, Fail, Never };
    enum class Buy { Ask, Complete, Pending, Fail, Cancel };
    Start start = Start::Ready;
    Buy buy = Buy::Ask;
    // Products paid outside the game (a points-programme purchase, say) that the store delivers
    // at its start, each once per data folder.
    std::vector<std::string> deliverAtStart;
};

// The ad networks: what a load and a show do, and the second network's point-reward account.
struct AdsSettings {
    enum class Load { Fill, NoFill, Fail, Never };
    enum class Show { Reward, Close, Fail };
    Load load = Load::Fill;
    Show show = Show::Reward;
    int loadDelayMs = 300;
    double revenue = 0.01;    // per paid impression, USD
    std::string pointAccount; // a linked point-service account id; empty: not linked
    int pointLimit = 10;      // point rewards a day
    int pointReward = 1;      // points per watched video
};

// The platform game service: sign-in and the saved-games client.
struct GameServiceSettings {
    enum class Answer { Ok, Fail, Never };
    Answer signIn = Answer::Ok;
    Answer savedGames = Answer::Ok;
};

// The mobile backend suite: its readiness and the remote-configuration fetch.
struct BackendSettings {
    enum class Answer { Ok, Fail, Never };
    Answer ready = Answer::Ok;
    Answer fetch = Answer::Ok;
    int fetchDelayMs = 500;
};

// Local notifications: the answer of the runtime permission dialog.
struct NotificationSettings {
    enum class Permission { Ask, Grant, Deny };
    Permission permission = Permission::Ask;
};

// The device's links: opened by the desktop's handler, or only recorded (headless checks);
// with a return time the game loses the focus as the link opens and gets it back after that
// many milliseconds, as when the player comes back from the browser.
struct DeviceSettings {
    enum class Links { Open, Record };
    Links links = Links::Open;
    int returnAfterMs = 0;
};

struct ServiceSettings {
    StoreSettings store;
    AdsSettings ads;
    GameServiceSettings gameService;
    BackendSettings backend;
    NotificationSettings notifications;
    DeviceSettings device;

    // Reads services.json; a missing file gives the defaults silently, a malformed one gives
    // them with one log line. An unknown value of one member is logged and that member keeps
    // its default.
    static ServiceSettings Load(const std::filesystem::path& file);
    static ServiceSettings Parse(std::string_view text, std::string_view source);
};

} // namespace engine
