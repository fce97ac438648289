#pragma once
// Analytics of a desktop: every event is appended as one JSON line to analytics.jsonl.

#include <filesystem>

#include "engine/platform/IAnalytics.h"

namespace engine {

class LocalAnalytics : public IAnalytics {
public:
    explicit LocalAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

    void LogEvent(const std::string& name, const nlohmann::json& parameters) override;
    void SetUserId(const std::string& id) override { userId_ = id; }
    void SetUserProperty(const std::string& name, const std::string& value) override;

private:
    std::filesystem::path file_;
    std::string userId_;
    nlohmann::json properties_ = nlohmann::json::object();
};

} // namespace engine
