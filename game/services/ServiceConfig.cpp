/*
 * Reads the services' settings from a JSON file into a plain value object. FromAssets names the
 * file, Load reads its bytes, and Parse fills most fields from tables that pair a JSON key with a
 * member pointer. Each stage has a fallback: no file or no JSON object gives a default
 * ServiceConfig, and an unusable setting keeps its default while the rest are still read. Nothing
 * is cached here, so each FromAssets call opens and parses the file again.
 */
#include "game/services/ServiceConfig.h"

#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"

namespace game {

namespace {
constexpr const char* kLog = "ServiceConfig";
} // namespace

ServiceConfig ServiceConfig::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Warn(kLog, "{} is missing; the outside services start without settings",
                          file.string());
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

ServiceConfig ServiceConfig::Parse(std::string_view text, std::string_view source) {
    ServiceConfig config;
    auto parsed = engine::ParseJsonAs<nlohmann::json>(text);
    // Valid JSON that is not an object, such as a bare array, is refused too, since the lookups
    // below need named keys.
    if (!parsed || !parsed.value().is_object()) {
        engine::Log::Error(kLog,
                           "{} is not a JSON object ({}); the services start without settings",
                           source, parsed ? "another value" : parsed.error());
        return config;
    }
    const auto& root = parsed.value();
    // Each setting under its own key; one of the wrong type or out of range is left empty.
    using Config = ServiceConfig;
    // A new text setting needs a member in ServiceConfig and a row here; the loop below needs no
    // change.
    static constexpr std::pair<const char*, std::string Config::*> kTexts[] = {
        {"payTargetSdkKey", &Config::payTargetSdkKey},
        {"mediationSdkKey", &Config::mediationSdkKey},
        {"rewardedAdUnitId", &Config::rewardedAdUnitId},
        {"mediationPlatformName", &Config::mediationPlatformName},
        {"adNetworkAppKey", &Config::adNetworkAppKey},
        {"adNetworkRewardPlacementId", &Config::adNetworkRewardPlacementId},
        {"audioAdsAppKey", &Config::audioAdsAppKey},
        {"storePageUrl", &Config::storePageUrl},
        {"audioAdsPlacement", &Config::audioAdsPlacement},
        {"freeCashHost", &Config::freeCashHost},
        {"freeCashPartnerNumber", &Config::freeCashPartnerNumber},
        {"crossBannerUrl", &Config::crossBannerUrl},
        {"storeDetailsUrl", &Config::storeDetailsUrl},
        {"supportMail", &Config::supportMail},
    };
    static constexpr std::pair<const char*, std::vector<std::string> Config::*> kTextLists[] = {
        {"adNetworkVideoKeys", &Config::adNetworkVideoKeys},
        {"mailSubjects", &Config::mailSubjects},
    };
    static constexpr std::pair<const char*, int Config::*> kCounts[] = {
        {"audioAdsStartDelayMinutes", &Config::audioAdsStartDelayMinutes},
        {"audioAdsIntervalMinutes", &Config::audioAdsIntervalMinutes},
    };
    for (const auto& [key, field] : kTexts) {
        if (auto it = root.find(key); it != root.end() && it->is_string()) {
            config.*field = it->get<std::string>();
        }
    }
    for (const auto& [key, field] : kTextLists) {
        if (auto it = root.find(key); it != root.end() && it->is_array()) {
            for (const auto& v : *it) {
                // Entries that are not strings take no slot: ["a", 5, "b"] gives two entries, with
                // "b" at index 1.
                if (v.is_string()) {
                    (config.*field).push_back(v.get<std::string>());
                }
            }
        }
    }
    // Only whole numbers from 0 to 100000 are taken, a range that fits int, so the cast loses
    // nothing. 5 is stored as 5, while -1, 2.5 and "5" leave the field at 0.
    for (const auto& [key, field] : kCounts) {
        if (auto it = root.find(key); it != root.end() && it->is_number_integer() &&
                                      it->get<int64_t>() >= 0 && it->get<int64_t>() <= 100000) {
            config.*field = static_cast<int>(it->get<int64_t>());
        }
    }
    // An entry whose value is not a string is left out, so PlacementKey later answers with empty
    // text for its name.
    if (auto it = root.find("placementKeys"); it != root.end() && it->is_object()) {
        for (const auto& [name, key] : it->items()) {
            if (key.is_string()) {
                config.placementKeys[name] = key.get<std::string>();
            }
        }
    }
    return config;
}

ServiceConfig ServiceConfig::FromAssets() {
    return Load(engine::Engine::Current().assetsDir() / "config" / "sdk.json");
}

// Uses find because operator[] would add the missing name and cannot be called on a const map.
std::string ServiceConfig::PlacementKey(const std::string& name) const {
    auto it = placementKeys.find(name);
    return it == placementKeys.end() ? std::string() : it->second;
}

} // namespace game
