#pragma once
// What the daily quests tell the analytics service, which sits above them: set by the run's
// wiring for as long as it lives; unset, nothing is sent.

#include <string>

#include "engine/event/Event.h"

namespace game {

class IQuestAnalytics {
public:
    virtual ~IQuestAnalytics() = default;
    // A campaign event, sent every time.
    virtual void CampaignEvent(const std::string& name) = 0;

    // The one in use, or nullptr.
    static IQuestAnalytics* Current() { return current_; }
    [[nodiscard]] static engine::Subscription Set(IQuestAnalytics* sink) {
        current_ = sink;
        return engine::Subscription([sink] {
            if (current_ == sink) {
                current_ = nullptr;
            }
        });
    }

private:
    static inline IQuestAnalytics* current_ = nullptr;
};

} // namespace game
