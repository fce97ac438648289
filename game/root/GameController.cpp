/*
 * Wires up the play session and then drives it frame by frame. InitGameController connects the
 * order bar, the board, the event box, the sounds and the game's events; after that Update sends
 * each frame either to the back key or to one of two touch routers. The current mode is not
 * stored: it is read from which of the two view objects is active, and ShowInGame sets that. Event
 * rows reach CheckEventItem from three triggers, a level, an order start or an added floor, and
 * levelMark_ keeps the level rows from firing twice.
 */
#include "game/root/GameController.h"

#include <cmath>
#include <exception>
#include <memory>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/json/StateReport.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardManager.h"
#include "game/board/BoardOriginItem.h"
#include "game/board/InGameMain.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/GameSound.h"
#include "game/data/Order.h"
#include "game/data/PlatformServices.h"
#include "game/data/SoundManager.h"
#include "game/data/UserAPI.h"
#include "game/events/EventBoardController.h"
#include "game/events/EventItemBehaviour.h"
#include "game/events/EventItemManager.h"
#include "game/hud/HandleInGameTutorial.h"
#include "game/hud/InGameUI.h"
#include "game/orders/BoardOrderAccess.h"
#include "game/orders/OrderManager.h"
#include "game/orders/OrderOrigin.h"
#include "game/orders/UIOrderList.h"
#include "game/orders/UIOrderListEventCell.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/outgame/OutGameMain.h"
#include "game/root/GameContents.h"
#include "game/root/GameMain.h"
#include "game/services/ServiceConfig.h"
#include "game/ui/InputSwitch.h"
#include "game/ui/StringTables.h"
#include "game/ui/TextFitReport.h"
#include "game/ui/UIFocus.h"
#include "game/ui/UIMessagePopup.h"
#include "game/ui/UITransition.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewBackKey.h"
#include "game/ui/ViewController.h"
#include "game/ui/library/UI_Controller.h"
#include "game/unlocks/GameUnlockContents.h"

namespace game {

namespace {

constexpr const char* kSource = "GameController";

} // namespace

GameController* GameController::Instance() {
    return GameRun::Registered<GameController>();
}

void GameController::Awake() {
    GameRun::Replace(this);
    // The same object is registered a second time under its base type, so code that knows only
    // ViewSwitch finds it; OnDestroy removes both entries.
    GameRun::Replace<ViewSwitch>(this);
    // The event box, top last, and the tutorial's step, for scripts and tests.
    report_ = engine::StateReport::Add("eventBox", [] {
        nlohmann::ordered_json box = nlohmann::ordered_json::array();
        if (UserAPI::IsLoaded()) {
            for (const auto& item : UserAPI::GetContentsData().EventItems) {
                // Group and value are joined into one string, so group 3 with value 2 is reported
                // as 3_2.
                box.push_back(std::to_string(item.group) + "_" + std::to_string(item.value));
            }
        }
        return box;
    });
    tutorialReport_ = engine::StateReport::Add("tutorial", [] {
        nlohmann::ordered_json report{
            {"step", UserAPI::IsLoaded() ? HandleInGameTutorial::TutorialIdx() : 0}};
        // The spotlight on screen: its hole, arrow, balloon and target(s).
        auto* views = UIViews::Instance();
        auto* focus = views ? views->focus.get() : nullptr;
        // With no open spotlight the key is still written, with a JSON null, so a reader can rely
        // on it being there.
        report["spotlight"] = focus && focus->isOpen() ? focus->Report() : nlohmann::ordered_json();
        return report;
    });
    textFitReport_ = TextFitReport::Add();
}

void GameController::OnDestroy() {
    // The callback behind this subscription captures this, so it is dropped before the object
    // goes.
    soundViews_.Reset();
    screenSounds_.Clear();
    report_.Reset();
    tutorialReport_.Reset();
    textFitReport_.Reset();
    GameRun::Unregister<ViewSwitch>(this);
    GameRun::Unregister(this);
}

// There is no co_await inside, so once started the set-up runs to its end without a pause. Each of
// the three pointers may be null; the steps that need it are then skipped.
engine::Task<> GameController::InitGameController(InGameMain* inGame, OutGameMain* outGame,
                                                  UIViews* views) {
    InGame = inGame;
    OutGame = outGame;
    views_ = views;
    // The order bar starts before the board: the board's generators then register their
    // origins with a bar that shows their first orders.
    auto* main = GameMain::Instance();
    auto* bar = main ? main->orderList.get() : nullptr;
    auto* contents = GameContents::Instance();
    // Shared between this function and the bar because it starts without a board: the bar is
    // initialised with it first, and SetBoard fills it in once the board exists.
    auto access = std::make_shared<BoardOrderAccess>();
    if (bar != nullptr && contents != nullptr && contents->Order() != nullptr) {
        bar->Init(*contents->Order(), access);
    }
    if (inGame != nullptr) {
        inGame->Init();
        if (bar != nullptr && inGame->initialized()) {
            access->SetBoard(&inGame->Ctr());
            // The board's callback holds a Ref and tests it on each call, so with an empty Ref the
            // answer is simply that nothing is asked for.
            engine::Ref<UIOrderList> asks(bar);
            inGame->Ctr().SetOrderAsks([asks](int32_t group, int32_t value) {
                return asks && asks->IsAsked(group, value);
            });
            // The cells were first filled while the access had no board, so they are refreshed now
            // that it has one.
            bar->RefreshCells();
        }
    }
    if (outGame != nullptr) {
        outGame->Init();
    }
    // Both calls need the board's generators and return early without an initialised board, so
    // they come after its Init. They also come before the event subscriptions below.
    InitEventItemBox();
    BindBoardItemAbility();
    if (auto* sound = GameRun::FindCurrent<SoundManager>()) {
        // The sound manager gets a function to ask, not a fixed value, so it reads the mode as it
        // is at the moment of asking.
        soundViews_ = sound->BindViews([this] {
            return SoundManager::ViewState{IsInGameInitCheck(), IsInGameMode()};
        });
    }
    // Emptied before subscribing, as eventRules_ is further down, so a second set-up does not
    // leave two handlers playing each sound or firing each row.
    screenSounds_.Clear();
    screenSounds_ += ViewController::OnPlayEffect().Subscribe(
        [](const std::string& clip, float volume) { GameSound::PlayEffect(clip, volume); });
    screenSounds_ += ViewController::OnWeakVibe().Subscribe(
        [] { GameSound::Vibrate(GameSound::VibeOptions::WeekVibe); });
    if (auto* ui = InGameUI::Instance(); ui && ui->eventItemCell) {
        // A landed item may be the generator that opens power mode.
        ui->eventItemCell->OnThrownItem = [] {
            GameUnlockContents::Instance().CheckUnlockContents(GameMode::InGame);
        };
        ui->eventItemCell->UpdateEventItemCell();
    }
    eventRules_.Clear();
    eventRules_ +=
        GameEvents::OnUserLevelUp().Subscribe([this](int32_t level) { OnUserLevelUp(level); });
    eventRules_ += GameEvents::OnOrderStart().Subscribe([](const Order& order) {
        auto* box = GameContents::Instance() ? GameContents::Instance()->EventItem() : nullptr;
        if (box != nullptr && GameController::Instance() != nullptr) {
            // The lookup result is passed on untested because CheckEventItem accepts null and does
            // nothing with it.
            GameController::Instance()->CheckEventItem(
                box->GetPropAtOrderNum(order.OriginGroup(), order.Prop.orderNum));
        }
    });
    eventRules_ += GameEvents::OnAddedOutGameBuild().Subscribe([this](int32_t buildNum) {
        auto* box = GameContents::Instance() ? GameContents::Instance()->EventItem() : nullptr;
        if (box != nullptr) {
            CheckEventItem(box->GetPropAtBuildNum(buildNum));
        }
        // The new floor brings an ability item of its own, so the binding is run again over all
        // floors.
        BindBoardItemAbility();
    });
    // Spawns added from here on bring their event order to the bar; the ones restored above
    // do not.
    eventRules_ += GameEvents::OnAddedEventSpawn().Subscribe([](int32_t origin, int32_t spawn) {
        if (auto* main = GameMain::Instance(); main && main->orderList) {
            main->orderList->InsertEventOrder(origin, spawn);
        }
    });
    // Called directly and not through GoToInGame, so start-up shows the board without a fade, a
    // vibration or the mode events.
    ShowInGame(true);
    if (Tutorial == nullptr) {
        Tutorial = gameObject().AddComponent<HandleInGameTutorial>();
    }
    if (views != nullptr) {
        views->gameObject().SetActive(true);
        // The back key is decided here from now on.
        if (auto* backKey = views->GetComponent<ViewBackKey>()) {
            backKey->SetEnabled(false);
        }
    }
    co_return;
}

void GameController::BindBoardItemAbility() {
    auto* builds = GameRun::FindCurrent<OutGameBuilds>();
    auto* contents = GameContents::Instance();
    if (!InGame || !InGame->initialized() || builds == nullptr || contents == nullptr ||
        contents->EventItem() == nullptr) {
        return;
    }
    for (const auto& build : builds->Builds()) {
        int32_t id = build->ID();
        // Rounds an odd floor up to its even partner: 3 + 1 = 4 and 4 + 0 = 4, so both floors find
        // the row of build number 4.
        const auto* row = contents->EventItem()->GetPropAtBuildNum(id + id % 2);
        // A zero group means the row names no generator, so there is nothing to bind.
        if (row == nullptr || row->triggerOriginGroup == 0) {
            continue;
        }
        if (auto* origin = InGame->Mgr().GetOriginItem(row->triggerOriginGroup)) {
            origin->SetAbilityWorkItem(&build->AbilityItem());
        }
    }
}

void GameController::InitEventItemBox() {
    auto* contents = GameContents::Instance();
    auto* box = contents ? contents->EventItem() : nullptr;
    if (box == nullptr || !InGame || !InGame->initialized()) {
        return;
    }
    const int32_t level = UserAPI::GetLevelData().Level;
    auto* builds = GameRun::FindCurrent<OutGameBuilds>();
    const auto buildCount = builds != nullptr ? static_cast<int32_t>(builds->Builds().size()) : 0;
    auto* orders = contents->Order();
    for (const auto& row : box->Props()) {
        auto* origin = InGame->Mgr().GetOriginItem(row.triggerOriginGroup);
        if (origin == nullptr || row.id == 0) {
            continue;
        }
        const auto* orderOrigin =
            orders != nullptr ? orders->GetOrderOrigin(row.triggerOriginGroup) : nullptr;
        // One met trigger is enough. A zero in the row switches that trigger off; without the zero
        // tests every row would be due, since any level or count is at least 0. For example, with
        // 3 floors built, a row with triggerBuildNum 2 is due and one with 4 is not.
        bool due = (row.triggerUserLv != 0 && level >= row.triggerUserLv) ||
                   (row.triggerOrderNum > 0 && orderOrigin != nullptr &&
                    orderOrigin->OrderNums() >= row.triggerOrderNum) ||
                   (row.triggerBuildNum > 0 && buildCount >= row.triggerBuildNum);
        if (due) {
            origin->AddEventSpawn(row.id, row.addItemGroup, row.addSpawnRate);
        }
    }
    // Without a mark (a new game, or a save from before it was kept) the levels reached so
    // far have had their rows.
    levelMark_ = static_cast<int32_t>(UserAPI::GetLogData(kEventItemLevelKey, level));
    box->RegisterBoxedOrigins();
}

void GameController::CheckEventItem(const EventItemProperty* prop) {
    auto* contents = GameContents::Instance();
    auto* box = contents ? contents->EventItem() : nullptr;
    if (prop == nullptr || prop->id == 0 || box == nullptr) {
        return;
    }
    for (const auto& item : prop->addItems) {
        box->AddEventItem(item.group, item.value);
    }
    // The items above go into the box even without an initialised board; only the spawn needs a
    // generator. InitEventItemBox adds the spawn at a later start for a row whose trigger is met
    // by then.
    if (InGame && InGame->initialized()) {
        if (auto* origin = InGame->Mgr().GetOriginItem(prop->triggerOriginGroup)) {
            origin->AddEventSpawn(prop->id, prop->addItemGroup, prop->addSpawnRate);
        }
    }
    engine::Log::Info(kSource, "event-item row {} fired", prop->id);
}

void GameController::OnUserLevelUp(int32_t level) {
    auto* contents = GameContents::Instance();
    auto* box = contents ? contents->EventItem() : nullptr;
    if (box == nullptr) {
        return;
    }
    // With the mark at 3, an announcement of level 6 looks up the rows of 4, 5 and 6. A repeated
    // 6, or a late 5, returns here.
    const int32_t last = levelMark_;
    if (level <= last) {
        return;
    }
    // The mark moves before the rows are handed out, so the same level announced again during the
    // loop finds nothing left to fire.
    levelMark_ = level;
    UserAPI::UpdateLogData(kEventItemLevelKey, level);
    // Each level passed has its row, also when one gain jumps several levels.
    for (int32_t reached = last + 1; reached <= level; ++reached) {
        CheckEventItem(box->GetPropAtUserLv(reached));
    }
}

bool GameController::IsInGameMode() const {
    return InGame && InGame->gameObject().activeSelf();
}

bool GameController::IsOutGameMode() const {
    return OutGame && OutGame->gameObject().activeSelf();
}

// The two queries above read the flags set here, so switching a view object on or off elsewhere
// would change the mode as well. An unset view is skipped.
void GameController::ShowInGame(bool board) {
    if (InGame) {
        InGame->gameObject().SetActive(board);
    }
    if (OutGame) {
        OutGame->gameObject().SetActive(!board);
    }
}

// --- touches -------------------------------------------------------------------------------

void GameController::Update() {
    // The game root's input lock holds the board too; a board without the root (a test's)
    // takes its touches whatever the screens' animations do.
    auto* main = GameMain::Instance();
    if (main != nullptr && InputSwitch::IsLocked()) {
        return;
    }
    // The loading screen covers the board until start-up is done: touches stay with it.
    if (main && main->pendingCanvas && main->pendingCanvas->gameObject().activeInHierarchy()) {
        return;
    }
    // Placed ahead of the PreventInput and camera tests, so the double-tap check still runs on
    // frames whose touches are dropped below.
    if (EventTouchRouting::Counts()) {
        eventTouches_.DoubleTapCheck();
    } else if (IsInGameMode()) {
        touches_.DoubleTapCheck();
    }
    auto* camera = engine::Camera::main();
    if (PreventInput || UIViews::Instance() == nullptr || camera == nullptr) {
        return;
    }
    // A frame with the back key ends here, so its touches are not routed as well and cannot act on
    // a view that is just closing.
    if (engine::Input::Get().GetKeyDown(engine::KeyCode::Back)) {
        OnBackButtonPressed();
        return;
    }
    // The event board's screen opens over either view and takes the touches while it is open
    // (and until an item it holds is let go).
    if (EventTouchRouting::Counts() || eventTouches_.Holding()) {
        eventTouches_.Route();
        return;
    }
    if (IsInGameMode()) {
        touches_.Route(*camera, views_ ? views_->focus.get() : nullptr);
    }
}

// --- back key and modes ----------------------------------------------------------------------

void GameController::OnBackButtonPressed() {
    // The UI library's panel opened last goes first.
    if (auto* library = UI_Controller::GetUIController(); library && library->CloseLastActiveUI()) {
        return;
    }
    // A spotlight waits for its tap.
    if (views_ && views_->focus && views_->focus->isOpen()) {
        return;
    }
    if (Tutorial && Tutorial->IsTutorialWaiting()) {
        return;
    }
    if (auto* focused = ViewController::GetFocusedView()) {
        focused->Close();
        return;
    }
    if (IsInGameMode()) {
        // A missing entry counts as locked, just like a false one. The key then has no effect on
        // the board: it neither leaves it nor asks about quitting.
        const auto& flags = UserAPI::GetContentsData().UnLockContents;
        auto open = flags.find(UnLockContent::OutGame);
        if (open != flags.end() && open->second) {
            GoToOutGame();
        }
        return;
    }
    // The quit question belongs to the street view; from the board the key leads to the street
    // first.
    if (!IsOutGameMode() || !views_ || !views_->messagePopup) {
        return;
    }
    auto& strings = StringTables::Current();
    auto& popup = *views_->messagePopup;
    popup.SetMessage(strings.Get("game_quit_desc")).SetTwoButton().SetCloseCancel(false);
    popup.SetButtonLabel(strings.Get("btn_confirm"), strings.Get("game_quit_cancel"));
    popup.SetConfirmAction([] {
        // The save is requested before the quit is scheduled, and the quit follows 0.3 seconds
        // later. The delay runs on GameMain, so without one only the save happens.
        UserAPI::SaveAllData(true);
        if (auto* main = GameMain::Instance()) {
            main->DelayExecute(0.3f, [] { engine::Engine::Current().Quit(); });
        }
    });
    // The second button is more than a refusal: it opens the store page, whose address is read
    // only when the button is used.
    popup.SetCancelAction([] {
        // The maker's page of the store, a setting like every address the game opens.
        auto url = ServiceConfig::FromAssets().storePageUrl;
        PlatformServices::Instance().device().OpenUrl(url);
    });
    popup.OpenImmediate();
}

void GameController::GoToInGame(std::function<void()> callback) {
    if (views_) {
        // An open view is closed before the fade starts, so it does not stay open over the other
        // mode.
        views_->CloseFocusedView();
    }
    auto* sound = GameRun::FindCurrent<SoundManager>();
    if (sound != nullptr && sound->isVibe()) {
        sound->PlayVibe(SoundManager::VibeOptions::WeekVibe);
    }
    // This part runs behind the cover, so the change of view is not seen; onDone holds what has to
    // wait until the transition is over.
    auto onCovered = [this] {
        ShowInGame(true);
        // Background music goes with the street: it stops here and starts again in GoToOutGame,
        // and both leave it alone while it is disabled.
        if (auto* music = GameRun::FindCurrent<SoundManager>(); music && music->isBgmEnabled()) {
            music->StopBgmWithFade();
        }
        // This is the flag OnBackButtonPressed reads, so after a switch to the board the back key
        // can lead to the street.
        UserAPI::GetContentsData().UnLockContents.insert_or_assign(UnLockContent::OutGame, true);
        // Raised here to carry the new mode, not to report a purchase. Listeners find the board
        // already active.
        GameEvents::OnInAppPurchased().Raise(GameMode::InGame);
    };
    auto onDone = [this, callback = std::move(callback)] {
        if (auto* main = GameMain::Instance()) {
            main->DelayExecute(0.2f, [] {
                GameEvents::OnGppPopup().Raise();
                // What the orders ask for may have changed on the street.
                if (auto* board = BoardController::Current()) {
                    board->CheckOrderItems();
                }
                GameEvents::OnSwitchInOut().Raise(GameMode::InGame);
            });
        }
        // Outside the delayed block, so the callback runs at once, ahead of the events above, and
        // also when there is no GameMain.
        if (callback) {
            callback();
        }
    };
    if (views_ && views_->transition) {
        views_->transition->Fade(0.3f, onCovered, onDone);
    } else {
        // Without a transition the same two steps run directly, in the same order.
        onCovered();
        onDone();
    }
}

void GameController::GoToOutGame() {
    if (views_) {
        views_->CloseFocusedView();
    }
    auto* sound = GameRun::FindCurrent<SoundManager>();
    if (sound != nullptr && sound->isVibe()) {
        sound->PlayVibe(SoundManager::VibeOptions::WeekVibe);
    }
    auto show = [this] {
        // Raised before ShowInGame, the reverse of GoToInGame, so listeners still find the board
        // active.
        GameEvents::OnInAppPurchased().Raise(GameMode::OutGame);
        ShowInGame(false);
        if (auto* music = GameRun::FindCurrent<SoundManager>(); music && music->isBgmEnabled()) {
            music->StartBgmWithFade();
        }
    };
    // Behind the cover the order bar scrolls back to its first cell, then the street shows; the
    // street shows even when the scroll never ends (its bar gone meanwhile).
    auto onCovered = [show] {
        // The flag is shared because the scroll and the timer each hold their own copy of once; a
        // plain captured bool would be copied with it, and show could run twice.
        auto shown = std::make_shared<bool>(false);
        auto once = [show, shown] {
            if (!*shown) {
                *shown = true;
                show();
            }
        };
        auto* main = GameMain::Instance();
        auto* bar = main ? main->orderList.get() : nullptr;
        if (bar == nullptr) {
            once();
            return;
        }
        bar->ScrollFirst(once, kScrollFirstSeconds);
        // The fallback comes at twice the scroll time, 0.2 seconds for a scroll of 0.1, so a
        // normal scroll finishes first and this call then does nothing.
        main->DelayExecute(kScrollFirstSeconds * 2, once);
    };
    auto onDone = [] {
        if (auto* main = GameMain::Instance()) {
            // The 0.3 seconds matter most without a transition, where onDone is called right after
            // onCovered: they outlast the 0.2-second fallback above, so the street is up before
            // these events are raised.
            main->DelayExecute(0.3f, [] {
                GameEvents::OnGppPopup().Raise();
                GameEvents::OnSwitchInOut().Raise(GameMode::OutGame);
            });
        }
    };
    if (views_ && views_->transition) {
        views_->transition->Fade(0.5f, onCovered, onDone);
    } else {
        onCovered();
        onDone();
    }
}

} // namespace game
