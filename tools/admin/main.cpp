// quillory-admin: writes what an operator or a partner would into a player's local backend.

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/platform/BackendOperator.h"
#include "tools/admin/GiftCheck.h"

namespace {

// An empty XDG_DATA_HOME counts as unset. With HOME=/home/user the result is
// /home/user/.local/share/quillory; without HOME it is relative to the current directory.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "quillory";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local" / "share" / "quillory";
}

// Turns an operation's outcome into the process exit code. The backend's error text is read only
// on failure, so callers pass the same object that ran the operation.
int Done(bool ok, const engine::BackendOperator& op) {
    if (!ok) {
        std::cerr << "quillory-admin: " << op.error() << "\n";
        return 1;
    }
    return 0;
}

// Declared here so main can call it before its definition in the later unnamed namespace, which is
// the same namespace within this source file. Both parameter lists must stay identical, or the
// definition becomes a separate overload. The six adjacent flags are all bool, so swapped
// arguments would still compile.
int Run(const std::filesystem::path& dataDir, bool gift, bool reward, bool config, bool unset,
        bool message, bool points, const std::string& player, const std::string& itemType,
        const std::string& itemName, int64_t qty, std::optional<int> index, const std::string& user,
        const std::string& key, const std::string& value, const std::string& title,
        const std::string& body, const std::string& account, int limit, const std::string& path);

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes what an operator or a partner would into Quillory's local backend"};
    std::filesystem::path dataDir;
    app.add_option("--data-dir", dataDir, "The game's data directory");
    // Exactly one subcommand must be given, so at most one of the flags passed to Run is true.
    app.require_subcommand(1);

    // CLI11 keeps references to these variables and fills them during parsing, so each must stay
    // alive until the parse is done.
    std::string player, itemType, itemName;
    int64_t qty = 0;
    // Stays empty unless --index is given, which lets PlaceGift tell "no index" from an explicit
    // 0.
    std::optional<int> index;
    auto* gift = app.add_subcommand("gift", "Place a gift in a player's post box");
    gift->add_option("--player", player, "The player's game-service id")->required();
    gift->add_option("--type", itemType, "The reward kind (an item type name or number)")
        ->required();
    gift->add_option("--name", itemName, "The item name, such as 101_3")->required();
    gift->add_option("--qty", qty, "How many")->required();
    gift->add_option("--index", index, "The entry's index (default: the next free one)");

    std::string user;
    auto* reward = app.add_subcommand("reward", "Mark an offer-wall claim rewarded");
    reward->add_option("--user", user, "The offer-wall user id")->required();

    std::string key, value;
    auto* config = app.add_subcommand("config", "Set a remote-configuration value");
    config->add_option("key", key, "The key")->required();
    config->add_option("value", value, "The value (JSON, or plain text)")->required();
    auto* unset = app.add_subcommand("unset-config", "Remove a remote-configuration value");
    // Shares its variable with the config subcommand, which works because only one of the two can
    // be parsed in a run.
    unset->add_option("key", key, "The key")->required();

    std::string title, body;
    auto* message = app.add_subcommand("message", "Queue a cloud message for the running game");
    message->add_option("--title", title, "The title");
    message->add_option("--body", body, "The body");

    std::string account;
    int limit = 10;
    auto* points = app.add_subcommand(
        "point-account", "Link the ad network's point-reward account of the local stand-in");
    points->add_option("id", account, "The account id (empty text unlinks)")->required();
    points->add_option("--limit", limit, "Point rewards a day");

    std::string path;
    auto* show = app.add_subcommand("show", "Print the database's value at a path");
    // The path is not marked required, so a bare "show" reaches Run with an empty path and is
    // judged by IsPath there.
    show->add_option("path", path, "The path, such as PostBox/g123");

    // On a parse error or a help request this macro returns from main with CLI11's exit code, so
    // nothing below it runs.
    CLI11_PARSE(app, argc, argv);
    if (dataDir.empty()) {
        dataDir = DefaultDataDir();
    }
    // Exceptions from the gift check or the backend end up here, giving one line on stderr and
    // exit code 1 instead of a terminated process.
    try {
        return Run(dataDir, gift->parsed(), reward->parsed(), config->parsed(), unset->parsed(),
                   message->parsed(), points->parsed(), player, itemType, itemName, qty, index,
                   user, key, value, title, body, account, limit, path);
    } catch (const std::exception& ex) {
        std::cerr << "quillory-admin: " << ex.what() << "\n";
        return 1;
    }
}

namespace {

int Run(const std::filesystem::path& dataDir, bool gift, bool reward, bool config, bool unset,
        bool message, bool points, const std::string& player, const std::string& itemType,
        const std::string& itemName, int64_t qty, std::optional<int> index, const std::string& user,
        const std::string& key, const std::string& value, const std::string& title,
        const std::string& body, const std::string& account, int limit, const std::string& path) {
    // What the game would never take is refused before the backend is touched.
    if (gift) {
        // The assets are found from this tool's own executable, so --data-dir has no influence on
        // which item tables are used.
        if (auto problem = admin::GiftProblem(itemType, itemName, admin::GameAssetsDir())) {
            std::cerr << "quillory-admin: " << *problem << "\n";
            return 1;
        }
    }
    // No flag set means the show subcommand, the only one without a flag of its own. A new
    // subcommand needs its flag added to this condition, or it would be treated as show. IsPath
    // needs no instance, so a malformed path is rejected before the data directory is opened.
    if (!gift && !reward && !config && !unset && !message && !points &&
        !engine::BackendOperator::IsPath(path)) {
        std::cerr << "quillory-admin: \"" << path
                  << "\" is not a database path (keys of UTF-8 text joined by \"/\", without . # "
                     "$ [ ] or control characters)\n";
        return 1;
    }
    engine::BackendOperator op(dataDir);
    // Checked before any operation, so a backend that did not open is reported with its own error
    // and exit code 1.
    if (!op.ok()) {
        return Done(false, op);
    }
    if (gift) {
        // The result holds the entry's place in the post box, printed so the operator learns it
        // even when --index was left out. For player g123 and entry 4 the line is PostBox/g123/4,
        // in the path form that show takes.
        auto placed = op.PlaceGift(player, itemType, itemName, qty, index);
        if (placed) {
            std::cout << "PostBox/" << player << "/" << *placed << "\n";
        }
        return Done(placed.has_value(), op);
    }
    if (reward) {
        return Done(op.MarkRewarded(user), op);
    }
    if (config) {
        return Done(op.SetConfig(key, value), op);
    }
    if (unset) {
        return Done(op.UnsetConfig(key), op);
    }
    if (message) {
        return Done(op.QueueMessage(title, body), op);
    }
    if (points) {
        return Done(op.SetPointAccount(account, limit), op);
    }
    // Reached only for show, since each branch above returns.
    std::cout << op.Show(path) << "\n";
    return 0;
}

} // namespace
