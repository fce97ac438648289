#pragma once
// The addresses the settings screen opens and the support mail's subjects, read from
// assets/config/settings.json; a missing file or member keeps the empty default and is logged.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

struct SettingLinks {
    std::string supportMail;
    std::string privacyUrl;
    std::string termsUrl;
    // A video channel, a photo account, a short-video account, a social page.
    std::array<std::string, 4> socialUrls;
    // Diamonds each social link gives once.
    int64_t socialRewardQty = 0;
    // Korean, English (and any other), Simplified Chinese, Japanese.
    std::array<std::string, 4> subjectNames;

    // Whether the social link at `url` has given its diamonds; GiveSocialReward pays them once
    // and saves (false, nothing paid, when they were given before).
    static bool SocialRewardTaken(const std::string& url);
    bool GiveSocialReward(const std::string& url) const;

    static SettingLinks Load(const std::filesystem::path& file);
    static SettingLinks FromAssets();
    static SettingLinks Parse(std::string_view text, std::string_view source);
};

} // namespace game
