#pragma once
// What the shop floors tell the analytics service, which sits above them: set by the run's
// wiring for as long as it lives; unset, nothing is sent.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/event/Event.h"
#include "game/data/GameRun.h"

namespace game {

class IOutGameAnalytics {
public:
    virtual ~IOutGameAnalytics() = default;
    // An event sent once per install.
    virtual void CustomEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const nlohmann::json& parameters) = 0;
    // The player's play time so far, in seconds, as the events carry it.
    virtual std::string RunTime() = 0;

    // The one in use in the running game, or nullptr.
    static IOutGameAnalytics* Current() { return GameRun::Attached<IOutGameAnalytics>(); }
    // Attaches `sink` to the running game for as long as the subscription lives.
    [[nodiscard]] static engine::Subscription Set(IOutGameAnalytics* sink) {
        return GameRun::Attach(sink);
    }
};

} // namespace game
