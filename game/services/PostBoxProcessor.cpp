/*
 * Turns the player's database node into a checked in-memory list and hands its gifts out one at a
 * time. A refresh runs from AccessPostDatabase through GetUserId to GetDataSnapshot, and each step
 * may finish in a later callback. ReceivePostItem works on the list the last refresh left and ends
 * in Delete. Both paths meet in the claim marks of the save record's log, which tell a granted
 * entry from an open one. Callbacks that can outlive the object check a weak pointer to alive_
 * before they touch it.
 */
#include "game/services/PostBoxProcessor.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/EnumNames.h"
#include "engine/json/StateReport.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/PlatformServices.h"
#include "game/data/UserAPI.h"

namespace game {

namespace {
constexpr const char* kLog = "PostBoxProcessor";

// A whole number that fits an int32; anything larger is unreadable rather than wrapped.
std::optional<int32_t> ReadInt(const engine::DatabaseValue& value) {
    using L = std::numeric_limits<int32_t>;
    // Unsigned values are tested first and compared as uint64: one above the int64 maximum would
    // turn negative if read as int64 and could pass the range check. A fractional number matches
    // neither test and ends up unreadable, even 5.0.
    if (value.is_number_unsigned() || value.is_number_integer()) {
        bool fits = value.is_number_unsigned()
                        ? value.get<uint64_t>() <= static_cast<uint64_t>(L::max())
                        : value.get<int64_t>() >= L::min() && value.get<int64_t>() <= L::max();
        if (!fits) {
            return std::nullopt;
        }
        return static_cast<int32_t>(value.get<int64_t>());
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    const auto text = value.get<std::string>();
    int32_t number = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text has to be the number: "12" gives 12, while "12a" stops early, " 12" does not
    // start with a digit and "2147483648" is out of range, so all three are unreadable.
    if (text.empty() || ec != std::errc{} || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

// Accepts the kind as a number, a numeric string or a name in either letter case. Whatever reads
// as a number is settled by number alone: one that matches no enum value is refused and not tried
// as a name.
std::optional<ItemType> ReadItemType(const engine::DatabaseValue& value) {
    if (auto number = ReadInt(value)) {
        for (const auto& entry : engine::EnumEntries<ItemType>()) {
            if (static_cast<int32_t>(entry.value) == *number) {
                return entry.value;
            }
        }
        return std::nullopt;
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (auto& c : out) {
            // The cast to unsigned char matters: std::tolower is undefined for negative char
            // values, which the bytes of non-ASCII text can be.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return out;
    };
    const auto wanted = lower(value.get<std::string>());
    for (const auto& entry : engine::EnumEntries<ItemType>()) {
        if (lower(entry.name) == wanted) {
            return entry.value;
        }
    }
    return std::nullopt;
}
} // namespace

PostBoxProcessor::PostBoxProcessor(engine::IRealtimeDatabase& database) : database_(database) {
    report_ = engine::StateReport::Add("postBox", [this] {
        nlohmann::ordered_json entries = nlohmann::ordered_json::array();
        for (const auto& post : inBox_) {
            entries.push_back({{"idx", post.Idx},
                               {"type", engine::EnumToString(post.ItemType)},
                               {"name", post.ItemName},
                               {"qty", post.Qty}});
        }
        return nlohmann::ordered_json{{"player", playerId_}, {"entries", std::move(entries)}};
    });
    // Called from the body, when alive_ and the other members already exist, because the sign-in
    // answer may arrive before this call returns.
    AccessPostDatabase();
}

// Destroying alive_ expires the weak pointers held by pending sign-in and database callbacks, so a
// late answer returns early.
PostBoxProcessor::~PostBoxProcessor() = default;

// Gives an entry only when its key and all three fields are usable; there are no default values,
// so a missing quantity does not become 1. The key is wrapped as a database value to pass through
// the same strict number check as the fields.
std::optional<PostData> PostBoxProcessor::ParsePostData(const std::string& key,
                                                        const engine::DatabaseValue& entry) {
    auto idx = ReadInt(engine::DatabaseValue(key));
    if (!idx || !entry.is_object()) {
        return std::nullopt;
    }
    auto type = entry.contains("ItemType") ? ReadItemType(entry["ItemType"]) : std::nullopt;
    auto qty = entry.contains("Qty") ? ReadInt(entry["Qty"]) : std::nullopt;
    auto name = entry.find("ItemName");
    if (!type || !qty || name == entry.end() || !name->is_string() ||
        name->get<std::string>().empty()) {
        return std::nullopt;
    }
    // A gift gives at least one of its item; a quantity below that would take from the player.
    const int32_t quantity = *qty;
    if (quantity < 1) {
        return std::nullopt;
    }
    return PostData{*idx, *type, name->get<std::string>(), quantity};
}

// The text hashed is index|kind number|name|quantity, so an operator's edit of any of them gives
// another mark. Changing this format or renumbering ItemType would do the same to marks already
// saved, and a granted entry still in the box would then be offered again.
int64_t PostBoxProcessor::ClaimMark(const PostData& post) {
    // FNV-1a over the entry, kept positive and never 0: stable across builds and runs.
    const std::string text = fmt::format("{}|{}|{}|{}", post.Idx, static_cast<int>(post.ItemType),
                                         post.ItemName, post.Qty);
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    // Dropping one bit leaves 63, which fit an int64 without a sign. Zero is moved to 1 because
    // GetLogData is asked with 0 as the default, which stands for no mark.
    const auto mark = static_cast<int64_t>(hash >> 1);
    return mark == 0 ? 1 : mark;
}

std::string PostBoxProcessor::MarkKey(int32_t idx) {
    return kClaimMarkPrefix + std::to_string(idx);
}

void PostBoxProcessor::ForgetMarksNotIn(const engine::DatabaseValue& box) {
    auto& log = UserAPI::GetAllData().Log.log;
    const std::string_view prefix = kClaimMarkPrefix;
    std::vector<std::string> done;
    for (const auto& [key, mark] : log) {
        if (!key.starts_with(prefix)) {
            continue;
        }
        // The rest of the key is the index as text, which is also the entry's key in the box:
        // "post_box/claimed/12" looks up "12".
        const std::string idx = key.substr(prefix.size());
        auto entry = box.find(idx);
        auto post = entry == box.end() ? std::nullopt : ParsePostData(idx, *entry);
        // Still in the box as it was claimed: granted, its deletion is still to come.
        if (mark != 0 && post && ClaimMark(*post) == mark) {
            continue;
        }
        // Reached when the entry is gone, can no longer be read or differs from what was claimed.
        // The keys are only collected here, since erasing from the log inside the loop would
        // invalidate its iterator.
        done.push_back(key);
    }
    for (const auto& key : done) {
        engine::Log::Info(kLog, "the claimed mail entry {} has left the box; its mark is cleared",
                          key.substr(prefix.size()));
        log.erase(key);
    }
    if (!done.empty()) {
        UserAPI::SaveAllData(false);
    }
}

// Calls answer with the id, or with an empty string when there is none. The first two cases answer
// before this returns; the sign-in may answer later.
void PostBoxProcessor::GetUserId(std::function<void(std::string)> answer) {
    auto& games = PlatformServices::Instance().gameService();
    if (games.IsAuthenticated() && !games.LocalPlayerId().empty()) {
        answer(games.LocalPlayerId());
        return;
    }
    // Asked once a run: a player who declined is not asked again at every visit to the street.
    if (askedSignIn_) {
        answer({});
        return;
    }
    // Set before the request, so another refresh made while the sign-in is still open gets an
    // empty id instead of a second prompt.
    askedSignIn_ = true;
    std::weak_ptr<bool> alive = alive_;
    games.ManuallyAuthenticate([alive, answer = std::move(answer)](engine::SignInStatus status) {
        if (!alive.lock()) {
            return;
        }
        auto& service = PlatformServices::Instance().gameService();
        answer(status == engine::SignInStatus::Success ? service.LocalPlayerId() : std::string());
    });
}

void PostBoxProcessor::AccessPostDatabase(std::function<void()> onSuccess,
                                          std::function<void()> onFail) {
    try {
        std::weak_ptr<bool> alive = alive_;
        GetUserId([this, alive, onSuccess, onFail](std::string id) {
            if (!alive.lock()) {
                return;
            }
            if (id.empty()) {
                if (onFail) {
                    onFail();
                }
                return;
            }
            // The outer try may have been left long before this callback runs, so the read needs a
            // handler of its own.
            try {
                playerId_ = id;
                GetDataSnapshot(id, onSuccess);
            } catch (const std::exception& ex) {
                ExceptionLogger::LogException(ex, "PostBoxProcessor.GetDataSnapshot");
            }
        });
    } catch (const std::exception& ex) {
        ExceptionLogger::LogException(ex, "PostBoxProcessor.GetUserId");
    }
}

void PostBoxProcessor::GetDataSnapshot(const std::string& id, std::function<void()> onSuccess) {
    // Only the newest read may change the inbox. If reads 1 and 2 are both out, the answer to 1
    // finds readSerial_ at 2 and is dropped, whichever comes first.
    const uint64_t serial = ++readSerial_;
    const double asked = engine::Engine::Current().time().time;
    std::weak_ptr<bool> alive = alive_;
    database_.Get(std::string(PostBoxPath) + "/" + id, [this, alive, serial, asked, onSuccess](
                                                           const engine::DatabaseResult& r) {
        // The alive test has to stand first: it keeps readSerial_ from being read in a destroyed
        // object.
        if (!alive.lock() || serial != readSerial_) {
            return;
        }
        // Asked at 10, an answer at 15 still counts and one at 15.5 is dropped.
        if (engine::Engine::Current().time().time - asked > kReadTimeoutSeconds) {
            engine::Log::Warn(kLog, "the mail box answered after the time limit; ignored");
            return;
        }
        if (!r.ok) {
            engine::Log::Warn(kLog, "the mail box could not be read: {}", r.error);
            return;
        }
        if (!r.exists() || !r.value.is_object()) {
            // An empty box: every claimed entry's deletion has gone through.
            ForgetMarksNotIn(engine::DatabaseValue::object());
            return;
        }
        ForgetMarksNotIn(r.value);
        inBox_.clear();
        for (const auto& [key, entry] : r.value.items()) {
            auto post = ParsePostData(key, entry);
            if (!post) {
                engine::Log::Warn(kLog, "mail entry {} is unreadable; left for the operator", key);
                continue;
            }
            // Different keys can parse to the same index, as "7" and "07" do. The first one met is
            // kept, so that an index names a single entry in the inbox.
            if (std::ranges::any_of(inBox_,
                                    [&](const PostData& p) { return p.Idx == post->Idx; })) {
                continue;
            }
            if (UserAPI::GetLogData(MarkKey(post->Idx), 0) == ClaimMark(*post)) {
                // Granted and saved before the game stopped; only its deletion was left.
                engine::Log::Info(kLog, "mail entry {} was already granted; deleting it", key);
                Delete(*post, {});
                continue;
            }
            inBox_.push_back(*post);
        }
        onChanged.Raise();
        if (onSuccess) {
            onSuccess();
        }
    });
}

// True means granted and saved, not yet deleted: the entry stays in inBox_ until the database
// confirms. Claims need an id from an earlier read, because Delete builds its path from playerId_.
bool PostBoxProcessor::ReceivePostItem(int32_t idx, const GameItemProvider::Params& params,
                                       std::function<void(bool)> onDeleted) {
    auto it = std::ranges::find_if(inBox_, [idx](const PostData& p) { return p.Idx == idx; });
    if (it == inBox_.end() || playerId_.empty()) {
        return false;
    }
    // A copy, because the list may change while the gift is granted and deleted.
    const PostData post = *it;
    // Stops a second claim of an entry whose deletion is still pending or has failed.
    if (UserAPI::GetLogData(MarkKey(idx), 0) == ClaimMark(post)) {
        return false;
    }
    auto granting = params;
    granting.ItemValue = post.ItemName;
    // The mark goes into the record first, so that any save from here on, one the reward
    // routine makes on its own included, holds the mark with the grant.
    UserAPI::UpdateLogData(MarkKey(idx), ClaimMark(post));
    if (!GameItemProvider::Provide(post.ItemType, post.Qty, granting)) {
        // A refused gift must lose its mark again, or the next read would take it for granted and
        // delete it unpaid.
        UserAPI::GetAllData().Log.log.erase(MarkKey(idx));
        engine::Log::Warn(kLog, "mail entry {} ({} {}) could not be granted; left for the operator",
                          idx, engine::EnumToString(post.ItemType), post.ItemName);
        return false;
    }
    UserAPI::SaveAllData(false);
    Delete(post, std::move(onDeleted));
    return true;
}

void PostBoxProcessor::Delete(const PostData& post, std::function<void(bool)> onDeleted) {
    std::weak_ptr<bool> alive = alive_;
    const std::string path =
        std::string(PostBoxPath) + "/" + playerId_ + "/" + std::to_string(post.Idx);
    database_.Remove(path, [this, alive, post, onDeleted](const engine::DatabaseResult& r) {
        if (!alive.lock()) {
            return;
        }
        // The mark stays in the record here; it is what makes the next read delete the entry
        // rather than list it.
        if (!r.ok) {
            engine::Log::Warn(kLog,
                              "mail entry {} was granted but not deleted ({}); tried again "
                              "at the next read",
                              post.Idx, r.error);
            if (onDeleted) {
                onDeleted(false);
            }
            return;
        }
        // The mark goes only after the confirmed deletion. Erased earlier, it would leave a
        // granted entry in the box looking unclaimed.
        UserAPI::GetAllData().Log.log.erase(MarkKey(post.Idx));
        UserAPI::SaveAllData(false);
        std::erase_if(inBox_, [&](const PostData& p) { return p.Idx == post.Idx; });
        onChanged.Raise();
        if (onDeleted) {
            onDeleted(true);
        }
    });
}

} // namespace game
