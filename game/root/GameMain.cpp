/*
 * Drives the game scene from building its objects to saving at pause and quit. Build wires the
 * views and screens on an inactive root; activating it registers the instance and starts the game
 * stage, whose progress feeds the loading bar. The bar's completion event starts the completion
 * steps, which announce the end of start-up and wait for the reveal cover's flag before taking the
 * loading canvas away. The init flag and the first visit live in the run's state, so they can be
 * asked for without an instance.
 */
#include "game/root/GameMain.h"

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/task/Tasks.h"
#include "engine/time/DeviceClock.h"
#include "engine/ui/EventSystem.h"
#include "game/board/InGameMain.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/events/UIRoulette.h"
#include "game/events/UISeasonEventBoard.h"
#include "game/events/UISeasonEvents.h"
#include "game/hud/InGameUI.h"
#include "game/hud/UIGameHud.h"
#include "game/hud/UIItemCollection.h"
#include "game/hud/UIThrottleTutorial.h"
#include "game/orders/ReorderMessage.h"
#include "game/orders/UICustomerQuest.h"
#include "game/orders/UIDailyQuest.h"
#include "game/orders/UIFixedOrderStart.h"
#include "game/orders/UILevelUpReward.h"
#include "game/outgame/HolyCat.h"
#include "game/outgame/OutGameController.h"
#include "game/outgame/OutGameMain.h"
#include "game/outgame/OutGameScreens.h"
#include "game/outgame/UICutscene.h"
#include "game/root/GameContents.h"
#include "game/root/GameController.h"
#include "game/root/GameLetterCover.h"
#include "game/root/LoggerSwitch.h"
#include "game/root/StartupSteps.h"
#include "game/root/StorageNotices.h"
#include "game/root/WalletStartup.h"
#include "game/services/AppNotification.h"
#include "game/services/Setting_Modal.h"
#include "game/services/UIDevTool.h"
#include "game/shop/IAPController.h"
#include "game/ui/Hide.h"
#include "game/ui/InputSwitch.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

using engine::Log;

namespace {

constexpr const char* kSource = "GameMain";
using Stage = StartupSteps::Stage;

GameMain::RunState& State() {
    return GameRun::Current().Get<GameMain::RunState>();
}

} // namespace

GameMain::RunState::RunState() : firstVisitTime(TimeProvider::Now()) {}

GameMain* GameMain::Instance() {
    return GameRun::Registered<GameMain>();
}

bool GameMain::init() {
    auto* state = GameRun::FindCurrent<RunState>();
    return state && state->init;
}

engine::DateTime GameMain::firstVisitTime() {
    return State().firstVisitTime;
}

const std::vector<std::string>& GameMain::failedSteps() const {
    return StartupSteps::Instance().failures(Stage::Game);
}

void GameMain::Awake() {
    // The run refuses a second instance. The flag then makes OnEnable skip start-up on an object
    // already marked for destruction.
    if (!GameRun::Register(this)) {
        duplicate_ = true;
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    // Only a root object is kept across scene loads; a GameMain placed under a parent is left to
    // that parent's lifetime.
    if (!gameObject().transform().parent()) {
        engine::GameObject::DontDestroyOnLoad(&gameObject());
    }
    LoggerSwitch::Off();
}

void GameMain::OnDestroy() {
    GameRun::Unregister(this);
}

void GameMain::OnEnable() {
    if (duplicate_) {
        return;
    }
    if (pendingCanvas) {
        // Subscribed before the bar and the steps start, so a completion raised early still
        // reaches CompleteInitGame.
        loadComplete_ = pendingCanvas->OnLoadComplete.Subscribe([this] { CompleteInitGame(); });
        pendingCanvas->InitializeLoadingBar();
    }
    InitGame();
}

void GameMain::OnDisable() {
    loadComplete_.Reset();
}

engine::Task<> GameMain::AwaitStore() {
    auto frame = engine::Tasks::NextFrame();
    co_await frame;
    // The store answers once, ready or failed; the first answer is the one awaited.
    bool answered = false;
    // Subscribed ahead of Init, since an answer raised while Init is still running would otherwise
    // be missed and the wait below would not end. The lambda refers to a local, which works
    // because the local lives in this coroutine's frame for as long as it waits.
    auto answer = IAPController::Instance().Initialize.Subscribe([&answered] { answered = true; });
    auto secondFrame = engine::Tasks::NextFrame();
    co_await secondFrame;
    auto storeStart = IAPController::Instance().Init();
    co_await storeStart;
    auto waitAnswer = engine::Tasks::WaitUntil([&answered] { return answered; });
    co_await waitAnswer;
}

void GameMain::InitGame() {
    if (initGameStarted_) {
        return;
    }
    initGameStarted_ = true;
    StartTask(*this, InitGameSteps());
}

engine::Task<> GameMain::InitGameSteps() {
    auto steps =
        StartupSteps::Instance().Run(Stage::Game, kSource, [this](float p) { UpdateSlider(p); });
    co_await steps;
    gameInit_ = true;
}

void GameMain::CompleteInitGame() {
    StartTask(*this, CompleteInitGameSteps());
}

engine::Task<> GameMain::CompleteInitGameSteps() {
    auto& state = State();
    // Raised first, so a pause during the delay or the wait for the cover already saves.
    state.init = true;
    if (!gameInit_) {
        Step("first session", [&state] {
            auto& contents = UserAPI::GetContentsData();
            // A stored 0 counts as no first session yet: the present ticks are written then, and a
            // value that is already there is left unchanged.
            if (contents.FirstSession == 0) {
                contents.FirstSession = TimeProvider::Now().Ticks();
            }
            state.firstVisitTime = engine::DateTime(contents.FirstSession);
        });
    }
    auto wait = engine::Tasks::DelayMs(kCompleteDelayMs);
    co_await wait;
    if (pendingCanvas) {
        pendingCanvas->ShowReveal(0.5f);
    }
    // The reveal cover listens to this event and begins to close on it, so the wait for its flag
    // has to come afterwards.
    Step("announce", [] { GameEvents::OnCompleteInitGame().Raise(); });

    auto covered = engine::Tasks::WaitUntil([] { return GameLetterCover::IsLetterAction(); });
    auto inTime = engine::Tasks::Timeout(engine::Tasks::AsTask(std::move(covered)),
                                         kCoverWaitSeconds, engine::TimeKind::Real);
    // Closing takes 0.5 s, and a stuck cover forces its own flag after 2 s by default, so the 5 s
    // bound is mainly for the case where no cover answers at all. A false result is logged and the
    // board is shown regardless.
    if (!co_await inTime) {
        Log::Warn(kSource, "the reveal cover did not close within {}s; the board shows anyway",
                  kCoverWaitSeconds);
    }
    if (pendingCanvas) {
        // On the normal path the panels are closed or just starting to open at this point, so the
        // canvas goes away behind them.
        pendingCanvas->ShowReveal(1);
        pendingCanvas->gameObject().SetActive(false);
    }
}

void GameMain::UpdateSlider(float progress) {
    if (pendingCanvas) {
        pendingCanvas->UpdateSlider(progress);
    }
}

void GameMain::Step(const char* name, const std::function<void()>& run) {
    StartupSteps::Instance().RunStep(Stage::Game, kSource, name, run);
}

engine::Task<> GameMain::StartNotifications() {
    auto& notifications = AppNotification::Current();
    auto started = notifications.Initialize();
    co_await started;
    if (AppNotification::isNotificationPermissionGranted()) {
        notifications.InitializeMessaging();
    }
}

engine::Task<> GameMain::InitGameController() {
    auto* controller = gameObject().GetComponent<GameController>();
    if (controller == nullptr) {
        co_return;
    }
    auto* board = inGame ? inGame->GetComponent<InGameMain>() : nullptr;
    auto* building = outGame ? outGame->GetComponent<OutGameMain>() : nullptr;
    auto init = controller->InitGameController(board, building, views.get());
    co_await init;
    // Comes after the controller's start because BuildEdgeHide does nothing while the building has
    // no Ctr().
    if (building) {
        BuildEdgeHide(*building);
    }
}

void GameMain::BuildEdgeHide(OutGameMain& building) {
    auto* ui = InGameUI::Instance();
    auto* play = building.transform().Find("street/btnPlay");
    // The street is left without a hide button when the HUD, the play button or the out-game
    // controller is absent.
    if (!ui || !play || !building.Ctr()) {
        return;
    }
    auto* street = play->parent();
    auto* button = UIFactory::Button("btnHide", street, {84, 84}, {70, 66}, "",
                                     engine::Color::FromRgba8(250, 226, 180));
    auto& rt = *button->transform().rectTransform();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetAnchoredPosition({70, 66});
    button->transform()
        .Find("txtLabel")
        ->gameObject()
        .GetComponent<engine::Text>()
        ->SetText("\u2195");
    auto* hide = button->gameObject().AddComponent<Hide>();
    // Parts that are not found are simply left out: top is not assigned, and the group below gets
    // shorter.
    if (ui->hud) {
        if (auto* bar = ui->hud->transform().Find("topBar")) {
            hide->top = &bar->gameObject();
        }
    }
    hide->left = ui->leftButtons;
    hide->right = ui->rightButtons;
    hide->bottom = &play->gameObject();
    hide->hideGroup.emplace_back(&button->gameObject());
    if (auto* elevator = street->Find("btnElevator")) {
        hide->hideGroup.emplace_back(&elevator->gameObject());
    }
    for (const char* name : {"HolyCatBtn"}) {
        if (auto* part = street->Find(name)) {
            hide->hideGroup.emplace_back(&part->gameObject());
        }
    }
    engine::Ref<Hide> self(hide);
    // Wraps an action on Hide into an event handler of whatever signature the event has: for
    // onScrollingHide the handler receives one bool and calls action(*self, scrolling). The
    // reference is tested at each call, so an event raised after the Hide is gone does nothing.
    auto on = [self](auto action) {
        return [self, action](auto... args) {
            if (self) {
                action(*self, args...);
            }
        };
    };
    // While the cat flies the row, the edges stay as they are.
    engine::Ref<OutGameController> row = building.Ctr();
    // A missing row or cat does not block the click; only a cat that is playing does.
    hide->links += button->onClick.Subscribe(on([row](Hide& h) {
        if (!row || !row->Cat() || !row->Cat()->isPlaying()) {
            h.OnClick();
        }
    }));
    hide->links += building.Ctr()->onScrollingHide.Subscribe(
        on([](Hide& h, bool scrolling) { h.OnScrollingHide(scrolling); }));
    hide->links +=
        building.Ctr()->onZoom.Subscribe(on([](Hide& h, bool on) { h.InstantHide(on); }));
    // The HUD is shared with the board, which always shows it whole.
    hide->links +=
        GameEvents::OnSwitchInOut().Subscribe(on([](Hide& h, GameMode) { h.InitializeHide(); }));
}

void GameMain::UpdateEverySecond() {
    if (auto* contents = GameContents::Instance(); contents && contents->Quest()) {
        contents->Quest()->Ctr().UpdateEverySecond();
    }
    if (auto* clocks = GameRun::FindCurrent<WalletStartup>()) {
        clocks->CheckDailyCheckIn();
    }
}

bool GameMain::IsInputLock() const {
    return InputSwitch::IsLocked();
}

void GameMain::InputLock() {
    InputSwitch::Lock();
}

void GameMain::InputRelease() {
    InputSwitch::Release();
}

void GameMain::DelayExecute(float delay, std::function<void()> action) {
    StartTask(*this, Delayed(delay, std::move(action)));
}

engine::Task<> GameMain::Delayed(float delay, std::function<void()> action) {
    auto wait = engine::Tasks::Delay(delay);
    co_await wait;
    if (action) {
        action();
    }
}

double GameMain::DaysSinceFirstVisit() const {
    // Ticks are subtracted as integers and turned into doubles before the division, which keeps
    // the fraction: 36 hours give 1.5. A clock that stands before the first visit gives a negative
    // result.
    auto elapsed = TimeProvider::Now().Ticks() - firstVisitTime().Ticks();
    return static_cast<double>(elapsed) / static_cast<double>(engine::TimeSpan::TicksPerDay);
}

void GameMain::OnApplicationPause(bool paused) {
    // Before completion a pause or a resume changes nothing, and no save is made.
    if (!init()) {
        return;
    }
    auto* clocks = GameRun::FindCurrent<WalletStartup>();
    if (!paused) {
        if (clocks) {
            clocks->ResumeRunTimer();
        }
        return;
    }
    if (clocks) {
        // Run as a step so that a failure here is recorded and the save below still happens. The
        // timer and the last access are dealt with before the save, so that it can include them.
        Step("pause run timer", [clocks] { clocks->PauseRunTimer(); });
    }
    UserAPI::LastAccess(engine::DeviceClock::Now().Ticks());
    SaveLocally("pause");
}

void GameMain::OnApplicationQuit() {
    // Closing the window ends the process right after this; whatever the player did since the
    // last save point would be lost otherwise.
    if (UserAPI::IsLoaded()) {
        // The play time of this stretch counts too.
        if (auto* clocks = GameRun::FindCurrent<WalletStartup>()) {
            Step("pause run timer", [clocks] { clocks->PauseRunTimer(); });
        }
        SaveLocally("quit");
    }
}

void GameMain::SaveLocally(const char* why) {
    // A failed save must not escape into the engine's pause or quit handling. It is also put in
    // the exception log, the one that the splash screen's support mail quotes from.
    try {
        UserAPI::SaveAllData(false);
    } catch (const std::exception& e) {
        ExceptionLogger::LogException(e);
        Log::Error(kSource, "saving on {} failed: {}", why, e.what());
    }
}

GameMain* GameMain::Build() {
    auto* root = engine::GameObject::Create("GameMain");
    // Stays inactive until the end: activation leads to Awake and OnEnable, and OnEnable needs the
    // loading canvas already assigned.
    root->SetActive(false);
    auto* main = root->AddComponent<GameMain>();
    root->AddComponent<GameController>();
    root->AddComponent<StorageNotices>();

    // The board view and the out-game view.
    auto* board = engine::GameObject::CreateUI("InGameMain");
    board->transform().rectTransform()->SetAnchors({0, 0}, {1, 1});
    board->transform().rectTransform()->Stretch();
    board->SetActive(false);
    board->AddComponent<InGameMain>();
    auto* building = engine::GameObject::CreateUI("OutGameMain");
    building->transform().rectTransform()->SetAnchors({0, 0}, {1, 1});
    building->transform().rectTransform()->Stretch();
    building->SetActive(false);
    building->AddComponent<OutGameMain>();

    main->inGame = board;
    main->outGame = building;
    // Without a HUD the order list stays empty and GetUIOrderList returns nullptr. The HUD is
    // built before the settings, which are handed its transform below.
    if (auto* ui = InGameUI::Build(main->InGame(), main->OutGame())) {
        main->orderList = ui->orderList;
    }
    // The registry has to exist before the screens, whose builders below take it by reference.
    main->views = UIViews::Build();
    // The item book and the daily quests, which every screen may open.
    UIItemCollection::Build(*main->views);
    UIDailyQuest::Build(*main->views);
    UISeasonEventBoard::Build(*main->views);
    if (auto* seasonScreens = UISeasonEvents::Current()) {
        seasonScreens->Build(*main->views);
    }
    UIRoulette::Build(*main->views);
    // The settings, with their gear at the top bar's right end over both views, and the
    // developer tool behind the settings' version label.
    Setting_Modal::Build(*main->views,
                         InGameUI::Instance() ? &InGameUI::Instance()->transform() : nullptr);
    UIDevTool::Build(*main->views);
    UICutscene::Build(*main->views);
    OutGameScreens::Build(*main->views);
    UIThrottleTutorial::Build(*main->views);
    // The contents are looked up at each call rather than captured, so the screen gets nullptr
    // when there are none instead of a stale pointer.
    UILevelUpReward::Build(*main->views, [] {
        auto* contents = GameContents::Instance();
        return contents ? contents->LevelUpReward() : nullptr;
    });
    // The customer quests' screen, the re-order's confirmation and the fixed-order line's
    // introduction.
    UICustomerQuest::Build(*main->views);
    ReorderMessage::Build(*main->views);
    UIFixedOrderStart::Build(*main->views, [] {
        auto* game = GameMain::Instance();
        return game ? game->orderList.get() : nullptr;
    });
    main->pendingCanvas = PendingCanvas::Build(StringTables::Current().Get("loading_text"));
    root->SetActive(true);
    return main;
}

} // namespace game
