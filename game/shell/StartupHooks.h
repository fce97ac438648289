#pragma once
// The start-up steps that belong to subsystems still to come (login day, daily check-in,
// wallet, game controller, one-second tick, cutscenes, run timer, sound, bottom bar).
// Each is an empty slot until its subsystem fills it; an empty slot is skipped and start-up
// keeps its order. Tests fill slots to script a step. The slots live with the running engine.

#include <functional>

#include "engine/core/Engine.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"

namespace game {

class StartupHooks : public engine::EngineModule {
public:
    using Step = std::function<engine::Task<>()>;

    explicit StartupHooks(engine::Engine&) {}
    static StartupHooks& Get();

    // The splash scene's data step, after the content managers: the login day.
    std::function<void()> initLoginDay;

    // The game scene's initialisation steps, in their order. The daily check-in runs once here
    // and then every second: when its day period has expired it counts a day and raises
    // OnNextDay.
    std::function<void()> checkDailyCheckIn;
    Step initUserController;
    // Hands the per-second work to the one-second tick; the subscription ends with GameMain.
    std::function<engine::Subscription(std::function<void()>)> addExecuteEverySecond;
    std::function<void()> initCutscene;
    std::function<void()> initRunTimer;
    std::function<void()> initSound;

    // The per-second work of the game scene after the daily quests.
    std::function<void()> bottomBarEverySecond;
    // Application pause after start-up: the run timer pauses.
    std::function<void()> pauseRunTimer;
};

} // namespace game
