/*
 * Resumes the stored minute count, adds one after each full minute of real time, and destroys its
 * game object once the limit is reached.
 */
#include "game/services/AnalyticsPlayTimeEventSender.h"

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/task/Tasks.h"
#include "game/services/Analytics.h"

namespace game {

void AnalyticsPlayTimeEventSender::Start() {
    latestPlayTimeMin_ = engine::PlayerPrefs::GetInt(Analytics::kPlayTimeKey, 0);
    engine::StartTask(*this, Count());
}

engine::Task<> AnalyticsPlayTimeEventSender::Count() {
    while (latestPlayTimeMin_ < FINISH_MIN) {
        auto minute = engine::Tasks::Delay(kMinuteSeconds, engine::TimeKind::Real);
        co_await minute;
        // Counted and stored only after the whole delay, so a minute cut short by quitting is
        // lost.
        ++latestPlayTimeMin_;
        engine::PlayerPrefs::SetInt(Analytics::kPlayTimeKey, latestPlayTimeMin_);
    }
    engine::GameObject::Destroy(&gameObject());
}

} // namespace game
