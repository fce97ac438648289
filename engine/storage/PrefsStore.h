#pragma once
// The player's small persistent key-value store: typed values in one SQLite file. Reads come
// from memory and see every write at once; Save() commits the writes made since the last save
// in one durable transaction, so a crash leaves either the old or the new values on disk.
// Used from the main thread.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore {
public:
    struct Options {
        // How long a write waits for another connection's lock before the save fails.
        int busyTimeoutMs = 250;
    };

    // An empty path keeps the values in an in-memory database. A file that fails its integrity
    // check or has another layout is moved aside and a fresh one is started. A file that cannot
    // be read or written for another reason (a lock, an I/O error) stays in place: the store
    // keeps what it could read in memory and Save() reports false.
    explicit PrefsStore(const std::filesystem::path& path);
    PrefsStore(const std::filesystem::path& path, Options options);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Typed reads: a missing key, or one holding another type, gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    // A key that holds something other than text: an int or a float, or a row that could not be
    // read when the store opened (a type it does not know, or a value unlike its type). Its type
    // as stored and its value as text (the stored bytes of a row that could not be read), so a
    // caller that expects text can keep it before writing its own; nothing for a text value or
    // a missing key. A row that could not be read is forgotten once its key is written.
    struct OtherValue {
        std::string type;
        std::string text;
    };
    std::optional<OtherValue> NonText(std::string_view key) const;
    // Every key with its value, as reads see them (pending writes included), by key.
    using Value = std::variant<int, float, std::string>;
    const std::map<std::string, Value, std::less<>>& Entries() const { return values_; }

    // Writes, kept in memory until the next Save(). Writing the value a key already holds
    // changes nothing and leaves nothing to save.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits the pending writes. False (and a log line) when the disk refuses them; they stay
    // pending, so a later Save() tries again. A store whose file could not be opened for
    // writing tries to open it again first.
    bool Save();
    // Why the last Save() failed, for telling the player; kind None after a good save.
    struct SaveFailure {
        enum class Kind { None, DiskFull, NotWritable, Other };
        Kind kind = Kind::None;
        std::string detail;
    };
    const SaveFailure& lastSaveFailure() const { return lastFailure_; }
    bool HasUnsavedChanges() const { return clearAll_ || !pending_.empty(); }
    // Whether the key's value (or its deletion) waits for the next Save().
    bool IsUnsaved(std::string_view key) const;

    // The file in use, and the place a damaged file was moved to when opening (empty if none).
    const std::filesystem::path& path() const { return path_; }
    const std::filesystem::path& movedAsidePath() const { return movedAside_; }

private:
    enum class OpenResult { Open, Damaged, Unreadable, Unwritable };
    OpenResult Open();
    std::string FailureText() const;
    bool Connect(int flags);
    bool ConnectImmutable();
    bool Check();
    bool LoadRows();
    void Close();
    void MoveAside();
    void Set(std::string_view key, Value value);
    bool WriteTransaction();
    bool ReopenForWriting();
    void NoteFailure(int sqliteCode, std::string detail);
    bool DiskIsFull() const;
    bool Exec(const char* sql);
    std::string QueryText(const char* sql);
    const Value* Find(std::string_view key) const;

    std::filesystem::path path_;
    std::filesystem::path movedAside_;
    std::string openError_;
    Options options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    bool usable_ = false;
    std::map<std::string, Value, std::less<>> values_;
    // The rows the opening could not read, by key.
    std::map<std::string, OtherValue, std::less<>> unreadable_;
    // The keys changed since the last save: written (true) or deleted (false).
    std::map<std::string, bool, std::less<>> pending_;
    bool clearAll_ = false;
    // Set when the file was sound but could not take writes at opening.
    bool reopenable_ = false;
    SaveFailure lastFailure_;
};

} // namespace engine
