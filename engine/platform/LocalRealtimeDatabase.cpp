/*
 * Serves database requests from a local tree file, testing each against the access rules when it
 * is made and answering it later through queue_. Set, Update and Remove share Write, which runs
 * the change, answers the caller and then has Notify compare every listener's value with the one
 * it last saw. Poll leads to the same Notify when the tree's data version shows a change from
 * elsewhere. Ids from ActAs and the installation id decide what Check allows, so they must be set
 * before the requests that depend on them.
 */
#include "engine/platform/LocalRealtimeDatabase.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
DatabaseResult Refused(std::string error) {
    return DatabaseResult{false, std::move(error), nullptr};
}
} // namespace

LocalRealtimeDatabase::LocalRealtimeDatabase(const std::filesystem::path& file, DatabaseRules rules)
    : tree_(file), rules_(std::move(rules)) {
    // A failed open does not throw: the object stays usable, and Check answers each request with
    // "disconnected".
    if (!tree_.ok()) {
        Log::Error("LocalRealtimeDatabase", "could not open {}: {}; requests will fail",
                   file.string(), tree_.openError());
    }
    dataVersion_ = tree_.DataVersion();
    if (Engine* engine = Engine::TryCurrent()) {
        pollHook_ = engine->AddHook(Engine::Phase::EarlyUpdate, [this] { Poll(); });
    }
}

LocalRealtimeDatabase::~LocalRealtimeDatabase() = default;

// Ids add up: a new one joins those already held, and none is taken away. The id must be one key,
// because the rules compare it with single keys of a path; "a/b" would split into two and is
// ignored.
void LocalRealtimeDatabase::ActAs(const std::string& id) {
    std::vector<std::string> keys;
    if (!DatabaseTree::SplitPath(id, keys) || keys.size() != 1) {
        Log::Warn("LocalRealtimeDatabase", "an id that is not a single database key is ignored");
        return;
    }
    ids_.insert(id);
}

// Fills keys with the parts of the path as well as judging it; callers use them after an empty
// result. The order matters, since the rules need a path that has been split.
std::string LocalRealtimeDatabase::Check(DatabaseAccess access, const std::string& path,
                                         std::vector<std::string>& keys) const {
    if (!tree_.ok()) {
        return "disconnected";
    }
    if (!DatabaseTree::SplitPath(path, keys)) {
        return "invalid_path";
    }
    // Works on a copy, so the right to a claimable record holds for this request only. For a
    // claimable node "saves" and the path "saves/r7/level", "r7" is added as if it were the
    // player's own id, provided the record is unowned or belongs to this installation.
    auto ids = ids_;
    if (keys.size() >= 2 && rules_.IsClaimable(keys[0]) && MayUseRecord(keys)) {
        ids.insert(keys[1]);
    }
    if (!rules_.Allows(ids, access, keys)) {
        Log::Warn("LocalRealtimeDatabase", "refused {} of {}",
                  access == DatabaseAccess::Read    ? "a read"
                  : access == DatabaseAccess::Write ? "a write"
                                                    : "a removal",
                  path);
        return "permission_denied";
    }
    return {};
}

// Needs at least two keys; deeper ones are ignored, so a whole record has one owner. The path
// "saves/r7/level" gives "saves/r7" below the owners node.
std::string LocalRealtimeDatabase::OwnerPath(const std::vector<std::string>& keys) {
    return std::string(DatabaseRules::kOwnersNode) + "/" + keys[0] + "/" + keys[1];
}

bool LocalRealtimeDatabase::MayUseRecord(const std::vector<std::string>& keys) const {
    if (installation_.empty()) {
        return false;
    }
    auto owner = tree_.Get(OwnerPath(keys));
    // A record without an owner may be used by any installation that has an id, until a write
    // claims it.
    return owner.is_null() || (owner.is_string() && owner.get<std::string>() == installation_);
}

// Does nothing for a record that already has an owner, so the first claim stands. A failure to
// store the owner is only logged, as the write before it has already been made.
void LocalRealtimeDatabase::Claim(const std::vector<std::string>& keys) {
    if (keys.size() < 2 || !rules_.IsClaimable(keys[0]) || installation_.empty() ||
        !tree_.Get(OwnerPath(keys)).is_null()) {
        return;
    }
    std::string error;
    if (!tree_.Set(OwnerPath(keys), installation_, &error)) {
        Log::Error("LocalRealtimeDatabase", "could not record who owns a record: {}", error);
    }
}

void LocalRealtimeDatabase::Get(const std::string& path, Answer answer) {
    std::vector<std::string> keys;
    std::string refusal = Check(DatabaseAccess::Read, path, keys);
    // The right to read is settled at the call, but the value is read when the answer goes out, so
    // it shows the tree as it is by then.
    queue_.Later([this, path, refusal, answer = std::move(answer)] {
        if (!answer) {
            return;
        }
        answer(refusal.empty() ? DatabaseResult{true, {}, tree_.Get(path)} : Refused(refusal));
    });
}

// Runs a change that has already passed its checks. The callback returns false and fills the error
// text on failure; the caller gets only "write_failed", while the details go to the log.
void LocalRealtimeDatabase::Write(std::function<bool(std::string*)> write, Answer answer) {
    queue_.Later([this, write = std::move(write), answer = std::move(answer)] {
        std::string error;
        bool ok = write(&error);
        if (!ok) {
            Log::Error("LocalRealtimeDatabase", "a write failed: {}", error);
        }
        // The writer is answered before the listeners hear of the change.
        if (answer) {
            answer(ok ? DatabaseResult{true, {}, nullptr} : Refused("write_failed"));
        }
        if (ok) {
            // The version is noted before the listeners are told, so Poll compares against the
            // state they have just been given.
            dataVersion_ = tree_.DataVersion();
            Notify();
        }
    });
}

void LocalRealtimeDatabase::Set(const std::string& path, const DatabaseValue& value,
                                Answer answer) {
    std::vector<std::string> keys;
    std::string refusal = Check(DatabaseAccess::Write, path, keys);
    if (!refusal.empty()) {
        queue_.Later([refusal, answer = std::move(answer)] {
            if (answer) {
                answer(Refused(refusal));
            }
        });
        return;
    }
    // The depth of the path goes into the check along with the value, because the value will sit
    // below that many keys.
    if (std::string why; !DatabaseTree::CheckValue(value, keys.size(), &why)) {
        Log::Warn("LocalRealtimeDatabase", "refused a write of {}: {}", path, why);
        queue_.Later([answer = std::move(answer)] {
            if (answer) {
                answer(Refused("invalid_value"));
            }
        });
        return;
    }
    Write(
        [this, path, value, keys](std::string* e) {
            if (!tree_.Set(path, value, e)) {
                return false;
            }
            // Claimed only after the write succeeded, so a failed write leaves the record without
            // an owner.
            Claim(keys);
            return true;
        },
        std::move(answer));
}

void LocalRealtimeDatabase::Update(const std::string& path, const DatabaseValue& children,
                                   Answer answer) {
    std::vector<std::string> keys;
    std::vector<std::string> childKeys;
    // Each child is checked as a write of its own; an empty update as a write of the path.
    std::string refusal = !children.is_object() ? "invalid_path"
                          : children.empty()    ? Check(DatabaseAccess::Write, path, keys)
                                                : "";
    // With children present no check has split the path itself yet, and Claim needs its keys
    // later.
    if (refusal.empty() && !DatabaseTree::SplitPath(path, keys)) {
        refusal = "invalid_path";
    }
    if (refusal.empty()) {
        // The first refused child ends the loop and refuses the whole update; nothing has been
        // written at that point. An update of "a/b" with the child "c" is judged as a write of
        // "a/b/c".
        for (auto& [k, v] : children.items()) {
            refusal = Check(DatabaseAccess::Write, path + "/" + k, childKeys);
            if (refusal.empty() && !DatabaseTree::CheckValue(v, childKeys.size())) {
                Log::Warn("LocalRealtimeDatabase", "refused an update of {}: a bad value", path);
                refusal = "invalid_value";
            }
            if (!refusal.empty()) {
                break;
            }
        }
    }
    if (!refusal.empty()) {
        queue_.Later([refusal, answer = std::move(answer)] {
            if (answer) {
                answer(Refused(refusal));
            }
        });
        return;
    }
    Write(
        [this, path, children, keys](std::string* e) {
            if (!tree_.Update(path, children, e)) {
                return false;
            }
            Claim(keys);
            return true;
        },
        std::move(answer));
}

void LocalRealtimeDatabase::Remove(const std::string& path, Answer answer) {
    std::vector<std::string> keys;
    std::string refusal = Check(DatabaseAccess::Remove, path, keys);
    if (!refusal.empty()) {
        queue_.Later([refusal, answer = std::move(answer)] {
            if (answer) {
                answer(Refused(refusal));
            }
        });
        return;
    }
    Write([this, path](std::string* e) { return tree_.Remove(path, e); }, std::move(answer));
}

// A refused listener gets one refusal and an empty subscription, and is not added to the list. An
// accepted one gets the present value first and then each change that Notify sees.
Subscription LocalRealtimeDatabase::Listen(const std::string& path, Answer onValue) {
    std::vector<std::string> keys;
    std::string refusal = Check(DatabaseAccess::Read, path, keys);
    if (!refusal.empty()) {
        queue_.Later([refusal, onValue = std::move(onValue)] {
            if (onValue) {
                onValue(Refused(refusal));
            }
        });
        return {};
    }
    auto listener = std::make_shared<Listener>(Listener{nextListener_++, keys, std::move(onValue)});
    listeners_.push_back(listener);
    // This goes through all listeners, but those already up to date are skipped, so in effect only
    // the new one is called.
    queue_.Later([this] { Notify(); });
    std::weak_ptr<bool> alive = queue_.alive();
    uint64_t id = listener->id;
    // The subscription may be dropped after the database is gone; the token keeps it from touching
    // a dead list. It removes by id, since positions shift as others leave.
    return Subscription([this, alive, id] {
        if (alive.expired()) {
            return;
        }
        std::erase_if(listeners_, [id](const auto& l) { return l->id == id; });
    });
}

void LocalRealtimeDatabase::Notify() {
    // Callbacks may add or drop listeners, so the loop walks a copy, whose shared pointers keep
    // each entry alive.
    auto snapshot = listeners_;
    for (const auto& l : snapshot) {
        std::string path;
        for (const auto& k : l->keys) {
            path += (path.empty() ? "" : "/") + k;
        }
        DatabaseValue value = tree_.Get(path);
        // The delivered flag is needed for a first value of null: last starts as null too, and
        // without the flag that listener would hear nothing.
        if (l->delivered && value == l->last) {
            continue;
        }
        l->delivered = true;
        l->last = value;
        if (l->onValue) {
            l->onValue(DatabaseResult{true, {}, value});
        }
    }
}

// Looks for changes at most once per kPollSeconds: after a look at 10.0 the next comes at 10.5 or
// later. Without listeners it does not look at all; a version missed that way at most causes one
// extra Notify, which skips unchanged values.
void LocalRealtimeDatabase::Poll() {
    if (listeners_.empty()) {
        return;
    }
    double now = Engine::Current().time().unscaledTime;
    if (now < nextPoll_) {
        return;
    }
    nextPoll_ = now + kPollSeconds;
    int64_t version = tree_.DataVersion();
    if (version != dataVersion_) {
        dataVersion_ = version;
        Notify();
    }
}

} // namespace engine
