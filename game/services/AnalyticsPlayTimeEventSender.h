#pragma once
// The play-time minute counter: counts real minutes of play into the key-value store, up to
// 100, and then removes itself. It sends no event of its own.

#include "engine/core/Component.h"
#include "engine/task/Task.h"

namespace game {

class AnalyticsPlayTimeEventSender : public engine::Component {
public:
    static constexpr const char* kObjectName = "AnalyticsPlayTimeEventSender";
    static constexpr int FINISH_MIN = 100;
    static constexpr double kMinuteSeconds = 60;

    int latestPlayTimeMin() const { return latestPlayTimeMin_; }

protected:
    void Start() override;

private:
    engine::Task<> Count();
    int latestPlayTimeMin_ = 0;
};

} // namespace game
