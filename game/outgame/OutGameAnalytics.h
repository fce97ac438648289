#pragma once
// What the shop floors tell the analytics service, which sits above them: set by the run's
// wiring for as long as it lives; unset, nothing is sent.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/event/Event.h"

namespace game {

class IOutGameAnalytics {
public:
    virtual ~IOutGameAnalytics() = default;
    // An event sent once per install.
    virtual void CustomEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const nlohmann::json& parameters) = 0;

    // The one in use, or nullptr.
    static IOutGameAnalytics* Current() { return current_; }
    [[nodiscard]] static engine::Subscription Set(IOutGameAnalytics* sink) {
        current_ = sink;
        return engine::Subscription([sink] {
            if (current_ == sink) {
                current_ = nullptr;
            }
        });
    }

private:
    static inline IOutGameAnalytics* current_ = nullptr;
};

} // namespace game
