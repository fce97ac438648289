/*
 * Keeps one callback per key in the run's state and runs them when the localisation service
 * reports a new locale. The first accepted registration subscribes to that service; without a run
 * state, registering does nothing.
 */
#include "game/ui/UILocalizationRefreshHub.h"

#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/event/Event.h"
#include "engine/i18n/Localization.h"
#include "game/data/GameRun.h"

namespace game {

namespace {

UILocalizationRefreshHub::RunState* Current() {
    return GameRun::FindCurrent<UILocalizationRefreshHub::RunState>();
}

} // namespace

void UILocalizationRefreshHub::RunState::Raise() {
    // A callback may register or unregister others; run a snapshot.
    std::vector<Callback> snapshot;
    // Copied in key order, not registration order; a callback added during the pass waits for the
    // next change.
    for (const auto& [key, callback] : subscribers) {
        snapshot.push_back(callback);
    }
    for (const auto& callback : snapshot) {
        engine::Engine::Guard("language refresh", callback);
    }
}

void UILocalizationRefreshHub::OnRegister(const void* key, Callback callback) {
    auto* hub = Current();
    if (!hub || !key || !callback) {
        return;
    }
    if (!hub->initialized) {
        hub->initialized = true;
        // The subscription is stored in the same state its handler points to, so the two belong
        // together.
        hub->localeChanged = engine::Localization::Get().onLocaleChanged.Subscribe(
            [hub](const std::string&) { hub->Raise(); });
    }
    hub->subscribers.insert_or_assign(key, std::move(callback));
}

void UILocalizationRefreshHub::OnUnregister(const void* key) {
    if (auto* hub = Current(); hub && key) {
        hub->subscribers.erase(key);
    }
}

bool UILocalizationRefreshHub::IsRegistered(const void* key) {
    auto* hub = Current();
    return hub && hub->subscribers.contains(key);
}

} // namespace game
