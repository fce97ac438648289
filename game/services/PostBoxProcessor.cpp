#include "game/services/PostBoxProcessor.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <limits>

#include "engine/core/Log.h"
#include "engine/json/EnumNames.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/PlatformServices.h"

namespace game {

namespace {
constexpr const char* kLog = "PostBoxProcessor";

// A whole number that fits an int32; anything larger is unreadable rather than wrapped.
std::optional<int32_t> ReadInt(const engine::DatabaseValue& value) {
    using L = std::numeric_limits<int32_t>;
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
    if (text.empty() || ec != std::errc{} || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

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
    AccessPostDatabase();
}

PostBoxProcessor::~PostBoxProcessor() = default;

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

void PostBoxProcessor::AccessPostDatabase(std::function<void()> onSuccess,
                                          std::function<void()> onFail) {
    try {
        auto& games = PlatformServices::Instance().gameService();
        const std::string id = games.LocalPlayerId();
        if (id.empty()) {
            if (onFail) {
                onFail();
            }
            return;
        }
        database_.ActAs(id);
        std::weak_ptr<bool> alive = alive_;
        database_.Get(
            std::string(PostBoxPath) + "/" + id,
            [this, alive, onSuccess, onFail](const engine::DatabaseResult& result) {
                if (!alive.lock()) {
                    return;
                }
                if (!result.ok) {
                    engine::Log::Warn(kLog, "the mail box could not be read: {}", result.error);
                    if (onFail) {
                        onFail();
                    }
                    return;
                }
                if (!result.exists() || !result.value.is_object()) {
                    return;
                }
                inBox_.clear();
                for (const auto& [key, entry] : result.value.items()) {
                    if (auto post = ParsePostData(key, entry)) {
                        inBox_.push_back(*post);
                    } else {
                        engine::Log::Warn(kLog, "mail entry {} is unreadable; skipped", key);
                    }
                }
                if (onSuccess) {
                    onSuccess();
                }
            });
    } catch (const std::exception& ex) {
        ExceptionLogger::LogException(ex);
    }
}

} // namespace game
