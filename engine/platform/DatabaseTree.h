#pragma once
// The realtime database's JSON tree kept in SQLite (backend.db), one row per leaf. It knows no
// access rules: the game reaches it through LocalRealtimeDatabase, and the operator tool
// directly. Several processes may hold it open at once.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace engine {

class DatabaseTree {
public:
    // An empty path keeps the tree in memory. A file that is not a database or fails its
    // check is set aside (see SetDamagedFileAside) and a fresh one started; a file that is
    // locked or cannot be written stays as it is and every request fails.
    explicit DatabaseTree(const std::filesystem::path& file);
    ~DatabaseTree();
    DatabaseTree(const DatabaseTree&) = delete;
    DatabaseTree& operator=(const DatabaseTree&) = delete;

    bool ok() const { return db_ != nullptr; }
    const std::string& openError() const { return openError_; }
    // Where a damaged file was kept when opening (empty if none).
    const std::filesystem::path& movedAsidePath() const { return movedAside_; }

    // The value at the path: a scalar, an object of children ordered as the database orders
    // keys (whole numbers first, by value, then texts), or null.
    nlohmann::ordered_json Get(std::string_view path) const;
    // Replaces the value; null or an empty object removes it. Arrays are kept as objects keyed
    // "0", "1", ... False with a reason when the path is invalid or the disk refused.
    bool Set(std::string_view path, const nlohmann::ordered_json& value,
             std::string* error = nullptr);
    bool Update(std::string_view path, const nlohmann::ordered_json& children,
                std::string* error = nullptr);
    bool Remove(std::string_view path, std::string* error = nullptr);
    // Changes whenever another connection has committed a change.
    int64_t DataVersion() const;

    // Splits a path into its keys; false for an empty or over-long key, one with . # $ [ ] or a
    // control character, or one that is not UTF-8. The root is the empty path.
    static bool SplitPath(std::string_view path, std::vector<std::string>& keys);
    // Whether a value may be written `depth` keys below the root: every key inside it a valid
    // single key, every text UTF-8, and no deeper than the JSON reader reads back. The reason
    // is in `error`.
    static bool CheckValue(const nlohmann::ordered_json& value, size_t depth,
                           std::string* error = nullptr);
    static bool IsUtf8(std::string_view text);
    // Replaces server-timestamp placeholders with the given time.
    static nlohmann::ordered_json ResolveServerValues(const nlohmann::ordered_json& value,
                                                      int64_t nowMs);

private:
    enum class OpenResult { Open, Damaged, Failed };
    OpenResult Open(const std::filesystem::path& file);
    bool Exec(const char* sql, std::string* error);
    bool Usable(std::string_view path, std::vector<std::string>& keys, std::string* error) const;
    bool WriteLocked(const std::string& path, const nlohmann::ordered_json& value,
                     std::string* error);

    sqlite3* db_ = nullptr;
    std::string openError_;
    std::filesystem::path movedAside_;
};

} // namespace engine
