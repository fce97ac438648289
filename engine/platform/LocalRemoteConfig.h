#pragma once
// Remote configuration of a desktop: the fetch reads remote-config.json of the data directory
// (a JSON object of values, written by the operator tool) and answers after a delay.

#include <filesystem>
#include <map>

#include "engine/platform/IRemoteConfig.h"
#include "engine/platform/ServiceQueue.h"
#include "engine/platform/ServiceSettings.h"

namespace engine {

class LocalRemoteConfig : public IRemoteConfig {
public:
    LocalRemoteConfig(std::filesystem::path file, BackendSettings settings);

    void SetDefaults(std::map<std::string, std::string> defaults,
                     std::function<void()> done) override;
    void Fetch(std::chrono::milliseconds cacheExpiration,
               std::function<void(FetchOutcome)> done) override;
    FetchInfo Info() const override { return info_; }
    void Activate(std::function<void(bool changed)> done) override;
    ConfigValue GetValue(const std::string& key) const override;
    std::vector<std::string> Keys() const override;

    void SetSettings(BackendSettings settings) { settings_ = settings; }
    // Reads a values file: texts stay as they are, other values as their JSON text. A
    // malformed file is logged once and gives no values.
    static std::map<std::string, std::string> ReadValues(const std::filesystem::path& file);

private:
    std::filesystem::path file_;
    BackendSettings settings_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    bool hasFetched_ = false;
    FetchInfo info_;
    ServiceQueue queue_{"LocalRemoteConfig"};
};

} // namespace engine
