#pragma once
// The backend's remote configuration: defaults set by the game, fetched values that become
// active on Activate, and typed reads of the active values.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class ConfigValueSource { StaticValue, DefaultValue, RemoteValue };

// One value as text, read as the service's rules say.
struct ConfigValue {
    std::string text;
    ConfigValueSource source = ConfigValueSource::StaticValue;

    // "1", "true", "t", "yes", "y" and "on" (any case) are true; everything else is false.
    bool BooleanValue() const;
    // The number truncated toward zero; 0 when the text is not a number.
    int64_t LongValue() const;
    double DoubleValue() const;
    const std::string& StringValue() const { return text; }
};

enum class FetchOutcome { Completed, Failed, Cancelled };
enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };

struct FetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
    std::optional<std::chrono::system_clock::time_point> fetchTime;
};

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    // Defaults as texts ("true", "0", "1.2.3"); done runs on a later frame.
    virtual void SetDefaults(std::map<std::string, std::string> defaults,
                             std::function<void()> done) = 0;
    // Fetches the values; values fetched within cacheExpiration are served from the cache.
    virtual void Fetch(std::chrono::milliseconds cacheExpiration,
                       std::function<void(FetchOutcome)> done) = 0;
    virtual FetchInfo Info() const = 0;
    // Makes the fetched values active; the answer tells whether anything changed.
    virtual void Activate(std::function<void(bool changed)> done) = 0;

    virtual ConfigValue GetValue(const std::string& key) const = 0;
    virtual std::vector<std::string> Keys() const = 0;
};

} // namespace engine
