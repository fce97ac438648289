#pragma once
// The start-up steps of the player's clocks and wallet, and what they leave running for the
// session: the login day (splash scene), the daily check-in period with its roll-over, the
// wallet with its energy recharge, the one-second tick, the run timer, the board screen's
// counters, and the links that let the wallet reach the quests, the event box and the
// reminders. It is one of the run's instances.

#include <functional>
#include <memory>

#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "game/data/DateLifeCycle.h"
#include "game/data/GameRunTimer.h"
#include "game/data/LoginData.h"

namespace game {

class GameMain;
class MainLooper;
class UserController;
class UIGameHud;

class WalletStartup {
public:
    static constexpr const char* kDailyCheckInId = "daily_check_in";
    // The bound on the wallet's start-up step (it does not wait on anything outside).
    static constexpr double kUserControllerSeconds = 5;

    WalletStartup();
    ~WalletStartup();
    WalletStartup(const WalletStartup&) = delete;
    WalletStartup& operator=(const WalletStartup&) = delete;
    static WalletStartup& Get();

    // Splash scene, after the content managers: counts today's login.
    void InitLoginDay();
    // Game scene, before the wallet: the check-in period, checked at once.
    void InitDailyCheckIn();
    // Once the period has run out: one more check-in day and OnNextDay, once however many
    // days passed. Runs every second after start-up.
    void CheckDailyCheckIn();
    // The wallet on the game scene's root, its recharge, the level table, the board screen's
    // counters and the wallet's links.
    engine::Task<> InitUserController(GameMain& main);
    // The game scene's per-second work joins the one-second tick on the scene's root.
    void AddExecuteEverySecond(GameMain& main);
    void InitRunTimer();
    void PauseRunTimer();
    void ResumeRunTimer();

    GameRunTimer* runTimer() const { return runTimer_.get(); }
    DateLifeCycle* dailyCheckIn() const { return dlcDailyCheckIn_.get(); }

private:
    struct Links;

    LoginData loginData_;
    std::unique_ptr<DateLifeCycle> dlcDailyCheckIn_;
    std::unique_ptr<GameRunTimer> runTimer_;
    std::unique_ptr<Links> links_;
    engine::Subscription everySecond_;
};

} // namespace game
