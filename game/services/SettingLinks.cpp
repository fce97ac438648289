/*
 * Loads the settings' links from JSON and pays a one-time reward for each social URL. FromAssets,
 * Load and Parse turn the file into a SettingLinks, where each key goes through Take and can fail
 * without affecting the others. The reward side keeps one log entry per URL: GiveSocialReward
 * checks it, pays, then marks it.
 */
#include "game/services/SettingLinks.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/GameItemProvider.h"
#include "game/data/UserAPI.h"

namespace game {

namespace {

// The URL itself is part of the key, so a changed URL counts as a new, unpaid reward.
std::string SocialKey(const std::string& url) {
    return "setting_social/" + url;
}

} // namespace

bool SettingLinks::SocialRewardTaken(const std::string& url) {
    return UserAPI::GetLogData(SocialKey(url), 0) == 1;
}

bool SettingLinks::GiveSocialReward(const std::string& url) const {
    if (SocialRewardTaken(url)) {
        return false;
    }
    // The save comes after both the item and the mark, so one save follows the two changes; a
    // second call for the same URL returns false and gives nothing.
    GameItemProvider::Provide(ItemType::Dia, socialRewardQty);
    UserAPI::UpdateLogData(SocialKey(url), 1);
    UserAPI::SaveAllData(false);
    return true;
}

namespace {

constexpr const char* kSource = "SettingLinks";

template <class T>
void Take(const nlohmann::json& doc, const char* key, T& into, std::string_view source) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        engine::Log::Warn(kSource, "{}: \"{}\" is missing", source, key);
        return;
    }
    try {
        // get throws before the assignment, so a value of the wrong type leaves the member as it
        // was.
        into = it->get<T>();
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Warn(kSource, "{}: \"{}\" is not usable: {}", source, key, e.what());
    }
}

} // namespace

SettingLinks SettingLinks::Parse(std::string_view text, std::string_view source) {
    SettingLinks links;
    // With exceptions turned off, bad text yields a discarded value, which the is_object() test
    // also rejects.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Warn(kSource, "{} is not a JSON object; no links are set", source);
        return links;
    }
    Take(doc, "supportMail", links.supportMail, source);
    Take(doc, "privacyUrl", links.privacyUrl, source);
    Take(doc, "termsUrl", links.termsUrl, source);
    Take(doc, "socialUrls", links.socialUrls, source);
    Take(doc, "socialRewardQty", links.socialRewardQty, source);
    Take(doc, "subjectNames", links.subjectNames, source);
    return links;
}

SettingLinks SettingLinks::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Warn(kSource, "{} cannot be read; no links are set", file.string());
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

SettingLinks SettingLinks::FromAssets() {
    return Load(engine::Engine::Current().assetsDir() / "config" / "settings.json");
}

} // namespace game
