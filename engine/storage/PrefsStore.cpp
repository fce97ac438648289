#include "engine/storage/PrefsStore.h"

#include <algorithm>
#include <climits>
#include <system_error>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/storage/DamagedFile.h"

namespace engine {
namespace {

constexpr const char* kSource = "PrefsStore";

const char* TypeName(const std::variant<int, float, std::string>& v) {
    switch (v.index()) {
    case 0:
        return "int";
    case 1:
        return "float";
    default:
        return "string";
    }
}

} // namespace

PrefsStore::PrefsStore(const std::filesystem::path& path) : PrefsStore(path, Options{}) {}

PrefsStore::PrefsStore(const std::filesystem::path& path, Options options)
    : path_(path), options_(options) {
    OpenResult result = Open();
    if (result == OpenResult::Open) {
        return;
    }
    std::string why = FailureText();
    Close();
    if (result == OpenResult::Unwritable) {
        // The file is sound but cannot take writes: its values still serve the game, and each
        // save tries the file again.
        Log::Error(kSource, "cannot write to {} ({}); changes are kept in memory until it can",
                   path_.empty() ? std::string("the in-memory store") : path_.string(), why);
        reopenable_ = !path_.empty();
        lastFailure_ = {DiskIsFull() ? SaveFailure::Kind::DiskFull : SaveFailure::Kind::NotWritable,
                        why};
        return;
    }
    values_.clear();
    unreadable_.clear();
    if (result == OpenResult::Unreadable) {
        Log::Error(kSource, "cannot read {} ({}); left it in place, values are kept in memory only",
                   path_.string(), why);
        return;
    }
    MoveAside();
    if (movedAside_.empty()) {
        Log::Error(kSource,
                   "{} is damaged ({}) and cannot be moved aside; values are kept in "
                   "memory only",
                   path_.string(), why);
        return;
    }
    Log::Warn(kSource, "{} was damaged ({}); kept it as {} and started a fresh store",
              path_.string(), why, movedAside_.string());
    if (Open() != OpenResult::Open) {
        Log::Error(kSource, "cannot start a fresh store at {} ({}); values are kept in memory only",
                   path_.string(), FailureText());
        Close();
        values_.clear();
        unreadable_.clear();
    }
}

std::string PrefsStore::FailureText() const {
    if (!openError_.empty()) {
        return openError_;
    }
    return db_ ? sqlite3_errmsg(db_) : "cannot allocate a connection";
}

PrefsStore::~PrefsStore() {
    Close();
}

PrefsStore::OpenResult PrefsStore::Open() {
    values_.clear();
    unreadable_.clear();
    openError_.clear();
    bool existing = !path_.empty() && std::filesystem::exists(path_);
    if (!path_.empty() && path_.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path_.parent_path(), ec);
    }
    if (existing) {
        // Look at an existing file read-only first: closing a writing connection would fold a
        // damaged file's log into it or delete the log, and both must move aside untouched.
        if (!Connect(SQLITE_OPEN_READONLY)) {
            return OpenResult::Unreadable;
        }
        bool read = Check() && LoadRows();
        int why = sqlite3_extended_errcode(db_) & 0xff;
        if (!read && openError_.empty() &&
            (why == SQLITE_CANTOPEN || why == SQLITE_IOERR || why == SQLITE_READONLY) &&
            ConnectImmutable()) {
            values_.clear();
            unreadable_.clear();
            read = Check() && LoadRows();
        }
        if (!read) {
            // Only proof of damage moves a file aside; a lock or an I/O error may pass.
            int code = sqlite3_extended_errcode(db_) & 0xff;
            bool damaged = !openError_.empty() || code == SQLITE_NOTADB || code == SQLITE_CORRUPT ||
                           code == SQLITE_ERROR;
            return damaged ? OpenResult::Damaged : OpenResult::Unreadable;
        }
        Close();
    }
    // WAL with a full sync on commit: a commit is on disk when Save() returns, and a torn write
    // is rolled back by the log on the next open.
    if (!Connect(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
        return OpenResult::Unwritable;
    }
    // A file that cannot switch keeps its rollback journal: slower, but just as atomic.
    std::string mode = QueryText("PRAGMA journal_mode=WAL");
    if (!path_.empty() && !mode.empty() && mode != "wal") {
        Log::Warn(kSource, "{} stays in {} journal mode", path_.string(), mode);
    }
    if (!Exec("PRAGMA synchronous=FULL") ||
        !Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
              "type TEXT NOT NULL, value)") ||
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)",
                           -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &erase_, nullptr) !=
            SQLITE_OK) {
        return OpenResult::Unwritable;
    }
    // A connection can open for writing and still refuse every write (its shared memory made
    // read-only): ask for the write lock once, so the player hears of it before a save fails.
    if (!path_.empty() &&
        (sqlite3_db_readonly(db_, "main") == 1 || !Exec("BEGIN IMMEDIATE") || !Exec("ROLLBACK"))) {
        return OpenResult::Unwritable;
    }
    usable_ = true;
    return OpenResult::Open;
}

bool PrefsStore::Connect(int flags) {
    std::string target = path_.empty() ? std::string(":memory:") : path_.string();
    if (sqlite3_open_v2(target.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
    return true;
}

bool PrefsStore::ConnectImmutable() {
    // A log-mode file needs its shared-memory file beside it even to be read; in a folder that
    // cannot be written that file cannot be made. Only without a write-ahead log holding
    // commits not yet folded in, and without a rollback journal left by a write that did not
    // finish, is the main file the whole store, to be read as it stands.
    for (const char* suffix : {"-wal", "-journal"}) {
        std::error_code ec;
        auto beside = path_;
        beside += suffix;
        if (std::filesystem::exists(beside, ec) && std::filesystem::file_size(beside, ec) != 0) {
            return false;
        }
    }
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    std::string uri = "file:";
    for (char c : path_.string()) {
        if (c == '%' || c == '?' || c == '#') {
            uri += fmt::format("%{:02x}", static_cast<unsigned char>(c));
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    Log::Info(kSource, "{} cannot take the reader's lock; read as it stands on disk",
              path_.string());
    return true;
}

bool PrefsStore::Check() {
    // quick_check answers one row "ok" for a sound file and a list of problems otherwise.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &check, nullptr) != SQLITE_OK) {
        return false;
    }
    bool sound = false;
    if (sqlite3_step(check) == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sound = text && std::string_view(text) == "ok";
        if (!sound) {
            std::string problem = text ? text : "no answer";
            std::replace(problem.begin(), problem.end(), '\n', ' ');
            openError_ = "integrity check: " + problem;
        }
    }
    sqlite3_finalize(check);
    return sound;
}

bool PrefsStore::LoadRows() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", -1,
                           &select, nullptr) != SQLITE_OK) {
        return false;
    }
    bool exists = sqlite3_step(select) == SQLITE_ROW && sqlite3_column_int(select, 0) > 0;
    sqlite3_finalize(select);
    if (!exists) {
        return true;
    }
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &select, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText ? keyText : "",
                        static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        std::string type(typeText ? typeText : "");
        int storage = sqlite3_column_type(select, 2);
        if (type == "int" && storage == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(select, 2);
            if (v >= INT_MIN && v <= INT_MAX) {
                values_[key] = static_cast<int>(v);
                continue;
            }
        } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            values_[key] = static_cast<float>(sqlite3_column_double(select, 2));
            continue;
        } else if (type == "string" && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
            auto* data = static_cast<const char*>(sqlite3_column_blob(select, 2));
            values_[key] =
                std::string(data ? data : "", static_cast<size_t>(sqlite3_column_bytes(select, 2)));
            continue;
        }
        Log::Warn(kSource, "skipped the unreadable row \"{}\" (type \"{}\") in {}", key, type,
                  path_.string());
        auto* bytes = static_cast<const char*>(sqlite3_column_blob(select, 2));
        unreadable_[key] = {
            type,
            std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(select, 2)))};
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

void PrefsStore::Close() {
    usable_ = false;
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = nullptr;
    erase_ = nullptr;
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void PrefsStore::MoveAside() {
    movedAside_ = SetDamagedFileAside(path_);
}

const PrefsStore::Value* PrefsStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v)
                                                        : std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::optional<PrefsStore::OtherValue> PrefsStore::NonText(std::string_view key) const {
    if (const Value* v = Find(key)) {
        if (const int* i = std::get_if<int>(v)) {
            return OtherValue{"int", std::to_string(*i)};
        }
        if (const float* f = std::get_if<float>(v)) {
            return OtherValue{"float", fmt::format("{}", *f)};
        }
        return std::nullopt;
    }
    auto it = unreadable_.find(key);
    return it == unreadable_.end() ? std::nullopt : std::optional<OtherValue>(it->second);
}

void PrefsStore::Set(std::string_view key, Value value) {
    if (auto it = unreadable_.find(key); it != unreadable_.end()) {
        unreadable_.erase(it);
    }
    auto it = values_.find(key);
    if (it != values_.end()) {
        // The value it already holds is no change: nothing more to write at the next save.
        if (it->second == value) {
            return;
        }
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    // Written from values_ at the save, so a long text is not held twice.
    pending_.insert_or_assign(std::string(key), true);
}

bool PrefsStore::IsUnsaved(std::string_view key) const {
    auto it = pending_.find(key);
    return clearAll_ || it != pending_.end();
}

void PrefsStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void PrefsStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void PrefsStore::SetString(std::string_view key, std::string_view value) {
    // A long text the store already holds is compared where it stands, not copied first.
    if (!unreadable_.contains(key)) {
        const auto* held = Find(key);
        const auto* text = held ? std::get_if<std::string>(held) : nullptr;
        if (text && *text == value) {
            return;
        }
    }
    Set(key, std::string(value));
}

void PrefsStore::DeleteKey(std::string_view key) {
    // Also clears a row that was skipped as unreadable and so is only on disk.
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
    }
    if (auto it = unreadable_.find(key); it != unreadable_.end()) {
        unreadable_.erase(it);
    }
    pending_.insert_or_assign(std::string(key), false);
}

void PrefsStore::DeleteAll() {
    values_.clear();
    unreadable_.clear();
    pending_.clear();
    clearAll_ = true;
}

bool PrefsStore::Save() {
    if (!usable_ && HasUnsavedChanges() && reopenable_ && !ReopenForWriting()) {
        return false;
    }
    if (!usable_) {
        if (HasUnsavedChanges()) {
            Log::Error(kSource, "cannot save to {}: the store is not open; changes stay in memory",
                       path_.string());
            if (lastFailure_.kind == SaveFailure::Kind::None) {
                lastFailure_ = {SaveFailure::Kind::Other, "the store is not open"};
            }
        }
        return false;
    }
    if (!HasUnsavedChanges()) {
        lastFailure_ = {};
        return true;
    }
    if (!WriteTransaction()) {
        Log::Error(kSource, "saving {} failed: {}; the changes stay pending", path_.string(),
                   sqlite3_errmsg(db_));
        NoteFailure(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return false;
    }
    pending_.clear();
    clearAll_ = false;
    lastFailure_ = {};
    return true;
}

bool PrefsStore::DiskIsFull() const {
    // The store's folder has no room left for a page and its log; a failure there is a full
    // disk whatever code the write gave (a log that cannot grow reads as an I/O error).
    std::error_code ec;
    auto space = std::filesystem::space(path_.has_parent_path() ? path_.parent_path() : ".", ec);
    return !path_.empty() && !ec && space.available < 64 * 1024;
}

void PrefsStore::NoteFailure(int sqliteCode, std::string detail) {
    using Kind = SaveFailure::Kind;
    if (DiskIsFull()) {
        lastFailure_ = {Kind::DiskFull, std::move(detail)};
        return;
    }
    switch (sqliteCode & 0xff) {
    case SQLITE_FULL:
        lastFailure_ = {Kind::DiskFull, std::move(detail)};
        break;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        lastFailure_ = {Kind::NotWritable, std::move(detail)};
        break;
    default:
        lastFailure_ = {Kind::Other, std::move(detail)};
        break;
    }
}

bool PrefsStore::ReopenForWriting() {
    // Memory holds every value the file had plus the changes since; the fresh connection only
    // has to take them.
    auto kept = std::move(values_);
    OpenResult result = Open();
    if (result != OpenResult::Open) {
        std::string why = FailureText();
        Close();
        values_ = std::move(kept);
        if (result == OpenResult::Unwritable) {
            lastFailure_ = {
                DiskIsFull() ? SaveFailure::Kind::DiskFull : SaveFailure::Kind::NotWritable, why};
        } else {
            // What changed on disk since is not ours to overwrite.
            reopenable_ = false;
            lastFailure_ = {SaveFailure::Kind::Other, why};
        }
        Log::Error(kSource, "{} still cannot be written ({}); changes stay in memory",
                   path_.string(), why);
        return false;
    }
    values_ = std::move(kept);
    reopenable_ = false;
    Log::Info(kSource, "{} can be written again", path_.string());
    return true;
}

bool PrefsStore::WriteTransaction() {
    if (!Exec("BEGIN IMMEDIATE")) {
        return false;
    }
    if (clearAll_ && !Exec("DELETE FROM prefs")) {
        return false;
    }
    for (const auto& [key, written] : pending_) {
        const Value* value = written ? Find(key) : nullptr;
        sqlite3_stmt* stmt = value ? upsert_ : erase_;
        sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (value) {
            sqlite3_bind_text(stmt, 2, TypeName(*value), -1, SQLITE_STATIC);
            if (auto* i = std::get_if<int>(&*value)) {
                sqlite3_bind_int(stmt, 3, *i);
            } else if (auto* f = std::get_if<float>(&*value)) {
                sqlite3_bind_double(stmt, 3, *f);
            } else {
                const auto& s = std::get<std::string>(*value);
                sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) {
            return false;
        }
    }
    return Exec("COMMIT");
}

std::string PrefsStore::QueryText(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        if (auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) {
            text = t;
        }
    }
    sqlite3_finalize(stmt);
    return text;
}

bool PrefsStore::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace engine
