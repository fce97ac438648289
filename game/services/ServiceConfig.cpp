#include "game/services/ServiceConfig.h"

#include <fstream>
#include <sstream>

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
    if (!parsed || !parsed.value().is_object()) {
        engine::Log::Error(kLog,
                           "{} is not a JSON object ({}); the services start without settings",
                           source, parsed ? "another value" : parsed.error());
        return config;
    }
    const auto& root = parsed.value();
    auto text_of = [&](const char* key) {
        auto it = root.find(key);
        return it != root.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    config.payTargetSdkKey = text_of("payTargetSdkKey");
    config.mediationSdkKey = text_of("mediationSdkKey");
    config.rewardedAdUnitId = text_of("rewardedAdUnitId");
    config.mediationPlatformName = text_of("mediationPlatformName");
    config.adNetworkAppKey = text_of("adNetworkAppKey");
    config.adNetworkRewardPlacementId = text_of("adNetworkRewardPlacementId");
    config.audioAdsAppKey = text_of("audioAdsAppKey");
    config.storePageUrl = text_of("storePageUrl");
    auto texts_of = [&](const char* key) {
        std::vector<std::string> out;
        if (auto it = root.find(key); it != root.end() && it->is_array()) {
            for (const auto& v : *it) {
                if (v.is_string()) {
                    out.push_back(v.get<std::string>());
                }
            }
        }
        return out;
    };
    auto count_of = [&](const char* key) {
        auto it = root.find(key);
        return it != root.end() && it->is_number_integer() && it->get<int64_t>() >= 0 &&
                       it->get<int64_t>() <= 100000
                   ? static_cast<int>(it->get<int64_t>())
                   : 0;
    };
    config.adNetworkVideoKeys = texts_of("adNetworkVideoKeys");
    config.audioAdsPlacement = text_of("audioAdsPlacement");
    config.audioAdsStartDelayMinutes = count_of("audioAdsStartDelayMinutes");
    config.audioAdsIntervalMinutes = count_of("audioAdsIntervalMinutes");
    config.freeCashHost = text_of("freeCashHost");
    config.freeCashPartnerNumber = text_of("freeCashPartnerNumber");
    config.crossBannerUrl = text_of("crossBannerUrl");
    config.storeDetailsUrl = text_of("storeDetailsUrl");
    config.supportMail = text_of("supportMail");
    config.mailSubjects = texts_of("mailSubjects");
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

std::string ServiceConfig::PlacementKey(const std::string& name) const {
    auto it = placementKeys.find(name);
    return it == placementKeys.end() ? std::string() : it->second;
}

} // namespace game
