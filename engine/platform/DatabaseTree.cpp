/*
 * Keeps a JSON tree in one SQLite table with a row for each leaf, keyed by its full slash-joined
 * path. Writes check the path and value, fill in server times, then inside one transaction delete
 * the old subtree and insert the new leaves; reads collect the rows at or below a path and rebuild
 * the nested objects. Containers have no rows of their own, so an empty object cannot be told from
 * an absent one. The constructor opens the file, and after damage sets it aside and tries once
 * more; when db_ stays null, reads return null and writes report an error.
 */
#include "engine/platform/DatabaseTree.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <map>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/storage/DamagedFile.h"

namespace engine {

namespace {

using OJson = nlohmann::ordered_json;

// Joins the first count keys, so a smaller count names an ancestor: a, b, c with count 2 gives
// "a/b". A count of 0 gives the empty text, which stands for the root.
std::string Join(const std::vector<std::string>& keys, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        if (i) {
            out += '/';
        }
        out += keys[i];
    }
    return out;
}

// Eighteen characters is the limit because 999999999999999999 still fits a long long. A leading
// zero makes a key text, so "07" is not an index though "0" is, and the whole key must be
// consumed, so "7a" is not one either.
bool IsIndex(const std::string& key, long long& value) {
    if (key.empty() || key.size() > 18 || (key.size() > 1 && key[0] == '0')) {
        return false;
    }
    auto r = std::from_chars(key.data(), key.data() + key.size(), value);
    return r.ec == std::errc() && r.ptr == key.data() + key.size();
}

// Children in the database's key order: whole numbers by value, then texts.
OJson Ordered(const nlohmann::json& j) {
    if (!j.is_object()) {
        return OJson(j);
    }
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) {
        keys.push_back(k);
    }
    // The plain JSON object lists its keys by bytes, giving "10", "9", "b"; this turns them into
    // "9", "10", "b". The result is an ordered object because that type keeps insertion order.
    std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        long long x = 0, y = 0;
        bool ia = IsIndex(a, x), ib = IsIndex(b, y);
        if (ia != ib) {
            return ia;
        }
        return ia ? x < y : a < b;
    });
    OJson out = OJson::object();
    for (const auto& k : keys) {
        out[k] = Ordered(j.at(k));
    }
    return out;
}

// Turns a value into path and JSON text pairs, one for each leaf. With path "p",
// {"a":1,"b":[5,null]} gives p/a = 1 and p/b/0 = 5. Nulls and empty containers give no pair, and
// array elements become index keys, so an array reads back as an object with the keys "0", "1" and
// so on.
void Flatten(const std::string& path, const OJson& value,
             std::vector<std::pair<std::string, std::string>>& out) {
    if (value.is_object()) {
        for (auto& [k, v] : value.items()) {
            Flatten(path.empty() ? k : path + "/" + k, v, out);
        }
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            Flatten(path.empty() ? std::to_string(i) : path + "/" + std::to_string(i), value[i],
                    out);
        }
    } else if (!value.is_null()) {
        out.emplace_back(path, value.dump());
    }
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Owns one prepared statement for its scope. If preparing fails, s stays null, which SQLite
// accepts: stepping it returns an error code and finalizing it does nothing.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    void Text(int i, const std::string& t) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary such as the result
        // of Join may be bound. Parameter numbers start at 1.
        sqlite3_bind_text(s, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
};

} // namespace

// A failure to create the folder is not reported here; it shows up as a failed open. Only a
// Damaged result leads to the second attempt, so a locked or unreachable file stays where it is
// and the tree is left closed with openError_ set.
DatabaseTree::DatabaseTree(const std::filesystem::path& file) {
    if (!file.empty() && file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (Open(file) != OpenResult::Damaged) {
        return;
    }
    // Kept now because the second Open overwrites openError_.
    std::string why = openError_;
    movedAside_ = SetDamagedFileAside(file);
    if (movedAside_.empty()) {
        openError_ =
            fmt::format("{} is damaged ({}) and cannot be moved aside", file.string(), why);
        Log::Error("DatabaseTree", "{}", openError_);
        return;
    }
    Log::Warn("DatabaseTree", "{} was damaged ({}); kept it as {} and started a fresh one",
              file.string(), why, movedAside_.string());
    if (Open(file) != OpenResult::Open) {
        Log::Error("DatabaseTree", "cannot start a fresh {}: {}", file.string(), openError_);
    }
}

DatabaseTree::OpenResult DatabaseTree::Open(const std::filesystem::path& file) {
    std::string name = file.empty() ? ":memory:" : file.string();
    // The message and code are read before the close, since both belong to the connection. A null
    // db_ means SQLite could not even allocate one, hence the out-of-memory values.
    auto fail = [this](OpenResult result) {
        openError_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
        // The low byte is the primary result code: an extended code such as 267 becomes 11, which
        // is SQLITE_CORRUPT.
        int code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_NOMEM;
        sqlite3_close(db_);
        db_ = nullptr;
        // Only proof of damage sets the file aside; a lock or a full disk may pass.
        return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? OpenResult::Damaged : result;
    };
    if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        return fail(OpenResult::Failed);
    }
    // Waits up to two seconds for another connection's lock before a statement reports busy.
    sqlite3_busy_timeout(db_, 2000);
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS nodes(path TEXT PRIMARY KEY NOT NULL, "
                     "value TEXT NOT NULL)",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail(OpenResult::Failed);
    }
    // A file whose pages are torn reads as a database until a request reaches them.
    std::string check;
    {
        // The inner block finalizes this statement before the connection may be closed below;
        // sqlite3_close refuses while a statement is still alive. A sound file gives a single row
        // reading "ok".
        Statement st(db_, "PRAGMA quick_check");
        if (st.s && sqlite3_step(st.s) == SQLITE_ROW) {
            check = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
        }
    }
    if (check != "ok") {
        int code = sqlite3_errcode(db_) & 0xff;
        // Another connection's lock can stop the check from running; that says nothing about the
        // file, so it must not be moved aside.
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
            return fail(OpenResult::Failed);
        }
        openError_ = check.empty() ? sqlite3_errmsg(db_) : check;
        sqlite3_close(db_);
        db_ = nullptr;
        return OpenResult::Damaged;
    }
    openError_.clear();
    return OpenResult::Open;
}

DatabaseTree::~DatabaseTree() {
    sqlite3_close(db_);
}

bool DatabaseTree::Exec(const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        if (error) {
            *error = message ? message : "database error";
        }
        // SQLite allocated the message, so SQLite frees it; a null one is accepted.
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Splits a path into its keys, ignoring slashes at both ends: "/a/b/" gives a and b. An empty path
// or one of slashes only succeeds with no keys and means the root. A doubled slash inside, as in
// "a//b", makes an empty key and fails. After a failure keys may hold the part already split.
bool DatabaseTree::SplitPath(std::string_view path, std::vector<std::string>& keys) {
    keys.clear();
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    while (!path.empty() && path.back() == '/') {
        path.remove_suffix(1);
    }
    if (path.empty()) {
        return true;
    }
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        std::string_view key = path.substr(start, end - start);
        if (key.empty() || key.size() > 768) {
            return false;
        }
        for (char c : key) {
            if (c == '.' || c == '#' || c == '$' || c == '[' || c == ']' ||
                static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                return false;
            }
        }
        if (!IsUtf8(key)) {
            return false;
        }
        keys.emplace_back(key);
        // For the last key, end is the path's length, so start passes it and the loop stops.
        start = end + 1;
    }
    return true;
}

bool DatabaseTree::IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the sequence length; 0 marks a continuation byte or an
        // impossible lead.
        size_t n = c < 0x80           ? 1
                   : (c >> 5) == 0x6  ? 2
                   : (c >> 4) == 0xE  ? 3
                   : (c >> 3) == 0x1E ? 4
                                      : 0;
        if (n == 0 || i + n > text.size()) {
            return false;
        }
        // Takes the lead byte's payload bits; each continuation byte then adds six. E2 82 AC
        // starts at 0x2, becomes 0x82 and ends at 0x20AC.
        uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < n; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc >> 6) != 0x2) {
                return false;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are not UTF-8.
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by sequence length and holds the smallest code point that needs it:
        // C0 80 decodes to 0 in two bytes, below 0x80, and is refused.
        if (cp < least[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            return false;
        }
        i += n;
    }
    return true;
}

// Walks the value before anything is written. The callers start depth at the number of keys in the
// path, so the limit covers the leaf's depth in the whole tree and not just within the value.
bool DatabaseTree::CheckValue(const OJson& value, size_t depth, std::string* error) {
    auto fail = [error](std::string reason) {
        if (error) {
            *error = std::move(reason);
        }
        return false;
    };
    if (depth >= static_cast<size_t>(kMaxJsonDepth)) {
        return fail("the value nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    if (value.is_string() && !IsUtf8(value.get_ref<const std::string&>())) {
        return fail("a text in the value is not UTF-8");
    }
    // This has to precede the key check below, because ".sv" contains a dot and would be refused
    // as a key. Only an object with this single member counts.
    if (value.is_object() && value.size() == 1 && value.contains(".sv") &&
        value[".sv"] == "timestamp") {
        return true; // the server's time goes in its place
    }
    if (value.is_object()) {
        for (auto& [k, v] : value.items()) {
            std::vector<std::string> keys;
            // A key with a slash inside splits in two, and one with a slash at either end is
            // trimmed and no longer equals itself; both would land at another path than the value
            // shows.
            if (!SplitPath(k, keys) || keys.size() != 1 || keys[0] != k) {
                return fail("the value holds a key a path could not hold");
            }
            if (!CheckValue(v, depth + 1, error)) {
                return false;
            }
        }
    }
    if (value.is_array()) {
        for (const auto& v : value) {
            if (!CheckValue(v, depth + 1, error)) {
                return false;
            }
        }
    }
    return true;
}

// Copies the value with the time in milliseconds in place of each timestamp marker. It must run
// before Flatten, which would otherwise store the marker as a leaf under a ".sv" key.
OJson DatabaseTree::ResolveServerValues(const OJson& value, int64_t nowMs) {
    if (value.is_object()) {
        if (value.size() == 1 && value.contains(".sv") && value[".sv"] == "timestamp") {
            return OJson(nowMs);
        }
        OJson out = OJson::object();
        for (auto& [k, v] : value.items()) {
            out[k] = ResolveServerValues(v, nowMs);
        }
        return out;
    }
    if (value.is_array()) {
        OJson out = OJson::array();
        for (const auto& v : value) {
            out.push_back(ResolveServerValues(v, nowMs));
        }
        return out;
    }
    return value;
}

// Returns a leaf as it is, a subtree as nested objects in the database's key order, and null when
// the path is invalid, nothing is stored there or the database is closed. Rows that cannot be read
// are skipped, so one bad row does not hide the rest.
OJson DatabaseTree::Get(std::string_view pathText) const {
    std::vector<std::string> keys;
    if (!db_ || !SplitPath(pathText, keys)) {
        return nullptr;
    }
    std::string path = Join(keys, keys.size());
    // The character "0" directly follows "/" in ASCII, so the range holds just the paths that
    // start with the given one and a slash. For "a/b" it takes "a/b/c" but neither "a/bc" nor
    // "a/b-x". Binding the path also avoids the wildcards a LIKE pattern would see in keys.
    Statement st(db_, path.empty() ? "SELECT path, value FROM nodes"
                                   : "SELECT path, value FROM nodes WHERE path = ?1 OR "
                                     "(path > ?1 || '/' AND path < ?1 || '0')");
    if (!path.empty()) {
        st.Text(1, path);
    }
    nlohmann::json tree;
    bool any = false;
    while (sqlite3_step(st.s) == SQLITE_ROW) {
        const auto* pathText = sqlite3_column_text(st.s, 0);
        const auto* valueText = sqlite3_column_text(st.s, 1);
        if (pathText == nullptr || valueText == nullptr) {
            continue;
        }
        std::string p(reinterpret_cast<const char*>(pathText));
        std::string v(reinterpret_cast<const char*>(valueText));
        std::vector<std::string> checked;
        if (!SplitPath(p, checked)) {
            Log::Warn("DatabaseTree", "skipped a value stored under an unreadable path");
            continue;
        }
        auto parsed = ParseJsonAs<nlohmann::json>(v);
        if (!parsed) {
            Log::Warn("DatabaseTree", "skipped the unreadable value at {}: {}", p, parsed.error());
            continue;
        }
        nlohmann::json leaf = std::move(parsed).value();
        if (p == path) {
            return OJson(leaf);
        }
        // Strips the requested path and its slash: for "a/b", the row "a/b/c/d" becomes "c/d", so
        // the result starts at the requested node.
        std::string rel = path.empty() ? p : p.substr(path.size() + 1);
        std::vector<std::string> relKeys;
        SplitPath(rel, relKeys);
        nlohmann::json* node = &tree;
        for (const auto& k : relKeys) {
            // A new node starts as null and becomes an object when a child is needed; a leaf
            // already placed there gives way to the deeper row.
            if (!node->is_object()) {
                *node = nlohmann::json::object();
            }
            node = &(*node)[k];
        }
        *node = std::move(leaf);
        any = true;
    }
    return any ? Ordered(tree) : OJson(nullptr);
}

// Replaces the subtree at a path. The caller must have checked the path and value, resolved server
// times and begun a transaction, because a failure here leaves the deletions for the caller to
// roll back. Deleting comes first so that children absent from the new value disappear.
bool DatabaseTree::WriteLocked(const std::string& path, const OJson& value, std::string* error) {
    std::vector<std::string> keys;
    SplitPath(path, keys);
    {
        Statement del(db_, path.empty() ? "DELETE FROM nodes"
                                        : "DELETE FROM nodes WHERE path = ?1 OR "
                                          "(path > ?1 || '/' AND path < ?1 || '0')");
        if (!path.empty()) {
            del.Text(1, path);
        }
        if (sqlite3_step(del.s) != SQLITE_DONE) {
            if (error) {
                *error = sqlite3_errmsg(db_);
            }
            return false;
        }
    }
    // A leaf above the path cannot hold children: it goes.
    for (size_t n = 1; n < keys.size(); ++n) {
        Statement del(db_, "DELETE FROM nodes WHERE path = ?1");
        del.Text(1, Join(keys, n));
        sqlite3_step(del.s);
    }
    std::vector<std::pair<std::string, std::string>> leaves;
    Flatten(path, value, leaves);
    for (const auto& [p, v] : leaves) {
        Statement ins(db_, "INSERT OR REPLACE INTO nodes(path, value) VALUES(?1, ?2)");
        ins.Text(1, p);
        ins.Text(2, v);
        if (sqlite3_step(ins.s) != SQLITE_DONE) {
            if (error) {
                *error = sqlite3_errmsg(db_);
            }
            return false;
        }
    }
    return true;
}

// The value replaces what was at the path and is not merged with it; null, or a value without
// leaves, just deletes. The checks come before the transaction, so a refused value takes no lock.
bool DatabaseTree::Set(std::string_view pathText, const OJson& value, std::string* error) {
    std::vector<std::string> keys;
    if (!Usable(pathText, keys, error)) {
        return false;
    }
    if (!CheckValue(value, keys.size(), error)) {
        return false;
    }
    const OJson resolved = ResolveServerValues(value, NowMs());
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through the changes.
    if (!Exec("BEGIN IMMEDIATE", error)) {
        return false;
    }
    if (!WriteLocked(Join(keys, keys.size()), resolved, error)) {
        Exec("ROLLBACK", nullptr);
        return false;
    }
    return Exec("COMMIT", error);
}

bool DatabaseTree::Usable(std::string_view pathText, std::vector<std::string>& keys,
                          std::string* error) const {
    if (!db_) {
        if (error) {
            *error = "the database is not open";
        }
        return false;
    }
    if (!SplitPath(pathText, keys)) {
        if (error) {
            *error = "invalid path";
        }
        return false;
    }
    return true;
}

// Replaces only the named children and leaves their siblings alone, all in one transaction. A
// child key may itself be a path: updating "u1" with {"a/b":1} writes "u1/a/b". Children are
// applied in order, so when one lies below another the later one wins.
bool DatabaseTree::Update(std::string_view pathText, const OJson& children, std::string* error) {
    std::vector<std::string> keys;
    if (!Usable(pathText, keys, error)) {
        return false;
    }
    if (!children.is_object()) {
        if (error) {
            *error = "an update needs an object of children";
        }
        return false;
    }
    std::string path = Join(keys, keys.size());
    std::vector<std::string> childKeys;
    for (auto& [k, v] : children.items()) {
        // A key such as "/" splits into no keys and would name the updated node itself, so it is
        // refused.
        if (!SplitPath(k, childKeys) || childKeys.empty()) {
            if (error) {
                *error = "invalid path";
            }
            return false;
        }
        if (!CheckValue(v, keys.size() + childKeys.size(), error)) {
            return false;
        }
    }
    if (!Exec("BEGIN IMMEDIATE", error)) {
        return false;
    }
    // Read once, so timestamps in different children of the same update are equal.
    int64_t now = NowMs();
    for (auto& [k, v] : children.items()) {
        SplitPath(k, childKeys);
        std::string child = Join(childKeys, childKeys.size());
        if (!WriteLocked(path.empty() ? child : path + "/" + child, ResolveServerValues(v, now),
                         error)) {
            Exec("ROLLBACK", nullptr);
            return false;
        }
    }
    return Exec("COMMIT", error);
}

bool DatabaseTree::Remove(std::string_view path, std::string* error) {
    // A null has no leaves, so Set deletes the subtree and inserts nothing; removing an absent
    // path succeeds.
    return Set(path, OJson(nullptr), error);
}

// SQLite changes this number when another connection commits, not for this connection's own
// writes. It is useful only compared with an earlier value from the same tree; 0 means the
// database is closed or the query failed.
int64_t DatabaseTree::DataVersion() const {
    if (!db_) {
        return 0;
    }
    Statement st(db_, "PRAGMA data_version");
    return sqlite3_step(st.s) == SQLITE_ROW ? sqlite3_column_int64(st.s, 0) : 0;
}

} // namespace engine
