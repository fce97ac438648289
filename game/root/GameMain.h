#pragma once
// The game scene's root and the single root of the running game. It runs the game stage of
// start-up (the store's answer, then the initialisation steps one frame apart behind the
// loading bar), records the first session, announces the end of start-up and lets the reveal
// cover open onto the board. For the rest of the run it holds the board and out-game views and
// the screen registry, saves on pause and on quit, and offers the input lock and delayed
// actions. A step that fails is logged and recorded, and start-up goes on to a playable game.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "engine/time/DateTime.h"
#include "game/orders/UIOrderList.h"
#include "game/root/PendingCanvas.h"
#include "game/ui/UIViews.h"

namespace game {

class OutGameMain;

class GameMain : public engine::Component {
public:
    // Whether start-up completed and the first visit, one of the run's instances. The first
    // visit starts as the run's start; the record's own time replaces it at completion.
    struct RunState {
        RunState();
        bool init = false;
        engine::DateTime firstVisitTime;
    };

    // The store's answer may take this many real seconds before start-up goes on without it
    // (the store wrapper has a shorter bound of its own; this one catches a wrapper that never
    // raises its answer at all).
    static constexpr double kStoreAnswerSeconds = 15;
    // The wait between the bar's completion and the announcement, and the bound on the wait
    // for the reveal cover to close.
    static constexpr int kCompleteDelayMs = 1000;
    static constexpr double kCoverWaitSeconds = 5;
    // The bound on a wait for one answer of a platform service during start-up.
    static constexpr double kPlatformAnswerSeconds = 5;

    // The registered instance, or nullptr outside the game scene.
    static GameMain* Instance();
    // Start-up completed (set when the completion step begins); never cleared in a run.
    static bool init();
    // The first session's time; before start-up completes, the time the run first asked.
    static engine::DateTime firstVisitTime();

    // Scene references.
    engine::Ref<engine::GameObject> inGame;
    engine::Ref<engine::GameObject> outGame;
    engine::Ref<UIViews> views;
    engine::Ref<PendingCanvas> pendingCanvas;
    // The order bar above the board.
    engine::Ref<UIOrderList> orderList;
    UIOrderList* GetUIOrderList() const { return orderList.get(); }
    engine::GameObject* InGame() const { return inGame.get(); }
    engine::GameObject* OutGame() const { return outGame.get(); }

    // The initialisation steps ran to their end.
    bool gameInit() const { return gameInit_; }
    // The failures of the game stage's steps, in order ("step: message"); start-up went on
    // past each.
    const std::vector<std::string>& failedSteps() const;

    // The UI input switch; the last call wins.
    bool IsInputLock() const;
    void InputLock();
    void InputRelease();
    // Runs the action once after `delay` seconds of game time, owned by GameMain.
    void DelayExecute(float delay, std::function<void()> action);
    // Days, fractional, since the first session on the game clock.
    double DaysSinceFirstVisit() const;

    // The game stage of start-up (once) and its completion, both owned by GameMain, and the
    // per-second work, which the game clock's tick runs.
    void InitGame();
    void CompleteInitGame();
    void UpdateEverySecond();

    // Steps of the game stage that the shell itself brings (see game/GameEntry.cpp): the
    // store's answer, the notifications' start and the game controller's start (the board and
    // the out-game view handed to it).
    static constexpr double kGameControllerSeconds = 10;
    static engine::Task<> AwaitStore();
    static engine::Task<> StartNotifications();
    engine::Task<> InitGameController();
    // The street's edge hide over the HUD's edges, once the street and the HUD exist.
    void BuildEdgeHide(OutGameMain& building);

    // Builds the game scene's objects under the active scene.
    static GameMain* Build();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    engine::Task<> InitGameSteps();
    engine::Task<> CompleteInitGameSteps();
    engine::Task<> Delayed(float delay, std::function<void()> action);
    void UpdateSlider(float progress);
    // Runs one step of the completion through the start-up runner.
    void Step(const char* name, const std::function<void()>& run);
    void SaveLocally(const char* why);

    bool duplicate_ = false;
    bool gameInit_ = false;
    bool initGameStarted_ = false;
    engine::Subscription loadComplete_;
};

} // namespace game
