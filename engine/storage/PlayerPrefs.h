#pragma once
// The static face of the running engine's key-value store, the way game code calls it:
// PlayerPrefs::SetString("USERDATA", json); PlayerPrefs::Save();

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/PrefsStore.h"

namespace engine {

class PlayerPrefs {
public:
    // Typed reads: a missing key, or one holding another type, gives the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    // What a key holds when it is not text (see PrefsStore::NonText).
    static std::optional<PrefsStore::OtherValue> NonText(std::string_view key);

    // Writes, seen by reads at once and put on disk by Save(); the value a key already holds
    // is no change.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Commits the writes since the last save in one transaction; false when the disk refused.
    static bool Save();
    // Whether the key's change waits for the next Save().
    static bool IsUnsaved(std::string_view key);
    // Why the last save failed (kind None after a good one), and where a damaged file was
    // kept when the store opened (empty if none).
    static const PrefsStore::SaveFailure& LastSaveFailure();
    static std::filesystem::path MovedAsidePath();
};

} // namespace engine
