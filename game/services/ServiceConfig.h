#pragma once
// The settings of the outside services that ship with the game (assets/config/sdk.json):
// SDK keys, ad units and placements, the store page. A missing or malformed file is logged once
// and leaves every value empty, so the services start without them and say so.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ServiceConfig {
public:
    static ServiceConfig Load(const std::filesystem::path& file);
    static ServiceConfig Parse(std::string_view text, std::string_view source);
    // The running engine's copy, read from its assets folder.
    static ServiceConfig FromAssets();

    // Values
    std::string payTargetSdkKey;
    std::string mediationSdkKey;
    std::string rewardedAdUnitId;
    // The mediation service's name for itself in ad-revenue records.
    std::string mediationPlatformName;
    std::string adNetworkAppKey;
    std::string adNetworkRewardPlacementId;
    std::string audioAdsAppKey;
    std::string storePageUrl;
    // The second network's ten keyed placements, by spot (0: the daily bonus track, preloaded
    // first after start-up).
    std::vector<std::string> adNetworkVideoKeys;
    // The audio-icon ad: its placement, the first play after this many minutes, then again
    // every interval.
    std::string audioAdsPlacement;
    int audioAdsStartDelayMinutes = 0;
    int audioAdsIntervalMinutes = 0;
    // The offer wall's partner: the host of its account-linking page and our partner number.
    std::string freeCashHost;
    std::string freeCashPartnerNumber;
    // The cross-promotion banner's link, the store's details page, the support mail and its
    // subjects (Korean, English, Simplified Chinese, Japanese).
    std::string crossBannerUrl;
    std::string storeDetailsUrl;
    std::string supportMail;
    std::vector<std::string> mailSubjects;
    // The second network's keyed placements by the caller's name; empty text for an unknown one.
    std::map<std::string, std::string> placementKeys;
    std::string PlacementKey(const std::string& name) const;
};

} // namespace game
