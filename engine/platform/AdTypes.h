#pragma once
// What the ad networks report: the ad that loaded or showed with its revenue, errors and
// rewards.

#include <string>

namespace engine {

struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    std::string placement;
    std::string adFormat = "REWARDED";
    double revenue = 0; // USD per impression
    std::string revenuePrecision = "exact";
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// What the mediation network reports once it has started.
struct MediationConfiguration {
    std::string countryCode;
};

// Error codes the ad networks use.
struct AdErrorCodes {
    static constexpr int kNoFill = 204;
    static constexpr int kInternal = -1;
    static constexpr int kNotReady = -24;
    static constexpr int kDisplayFailed = -23;
};

} // namespace engine
