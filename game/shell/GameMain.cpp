/*
 * Drives the game scene's start-up and then its per-second work, input lock and saves on pause and
 * quit. OnEnable() starts EnableSequence(), which waits for the store's answer or a timeout and
 * then lets InitGameSteps() run the steps in a fixed order, moving the loading bar up to 100. The
 * bar's completion event leads to CompleteInitGameSteps(), which announces the end of start-up and
 * hides the loading canvas. A step that throws is logged and noted in failedSteps_, and the next
 * one still runs. The instance, the init flag and the first visit time sit in an engine module.
 */
#include "game/shell/GameMain.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/task/Tasks.h"
#include "engine/time/DeviceClock.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "game/board/InGameMain.h"
#include "game/data/GameEvents.h"
#include "game/data/UserAPI.h"
#include "game/outgame/OutGameMain.h"
#include "game/services/Analytics.h"
#include "game/services/AppNotification.h"
#include "game/services/FreeCashManager.h"
#include "game/shell/GameContents.h"
#include "game/shell/GameController.h"
#include "game/shell/GameLetterCover.h"
#include "game/shell/LoggerSwitch.h"
#include "game/shell/StartupHooks.h"
#include "game/shop/IAPController.h"
#include "game/ui/library/ExceptionLogger.h"

namespace game {

using engine::Log;

namespace {

constexpr const char* kSource = "GameMain";

// The single instance and the run's start-up state live with the running engine. The first
// visit starts as the time of the first use, as the record's own time replaces it later.
struct GameMainState : engine::EngineModule {
    explicit GameMainState(engine::Engine&) : firstVisitTime(engine::DeviceClock::Now()) {}
    engine::Ref<GameMain> instance;
    bool init = false;
    engine::DateTime firstVisitTime;
};

// For callers that may run without an engine, such as Instance(), init() and OnDestroy(); they
// check for null. State() is for code that needs the engine to be there.
GameMainState* TryState() {
    auto* engine = engine::Engine::TryCurrent();
    return engine ? &engine->Module<GameMainState>() : nullptr;
}

GameMainState& State() {
    return engine::Engine::Current().Module<GameMainState>();
}

} // namespace

GameMain* GameMain::Instance() {
    auto* state = TryState();
    return state ? state->instance.get() : nullptr;
}

bool GameMain::init() {
    auto* state = TryState();
    return state && state->init;
}

engine::DateTime GameMain::firstVisitTime() {
    return State().firstVisitTime;
}

void GameMain::Awake() {
    auto& state = State();
    if (state.instance && state.instance.get() != this) {
        // OnEnable() reads this flag and returns, so a second object never subscribes to the
        // loading bar or runs the start-up again.
        duplicate_ = true;
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    state.instance = this;
    if (!gameObject().transform().parent()) {
        engine::GameObject::DontDestroyOnLoad(&gameObject());
    }
    LoggerSwitch::Off();
}

void GameMain::OnDestroy() {
    auto* state = TryState();
    // Only the registered instance clears the slot; a duplicate on its way out leaves it alone.
    if (state && state->instance.get() == this) {
        state->instance.reset();
    }
}

void GameMain::OnEnable() {
    if (duplicate_) {
        return;
    }
    if (pendingCanvas) {
        // Subscribed before the bar is initialised, so a completion raised from then on finds its
        // handler.
        loadComplete_ = pendingCanvas->OnLoadComplete.Subscribe([this] { CompleteInitGame(); });
        pendingCanvas->InitializeLoadingBar();
    }
    UpdateSlider(0);
    StartTask(*this, EnableSequence());
}

void GameMain::OnDisable() {
    // The handler captures this object, so it is dropped while the object is disabled; OnEnable()
    // subscribes anew.
    loadComplete_.Reset();
}

engine::Task<> GameMain::EnableSequence() {
    auto frame = engine::Tasks::NextFrame();
    co_await frame;
    // The store answers once, ready or failed; a second answer must not start the game twice.
    storeAnswer_ = IAPController::Instance().Initialize.Subscribe([this] {
        storeAnswer_.Reset();
        UpdateSlider(5);
        StartInitGameOnce();
    });
    auto secondFrame = engine::Tasks::NextFrame();
    co_await secondFrame;
    try {
        // The answer handler is already subscribed at this point, so an answer raised during
        // Init() is caught. A throw here is noted as a failed step and the wait below still
        // decides when to go on.
        auto storeStart = IAPController::Instance().Init();
        co_await storeStart;
    } catch (const std::exception& e) {
        ExceptionLogger::LogException(e);
        Fail("store", e.what());
    } catch (...) {
        ExceptionLogger::LogException(std::current_exception());
        Fail("store", "an unknown exception");
    }
    // Watches the flag and not the event, so an answer that came before this line ends the wait
    // too.
    auto answered = engine::Tasks::WaitUntil([this] { return initGameStarted_; });
    auto inTime = engine::Tasks::Timeout(engine::Tasks::AsTask(std::move(answered)),
                                         kStoreAnswerSeconds, engine::TimeKind::Real);
    if (!co_await inTime) {
        Log::Warn(kSource, "the store did not answer within {}s; start-up goes on without it",
                  kStoreAnswerSeconds);
        // Dropping the subscription first keeps a late answer from setting the bar back to 5 when
        // the steps have already moved it on, to 50 for example.
        storeAnswer_.Reset();
        UpdateSlider(5);
        StartInitGameOnce();
    }
}

void GameMain::StartInitGameOnce() {
    if (initGameStarted_) {
        return;
    }
    // Set before the steps start, so a call that arrives while they run returns above.
    initGameStarted_ = true;
    InitGame();
}

void GameMain::InitGame() {
    StartTask(*this, InitGameSteps());
}

engine::Task<> GameMain::InitGameSteps() {
    auto& hooks = StartupHooks::Get();
    // One frame passes between steps, which gives the loading bar a chance to show its new value
    // before the next piece of work.
    auto yield = [] { return engine::Tasks::NextFrame(); };

    Step("tween capacity", [] { engine::Tweens::SetCapacity(500, 125); });
    UpdateSlider(5);
    {
        auto w = yield();
        co_await w;
    }

    Step("daily check-in", [&hooks] {
        // Calling an empty std::function throws, and Step() would record that as a failure; the
        // check turns an empty slot into a quiet skip.
        if (hooks.checkDailyCheckIn) {
            hooks.checkDailyCheckIn();
        }
    });
    Step("play-time sender", [] { Analytics::AddPlayTimeEventSender(); });
    UpdateSlider(15);
    {
        // Passed without a check because StepAsync() itself returns at once for an empty function.
        auto wallet = StepAsync("user controller", hooks.initUserController);
        co_await wallet;
        auto w = yield();
        co_await w;
    }

    UpdateSlider(20);
    {
        auto notifications = StepAsync("notifications", [this] { return StartNotifications(); });
        co_await notifications;
        auto w = yield();
        co_await w;
    }

    UpdateSlider(50);
    {
        auto controller = StepAsync("game controller", [this] { return InitGameController(); });
        co_await controller;
        auto w = yield();
        co_await w;
    }

    UpdateSlider(80);
    Step("one-second tick", [this, &hooks] {
        if (hooks.addExecuteEverySecond) {
            // The subscription is kept in a member because the callback captures this object and
            // must not outlast it.
            everySecond_ = hooks.addExecuteEverySecond([this] { UpdateEverySecond(); });
        }
    });
    {
        auto w = yield();
        co_await w;
    }

    UpdateSlider(85);
    Step("cutscene", [&hooks] {
        if (hooks.initCutscene) {
            hooks.initCutscene();
        }
    });
    {
        auto w = yield();
        co_await w;
    }

    UpdateSlider(90);
    {
        auto w = yield();
        co_await w;
    }

    Step("run timer", [&hooks] {
        if (hooks.initRunTimer) {
            hooks.initRunTimer();
        }
    });
    UpdateSlider(95);
    {
        auto w = yield();
        co_await w;
    }

    Step("sound", [&hooks] {
        if (hooks.initSound) {
            hooks.initSound();
        }
    });
    // Not awaited, so the offer wall cannot hold up start-up; a failure that comes later does not
    // reach this Step().
    Step("offer wall", [] { FreeCashManager::InitializeIDAsync().Forget(); });
    UpdateSlider(100);
    gameInit_ = true;
}

void GameMain::CompleteInitGame() {
    StartTask(*this, CompleteInitGameSteps());
}

engine::Task<> GameMain::CompleteInitGameSteps() {
    auto& state = State();
    // From here on init() answers true, and OnApplicationPause() begins to save; earlier pauses
    // are ignored.
    state.init = true;
    if (!gameInit_) {
        Step("first session", [&state] {
            auto& contents = UserAPI::GetContentsData();
            // Zero means that no first session is recorded yet. It is stamped with the current
            // ticks then, and a value already there is kept and read back as the first visit time.
            if (contents.FirstSession == 0) {
                contents.FirstSession = engine::DeviceClock::Now().Ticks();
            }
            state.firstVisitTime = engine::DateTime(contents.FirstSession);
        });
    }
    auto wait = engine::Tasks::DelayMs(kCompleteDelayMs);
    co_await wait;
    Step("announce", [] { GameEvents::OnCompleteInitGame().Raise(); });

    auto covered = engine::Tasks::WaitUntil([] { return GameLetterCover::IsLetterAction(); });
    auto inTime = engine::Tasks::Timeout(engine::Tasks::AsTask(std::move(covered)),
                                         kCoverWaitSeconds, engine::TimeKind::Real);
    if (!co_await inTime) {
        Log::Warn(kSource, "the reveal cover did not close within {}s; the board shows anyway",
                  kCoverWaitSeconds);
    }
    // The loading canvas stays up until the cover reports or the wait runs out, so a cover that
    // never reports cannot leave the player on the loading screen.
    if (pendingCanvas) {
        pendingCanvas->gameObject().SetActive(false);
    }
}

void GameMain::UpdateSlider(float progress) {
    if (pendingCanvas) {
        pendingCanvas->UpdateSlider(progress);
    }
}

// Runs one synchronous step and swallows whatever it throws, so the caller carries on with the
// next. The second handler covers thrown values that are not std::exception and have no message to
// log.
void GameMain::Step(const char* name, const std::function<void()>& run) {
    try {
        run();
    } catch (const std::exception& e) {
        ExceptionLogger::LogException(e);
        Fail(name, e.what());
    } catch (...) {
        ExceptionLogger::LogException(std::current_exception());
        Fail(name, "an unknown exception");
    }
}

// The function is taken by value so that it lives in the coroutine's frame; a reference to the
// caller's temporary lambda would dangle after the first suspension.
engine::Task<> GameMain::StepAsync(const char* name, std::function<engine::Task<>()> run) {
    if (!run) {
        co_return;
    }
    try {
        auto step = run();
        co_await step;
    } catch (const std::exception& e) {
        ExceptionLogger::LogException(e);
        Fail(name, e.what());
    } catch (...) {
        ExceptionLogger::LogException(std::current_exception());
        Fail(name, "an unknown exception");
    }
}

engine::Task<> GameMain::StartNotifications() {
    auto& notifications = AppNotification::Current();
    auto started = engine::Tasks::Timeout(notifications.Initialize(), kPlatformAnswerSeconds,
                                          engine::TimeKind::Real);
    if (!co_await started) {
        Log::Warn(kSource, "the notifications did not start within {}s; start-up goes on",
                  kPlatformAnswerSeconds);
        // Messaging is then left uninitialised by this call, even if the notifications finish
        // starting later.
        co_return;
    }
    if (AppNotification::isNotificationPermissionGranted()) {
        notifications.InitializeMessaging();
    }
}

void GameMain::Fail(const char* name, const std::string& message) {
    Log::Error(kSource, "start-up step {} failed: {}; start-up goes on", name, message);
    // Each entry joins step and message: Fail("store", "an unknown exception") adds "store: an
    // unknown exception".
    failedSteps_.push_back(std::string(name) + ": " + message);
}

engine::Task<> GameMain::InitGameController() {
    auto* controller = gameObject().GetComponent<GameController>();
    // Without a controller on this object the step simply ends, and no failure is noted. A missing
    // board or building is passed on as a null pointer instead.
    if (controller == nullptr) {
        co_return;
    }
    auto* board = inGame ? inGame->GetComponent<InGameMain>() : nullptr;
    auto* building = outGame ? outGame->GetComponent<OutGameMain>() : nullptr;
    auto init = controller->InitGameController(board, building, views.get());
    co_await init;
}

void GameMain::UpdateEverySecond() {
    // Quest() is null until GameContents has built its managers, so the daily quests are skipped
    // until then.
    if (auto* contents = GameContents::Instance(); contents && contents->Quest()) {
        contents->Quest()->Ctr().UpdateEverySecond();
    }
    // The slots are looked up on each tick, so one filled after start-up is picked up at the next
    // second.
    if (auto& bottomBar = StartupHooks::Get().bottomBarEverySecond) {
        bottomBar();
    }
    if (auto& checkIn = StartupHooks::Get().checkDailyCheckIn) {
        checkIn();
    }
}

bool GameMain::IsInputLock() const {
    return !engine::EventSystem::Get().inputEnabled();
}

// No count is kept here, so nested locks are not told apart: the first InputRelease() enables
// input again.
void GameMain::InputLock() {
    engine::EventSystem::Get().SetInputEnabled(false);
    Log::Info(kSource, "Input Lock");
}

void GameMain::InputRelease() {
    engine::EventSystem::Get().SetInputEnabled(true);
    Log::Info(kSource, "Input Release");
}

void GameMain::DelayExecute(float delay, std::function<void()> action) {
    StartTask(*this, Delayed(delay, std::move(action)));
}

// The action is taken by value because it has to survive the wait inside the coroutine's frame. An
// empty one is ignored.
engine::Task<> GameMain::Delayed(float delay, std::function<void()> action) {
    auto wait = engine::Tasks::Delay(delay);
    co_await wait;
    if (action) {
        action();
    }
}

// The difference is taken in whole ticks and divided as a double, so 36 hours give 1.5. A device
// clock set back before the first visit gives a negative result.
double GameMain::DaysSinceFirstVisit() const {
    auto elapsed = engine::DeviceClock::Now().Ticks() - State().firstVisitTime.Ticks();
    return static_cast<double>(elapsed) / static_cast<double>(engine::TimeSpan::TicksPerDay);
}

void GameMain::OnApplicationPause(bool paused) {
    if (!paused || !init()) {
        return;
    }
    if (auto& pauseRunTimer = StartupHooks::Get().pauseRunTimer) {
        // Run through Step() so that a throwing hook does not keep the save below from happening.
        Step("pause run timer", pauseRunTimer);
    }
    // Written before SaveLocally() so that the saved record already holds this access time.
    UserAPI::LastAccess(engine::DeviceClock::Now().Ticks());
    SaveLocally("pause");
}

void GameMain::OnApplicationQuit() {
    // Closing the window ends the process right after this; whatever the player did since the
    // last save point would be lost otherwise.
    if (UserAPI::IsLoaded()) {
        SaveLocally("quit");
    }
}

// Catches standard exceptions so that a failed save does not escape into the pause or quit
// handling; `why` only names the occasion in the log.
void GameMain::SaveLocally(const char* why) {
    try {
        UserAPI::SaveAllData(false);
    } catch (const std::exception& e) {
        ExceptionLogger::LogException(e);
        Log::Error(kSource, "saving on {} failed: {}", why, e.what());
    }
}

GameMain* GameMain::Build() {
    auto* root = engine::GameObject::Create("GameMain");
    // Kept inactive while the parts are put together: OnEnable() reads pendingCanvas, and the
    // later steps read the views, so the object is switched on only once these fields are set.
    root->SetActive(false);
    auto* main = root->AddComponent<GameMain>();
    // Must sit on the same object as GameMain, because InitGameController() looks it up there.
    root->AddComponent<GameController>();

    // The board view and the out-game view.
    auto* board = engine::GameObject::CreateUI("InGameMain");
    board->transform().rectTransform()->SetAnchors({0, 0}, {1, 1});
    board->transform().rectTransform()->Stretch();
    // Both views start hidden, and nothing in Build() shows them.
    board->SetActive(false);
    board->AddComponent<InGameMain>();
    auto* building = engine::GameObject::CreateUI("OutGameMain");
    building->transform().rectTransform()->SetAnchors({0, 0}, {1, 1});
    building->transform().rectTransform()->Stretch();
    building->SetActive(false);
    building->AddComponent<OutGameMain>();

    main->inGame = board;
    main->outGame = building;
    main->views = UIViews::Build();
    main->pendingCanvas = PendingCanvas::Build();
    root->SetActive(true);
    return main;
}

} // namespace game
