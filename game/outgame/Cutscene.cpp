/*
 * Opens the cutscene screen for an id found in the table, either on request or when the new-floor
 * event fires. StartSequence drops unknown ids and a missing screen before anything is locked,
 * then hands over to Play, which locks input, waits, fills the screen and releases the input.
 */
#include "game/outgame/Cutscene.h"

#include <exception>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/task/Tasks.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/outgame/UICutscene.h"
#include "game/ui/InputSwitch.h"
#include "game/ui/UIViews.h"

namespace game {

Cutscene& Cutscene::Instance() {
    return GameRun::Current().Get<Cutscene>();
}

Cutscene* Cutscene::Find() {
    return GameRun::FindCurrent<Cutscene>();
}

void Cutscene::ListenForNewFloors() {
    // The callback holds a bare `this`, so the subscription is kept as a member.
    newFloor_ = GameEvents::OnAddedOutGameBuild().Subscribe(
        [this](int32_t id) { StartSequence(id, false, kDelayMs); });
}

void Cutscene::StartSequence(int32_t id, bool immediate, int delay) {
    if (!Has(id)) {
        return;
    }
    auto* views = UIViews::Instance();
    auto* screen = views ? views->Get<UICutscene>(UICutscene::kName) : nullptr;
    if (!screen) {
        return;
    }
    // The screen owns the wait, so it ends with the game scene.
    StartTask(*views, Play(id, immediate, delay));
}

engine::Task<> Cutscene::Play(int32_t id, bool immediate, int delay) {
    InputSwitch::Lock();
    // Real time keeps this wait independent of the game clock.
    co_await engine::Tasks::DelayMs(delay, engine::TimeKind::Real);
    // Whatever happens below, the input comes back.
    try {
        // The screen and the entry are looked up again, since the wait may have outlasted what
        // StartSequence found.
        auto* views = UIViews::Instance();
        auto* screen = views ? views->Get<UICutscene>(UICutscene::kName) : nullptr;
        auto it = dic_.properties.find(id);
        if (screen && it != dic_.properties.end()) {
            screen->SetSequence(id, it->second);
            if (immediate) {
                screen->OpenImmediate();
            } else {
                screen->Open();
            }
        }
    } catch (const std::exception& e) {
        ExceptionLogger::LogException(e);
        engine::Log::Error("Cutscene", "cutscene {} could not start: {}", id, e.what());
    }
    InputSwitch::Release();
}

void Cutscene::MarkSeenBefore(int32_t id) {
    // The id is shifted by one: for cutscene 5 this writes cutscene/history/4, while MarkFinished
    // writes cutscene/Finish_5.
    UserAPI::UpdateLogData(fmt::format("cutscene/history/{}", id - 1), 1);
}

void Cutscene::MarkFinished(int32_t id) {
    UserAPI::UpdateLogData(fmt::format("cutscene/Finish_{}", id), 1);
}

} // namespace game
