#pragma once
// The backend's analytics: named events with parameters, and who the player is.

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    // Parameters are a JSON object of texts and numbers; an event without them passes none.
    virtual void LogEvent(const std::string& name,
                          const nlohmann::json& parameters = nlohmann::json::object()) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

} // namespace engine
