/*
 * Validates an operator's input and writes it either to the database tree (gifts, reward marks) or
 * to JSON settings files in the data directory (configuration, point account, messages). The
 * settings files are read whole, changed in memory and replaced whole through AtomicFile, and one
 * that holds the wrong kind of JSON is refused rather than overwritten. Refusals and failed writes
 * leave their reason in error_, which success does not clear, so a caller goes by the return value
 * first and reads error() only after a failure.
 */
#include "engine/platform/BackendOperator.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonParse.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

BackendOperator::BackendOperator(std::filesystem::path dataDir)
    : dataDir_(std::move(dataDir)), tree_(dataDir_ / "backend.db") {
    if (!tree_.ok()) {
        error_ = tree_.openError();
    }
}

// Returns false so that a bool method can refuse in one statement; methods returning an optional
// call it and then return nothing themselves.
bool BackendOperator::Refuse(std::string reason) {
    error_ = std::move(reason);
    return false;
}

// The comparison with the text itself matters because SplitPath trims outer slashes: "/p1/" splits
// into the single key "p1" but is not that key, so it is refused.
bool BackendOperator::IsKey(const std::string& text) {
    std::vector<std::string> keys;
    return DatabaseTree::SplitPath(text, keys) && keys.size() == 1 && keys[0] == text;
}

// The next index is one past the larger of the last index issued and the highest one in the box.
// With 4 issued last and a gift at 7, next is 8; a given index of 10 is then accepted and the
// following gift gets 11. A player with neither starts at 0.
std::optional<int> BackendOperator::PlaceGift(const std::string& playerId,
                                              const std::string& itemType,
                                              const std::string& itemName, int64_t quantity,
                                              std::optional<int> index) {
    if (!IsKey(playerId)) {
        Refuse("the player id must be one database key");
        return std::nullopt;
    }
    if (itemType.empty() || itemName.empty()) {
        Refuse("a gift needs an item type and an item name");
        return std::nullopt;
    }
    if (!DatabaseTree::IsUtf8(itemType) || !DatabaseTree::IsUtf8(itemName)) {
        Refuse("the item type and the item name must be UTF-8 text");
        return std::nullopt;
    }
    if (quantity < 1 || quantity > kMaxGiftQuantity) {
        Refuse("the quantity must be between 1 and " + std::to_string(kMaxGiftQuantity));
        return std::nullopt;
    }
    if (index && *index < 0) {
        Refuse("the index must be 0 or more");
        return std::nullopt;
    }
    std::string box = "PostBox/" + playerId;
    // The last key handed out to this player's gifts, kept beside the box: a key is never
    // handed out twice, even once the box is empty again, so the game can tell a new gift from
    // one it has already granted.
    const std::string issued = std::string(kGiftKeysPath) + "/" + playerId;
    int64_t next = 0;
    if (auto last = tree_.Get(issued); last.is_number_integer()) {
        next = last.get<int64_t>() + 1;
    }
    auto current = tree_.Get(box);
    if (current.is_object()) {
        for (auto& [k, v] : current.items()) {
            int n = 0;
            auto r = std::from_chars(k.data(), k.data() + k.size(), n);
            // The whole key must be a number: "3x" stops before its end and is passed over, as is
            // a key too large for an int.
            if (r.ec == std::errc() && r.ptr == k.data() + k.size() && n >= next) {
                // Widened before adding, because a key equal to the largest int would overflow;
                // the range test below then sees the true value.
                next = int64_t{n} + 1;
            }
        }
    }
    int idx = 0;
    if (index) {
        if (*index < next) {
            Refuse("the index " + std::to_string(*index) +
                   " was already given to a gift of this player; give " + std::to_string(next) +
                   " or more, or leave --index out");
            return std::nullopt;
        }
        idx = *index;
    } else {
        // Past the largest int there is no key left.
        if (next > std::numeric_limits<int>::max()) {
            Refuse("the player's gifts have used every index up to " +
                   std::to_string(std::numeric_limits<int>::max()));
            return std::nullopt;
        }
        idx = static_cast<int>(next);
    }
    // The index is recorded before the gift is stored. If the second write fails, the index is
    // spent and merely leaves a gap; the other order could leave a gift whose index was not
    // recorded.
    if (!tree_.Set(issued, idx, &error_)) {
        return std::nullopt;
    }
    nlohmann::ordered_json gift{{"ItemType", itemType}, {"ItemName", itemName}, {"Qty", quantity}};
    if (!tree_.Set(box + "/" + std::to_string(idx), gift, &error_)) {
        return std::nullopt;
    }
    return idx;
}

bool BackendOperator::MarkRewarded(const std::string& userId) {
    if (!IsKey(userId)) {
        return Refuse("the user id must be one database key");
    }
    // The mark is stored as the text "true", not as a JSON boolean, so a reader has to compare it
    // with a string.
    return tree_.Set("rewards/" + userId + "/rewarded", "true", &error_);
}

std::optional<nlohmann::json> BackendOperator::ReadObject(const std::filesystem::path& file) {
    auto text = AtomicFile::Read(file);
    if (!text) {
        return nlohmann::json::object();
    }
    auto parsed = ParseJsonAs<nlohmann::json>(*text);
    if (!parsed || !parsed.value().is_object()) {
        Refuse(file.string() + " is not a JSON object (" +
               (parsed ? std::string("another value") : parsed.error()) +
               "); fix or remove it first");
        return std::nullopt;
    }
    return std::move(parsed).value();
}

namespace {

// The first whole number of a JSON text that is too large for 64 bits: the reader keeps it as
// the nearest double, so the game would read another number than the one written.
struct WideIntegers : nlohmann::json_sax<nlohmann::json> {
    std::string first;

    // The parser reports an integer here once it fits neither a signed nor an unsigned 64-bit
    // type, and passes its original spelling. A text without a point or exponent is therefore such
    // an integer: 18446744073709551616 is caught, while 1.5 and 1e30 are ordinary floating-point
    // values. Returning true keeps the parse going.
    bool number_float(number_float_t, const string_t& text) override {
        if (first.empty() && text.find_first_of(".eE") == std::string::npos) {
            first = text;
        }
        return true;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

} // namespace

// Parses twice: first to learn whether the value is JSON at all, then with WideIntegers, because
// the first result no longer shows that a double was written as a whole number.
std::optional<std::string> BackendOperator::UnreadableConfigValue(const std::string& value) {
    auto parsed = ParseJsonAs<nlohmann::json>(value);
    if (!parsed) {
        // Any other text that is not JSON is a plain text value; these are JSON the game
        // cannot read back as written.
        const auto& error = parsed.error();
        // These two cases are told apart from plain text by the wording of the parser's message,
        // so a change in that wording must be followed here, or such values would be stored as
        // plain text.
        if (error.find("nested deeper than") != std::string::npos) {
            return "it is JSON nested deeper than " + std::to_string(kMaxJsonDepth) +
                   " levels, which the game does not read";
        }
        if (error.find("number overflow") != std::string::npos) {
            return "it holds a number beyond the range the game reads";
        }
        return std::nullopt;
    }
    WideIntegers wide;
    nlohmann::json::sax_parse(value, &wide);
    if (!wide.first.empty()) {
        return "the whole number " + wide.first +
               " does not fit 64 bits and the game would read it as " +
               nlohmann::json(std::stod(wide.first)).dump() +
               "; give it as a JSON string (in quotes) to keep every digit";
    }
    return std::nullopt;
}

bool BackendOperator::SetConfig(const std::string& key, const std::string& value) {
    if (key.empty()) {
        return Refuse("a configuration key cannot be empty");
    }
    // This must come before anything is dumped: the JSON library throws when it serialises a
    // string that is not UTF-8.
    if (!DatabaseTree::IsUtf8(key) || !DatabaseTree::IsUtf8(value)) {
        return Refuse("the configuration key and value must be UTF-8 text");
    }
    if (auto problem = UnreadableConfigValue(value)) {
        return Refuse("the value was not stored: " + *problem);
    }
    auto file = dataDir_ / "remote-config.json";
    auto stored = ReadObject(file);
    if (!stored) {
        return false;
    }
    nlohmann::json root = std::move(*stored);
    auto parsed = ParseJsonAs<nlohmann::json>(value);
    // A value that parses keeps its JSON type: 12 is stored as a number, "12" in quotes as a
    // string, and hello, which is not JSON, as a string too.
    root[key] = parsed ? std::move(parsed).value() : nlohmann::json(value);
    return AtomicFile::Write(file, root.dump(2), &error_);
}

bool BackendOperator::UnsetConfig(const std::string& key) {
    if (!DatabaseTree::IsUtf8(key)) {
        return Refuse("the configuration key must be UTF-8 text");
    }
    auto file = dataDir_ / "remote-config.json";
    auto text = AtomicFile::Read(file);
    // With no file there is nothing to remove, so this succeeds without creating one. ReadObject
    // is not used because it turns that case into an empty object, which would then be written
    // out.
    if (!text) {
        return true;
    }
    auto parsed = ParseJsonAs<nlohmann::json>(*text);
    if (!parsed || !parsed.value().is_object()) {
        return Refuse(file.string() + " is not a JSON object (" +
                      (parsed ? std::string("another value") : parsed.error()) +
                      "); fix or remove it first");
    }
    auto& root = parsed.value();
    // Erasing a key that is absent changes nothing and still counts as success.
    root.erase(key);
    return AtomicFile::Write(file, root.dump(2), &error_);
}

bool BackendOperator::SetPointAccount(const std::string& accountId, int dailyLimit) {
    if (!DatabaseTree::IsUtf8(accountId)) {
        return Refuse("the account id must be UTF-8 text");
    }
    if (dailyLimit < 0) {
        return Refuse("the daily limit must be 0 or more");
    }
    auto file = dataDir_ / "services.json";
    auto stored = ReadObject(file);
    if (!stored) {
        return false;
    }
    nlohmann::json root = std::move(*stored);
    // Indexing creates a null "ads" when there is none, and a null or any other non-object is
    // replaced here, since a string key cannot index a text or a number. An existing object keeps
    // its other members.
    if (!root["ads"].is_object()) {
        root["ads"] = nlohmann::json::object();
    }
    root["ads"]["pointAccount"] = accountId;
    root["ads"]["pointLimit"] = dailyLimit;
    return AtomicFile::Write(file, root.dump(2), &error_);
}

bool BackendOperator::QueueMessage(const std::string& title, const std::string& body) {
    if (!DatabaseTree::IsUtf8(title) || !DatabaseTree::IsUtf8(body)) {
        return Refuse("the title and the body must be UTF-8 text");
    }
    auto file = dataDir_ / "messages.json";
    nlohmann::json list = nlohmann::json::array();
    if (auto text = AtomicFile::Read(file)) {
        auto parsed = ParseJsonAs<nlohmann::json>(*text);
        if (!parsed || !parsed.value().is_array()) {
            return Refuse(file.string() + " is not a JSON array (" +
                          (parsed ? std::string("another value") : parsed.error()) +
                          "); fix or remove it first");
        }
        list = std::move(parsed).value();
    }
    // The two pairs become one object with "title" and "body", added at the end so that earlier
    // messages keep their order.
    list.push_back({{"title", title}, {"body", body}});
    return AtomicFile::Write(file, list.dump(2), &error_);
}

bool BackendOperator::IsPath(const std::string& path) {
    std::vector<std::string> keys;
    return DatabaseTree::SplitPath(path, keys);
}

// A path that is invalid or holds nothing prints as null, because Get returns null for both.
std::string BackendOperator::Show(const std::string& path) const {
    // Text another writer left that is not UTF-8 is shown with replacement characters.
    return tree_.Get(path).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace engine
