#include "game/data/InGameData.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/json/JsonDocument.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/DeviceClock.h"
#include "game/data/ExceptionLogger.h"

namespace game {

using engine::Log;
using engine::PlayerPrefs;

std::string InGameData::ToText(const UserData& record) {
    return engine::ToJsonText(record);
}

engine::JsonResult<UserData> InGameData::FromText(const std::string& text) {
    using Result = engine::JsonResult<UserData>;
    // Large records read straight from the text; what that read cannot vouch for (damage, a
    // null record) goes through the tree, which names the fault.
    if (UserData direct; engine::ReadJsonTextDirect(text, direct)) {
        return Result::Ok(std::move(direct));
    }
    auto parsed = engine::ParseJson(text);
    if (!parsed) {
        return Result::Fail(parsed.error());
    }
    if (parsed.value().is_null()) {
        return Result::Fail("Deserialized UserData is null");
    }
    UserData record;
    auto status = engine::ReadJson(parsed.value(), record);
    if (!status) {
        return Result::Fail(status.error());
    }
    return Result::Ok(std::move(record));
}

bool InGameData::HasData() const {
    return !PlayerPrefs::GetString(kStoreKey, "").empty();
}

void InGameData::LoadDB() {
    if (isInit_) {
        loadSuccess_.Raise();
        return;
    }
    if (HasData()) {
        auto text = PlayerPrefs::GetString(kStoreKey, "");
        auto loaded = FromText(text);
        if (loaded) {
            data_ = std::move(loaded).value();
            isInit_ = true;
            loadSuccess_.Raise();
            Log::Info("UserAPI", "Successfully loaded and deserialized UserData.");
            return;
        }
        ExceptionLogger::LogFailure("JsonException", loaded.error());
        Log::Error("UserAPI", "Error deserializing UserData: {}.", loaded.error());
        KeepUnreadable(text);
    } else if (auto other = PlayerPrefs::NonText(kStoreKey)) {
        // A record stored as another type would be lost to the fresh one's first save.
        auto reason = "the stored record is of type \"" + other->type + "\", not text";
        ExceptionLogger::LogFailure("InvalidCastException", reason);
        Log::Error("UserAPI", "Error reading UserData: {}.", reason);
        KeepUnreadable(other->text);
    }
    data_ = UserData{};
    isInit_ = true;
}

void InGameData::KeepUnreadable(const std::string& text) {
    std::string key =
        std::string(kCorruptKeyPrefix) + std::to_string(engine::DeviceClock::Now().Ticks());
    for (int n = 2; PlayerPrefs::HasKey(key); ++n) {
        key = std::string(kCorruptKeyPrefix) + std::to_string(engine::DeviceClock::Now().Ticks()) +
              "_" + std::to_string(n);
    }
    PlayerPrefs::SetString(key, text);
    keptUnreadableKey_ = key;
    keptUnreadableAt_ = engine::DeviceClock::Now();
    if (PlayerPrefs::Save()) {
        Log::Warn("UserAPI", "the unreadable save record was kept under {}; a fresh one starts",
                  key);
    } else {
        Log::Error("UserAPI", "the unreadable save record could not be kept under {}", key);
    }
}

bool InGameData::Save() {
    if (!isInit_) {
        // Writing the empty record before the stored one is loaded would overwrite it.
        Log::Warn("UserAPI", "save asked before the record was loaded; nothing written");
        return false;
    }
    if (savesHeld_) {
        if (!heldSaveLogged_) {
            heldSaveLogged_ = true;
            Log::Error("UserAPI", "the game's tables are damaged; the stored record is kept as it "
                                  "is and nothing is saved this run");
        }
        return false;
    }
    bool written = false;
    try {
        // A record that is what the store already holds leaves nothing to write; other keys
        // set meanwhile are still committed.
        // A large record's text is built in room for the last one, not grown from nothing.
        std::string text;
        text.reserve(lastTextSize_ + lastTextSize_ / 16);
        engine::AppendJsonText(text, data_);
        lastTextSize_ = text.size();
        PlayerPrefs::SetString(kStoreKey, text);
        written = PlayerPrefs::IsUnsaved(kStoreKey);
        if (!PlayerPrefs::Save()) {
            throw std::runtime_error("the key-value store could not be written");
        }
    } catch (const std::exception& e) {
        ExceptionLogger::LogException(e);
        Log::Error("UserAPI", "Error saving user data: {}", e.what());
        saveFailed_.Raise();
        return false;
    }
    if (written) {
        ++writtenCount_;
        Log::Info("UserAPI", "User data saved successfully.");
    }
    ++savedCount_;
    saved_.Raise();
    return true;
}

void InGameData::OverrideData(UserData data) {
    data_ = std::move(data);
    isInit_ = true;
    Save();
}

void InGameData::SetUserID(std::string id) {
    data_.ID = std::move(id);
}

void InGameData::ServiceID(std::string id) {
    data_.ID = std::move(id);
}

} // namespace game
