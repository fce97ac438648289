#pragma once
// What an operator or a partner writes into the local backend, from outside the game: gifts in
// a player's post box, the offer wall's "rewarded" mark, remote-configuration values and cloud
// messages. The operator tool is its only user; the game's own connection may not write these.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/DatabaseTree.h"

namespace engine {

class BackendOperator {
public:
    explicit BackendOperator(std::filesystem::path dataDir);

    bool ok() const { return tree_.ok(); }
    const std::string& error() const { return error_; }

    // Places a gift under "PostBox/<player>/<index>" and returns the index; nothing when the
    // input is refused (the reason is in error()). Every gift of a player gets an index no
    // earlier gift had (the next one unless given; a given one must be new too).
    std::optional<int> PlaceGift(const std::string& playerId, const std::string& itemType,
                                 const std::string& itemName, int64_t quantity,
                                 std::optional<int> index = std::nullopt);
    // Marks the offer-wall record of a user as rewarded by the partner.
    bool MarkRewarded(const std::string& userId);
    // Sets or removes a remote-configuration value (a JSON text, or else plain text). Refused:
    // a key or value that is not UTF-8, and JSON the game would not read back as written.
    bool SetConfig(const std::string& key, const std::string& value);
    bool UnsetConfig(const std::string& key);
    // Links (or, with an empty id, unlinks) the second ad network's point-reward account of the
    // local stand-in, with today's limit, in services.json; the game reads it at its next start.
    bool SetPointAccount(const std::string& accountId, int dailyLimit);
    // Queues a cloud message for the running game.
    bool QueueMessage(const std::string& title, const std::string& body);
    // The database's value at a path, as JSON text.
    std::string Show(const std::string& path) const;
    // Whether the text is a database path: keys joined by "/", each UTF-8 text without . # $ [ ]
    // or control characters.
    static bool IsPath(const std::string& path);
    // Why a configuration value that reads as JSON would not reach the game as written (nested
    // too deep, or a number the reader changes); nothing for one that would, or plain text.
    static std::optional<std::string> UnreadableConfigValue(const std::string& value);

    static constexpr int64_t kMaxGiftQuantity = 1'000'000;
    // Where the last index given to each player's gifts is kept.
    static constexpr const char* kGiftKeysPath = "PostBoxKeys";

private:
    bool Refuse(std::string reason);
    // The JSON object a settings file holds (an empty one when there is no file yet); nothing,
    // with the refusal recorded, when it holds anything else.
    std::optional<nlohmann::json> ReadObject(const std::filesystem::path& file);
    static bool IsKey(const std::string& text);

    std::filesystem::path dataDir_;
    DatabaseTree tree_;
    std::string error_;
};

} // namespace engine
