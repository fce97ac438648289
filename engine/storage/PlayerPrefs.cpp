/*
 * Forwards each static call to the store owned by the current engine's PrefsModule. Nothing is
 * cached here, so a call needs a current engine and follows whichever one that is.
 */
#include "engine/storage/PlayerPrefs.h"

#include "engine/storage/PrefsModule.h"

namespace engine {
namespace {

PrefsStore& Store() {
    return Engine::Current().Module<PrefsModule>().store();
}

} // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
std::optional<PrefsStore::OtherValue> PlayerPrefs::NonText(std::string_view key) {
    return Store().NonText(key);
}
// Replaces a value of another type too: GetString on that key then gives its default.
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
// Drops pending writes as well; keys set afterwards survive, because Save() empties the table
// before writing them.
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
bool PlayerPrefs::Save() {
    return Store().Save();
}
bool PlayerPrefs::IsUnsaved(std::string_view key) {
    return Store().IsUnsaved(key);
}

// Refers to the store's own record, which the next Save() may overwrite; copy it to keep it.
const PrefsStore::SaveFailure& PlayerPrefs::LastSaveFailure() {
    return Store().lastSaveFailure();
}

std::filesystem::path PlayerPrefs::MovedAsidePath() {
    return Store().movedAsidePath();
}

} // namespace engine
