/*
 * Builds one run of the game on an engine and hands control to the splash scene. Start configures
 * the platform, then MakeRun makes the engine modules, seals that set, adds the GameRun, fills it
 * with instances and lists the start-up steps without running them. Later the steps run in three
 * stages, Boot, Data and Game, and reach the instances through their static accessors. Two orders
 * matter throughout: an instance stands after the ones it is built from, and a step stands after
 * the ones whose results it reads.
 */
#include "game/root/GameEntry.h"

#include <memory>
#include <optional>

#include "engine/anim/SkeletonDataRegistry.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/i18n/Localization.h"
#include "engine/json/StateReport.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/PlatformModule.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefsModule.h"
#include "engine/task/TaskScheduler.h"
#include "engine/time/ClockModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/OpenScreens.h"
#include "game/board/BoardOriginItemBehaviour.h"
#include "game/board/InventoryManager.h"
#include "game/data/CloudServiceInstance.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameEffect.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/InGameData.h"
#include "game/data/MainLooper.h"
#include "game/data/PlatformServices.h"
#include "game/data/ScreenSize.h"
#include "game/data/SoundManager.h"
#include "game/data/TimeProvider.h"
#include "game/data/ToggleEventSO.h"
#include "game/data/UserAPI.h"
#include "game/data/WalletLinks.h"
#include "game/data/art/GameArt.h"
#include "game/data/tables/GameTables.h"
#include "game/events/DailyRoulette.h"
#include "game/events/SeasonEvents.h"
#include "game/events/UIRoulette.h"
#include "game/events/UISeasonEvents.h"
#include "game/hud/CollectionBook.h"
#include "game/hud/DailyBonusTrack.h"
#include "game/hud/DailyCheckIn.h"
#include "game/hud/EverydayScreens.h"
#include "game/hud/HandleInGameTutorial.h"
#include "game/hud/InGameUI.h"
#include "game/orders/CustomerQuestManager.h"
#include "game/orders/FixedOrderManager.h"
#include "game/orders/QuestManager.h"
#include "game/orders/UIOrderListCell.h"
#include "game/outgame/Cutscene.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/passes/EventPasses.h"
#include "game/passes/PermanentPasses.h"
#include "game/passes/SeasonPasses.h"
#include "game/root/GameContents.h"
#include "game/root/GameFeatures.h"
#include "game/root/GameLetterCover.h"
#include "game/root/GameMain.h"
#include "game/root/GameScenes.h"
#include "game/root/GameSplashMain.h"
#include "game/root/LoggerSwitch.h"
#include "game/root/PassStoreLink.h"
#include "game/root/RunLinks.h"
#include "game/root/StartupSteps.h"
#include "game/root/WalletStartup.h"
#include "game/services/Analytics.h"
#include "game/services/AppNotification.h"
#include "game/services/FreeCashManager.h"
#include "game/services/MaxAdsMain.h"
#include "game/services/OdeeoController.h"
#include "game/services/SDKInitializer.h"
#include "game/services/ServiceConfig.h"
#include "game/services/ServiceScreens.h"
#include "game/shop/CommandRewardAD.h"
#include "game/shop/EventStoreLink.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "game/shop/LimitedGoods.h"
#include "game/shop/PurchaseDesk.h"
#include "game/shop/ShopScreens.h"
#include "game/ui/LanguageDropBox.h"
#include "game/ui/StringTables.h"
#include "game/ui/TMP_Refresh.h"
#include "game/ui/UIIemTouchRestriction.h"
#include "game/ui/UILocalizationRefreshHub.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewController.h"
#include "game/unlocks/GameOpenSequence.h"
#include "game/unlocks/GameUnlockContents.h"
#include "game/unlocks/OpenSequencer.h"

namespace game {

namespace {

using Stage = StartupSteps::Stage;

// The run's single instances, in the order they rely on each other; the run takes them down in
// the reverse order. A new subsystem makes its instance here, after what it uses:
//     run.Make<MySubsystem>(...);
// and its code reaches it through a thin MySubsystem::Instance() that returns
// GameRun::Current().Get<MySubsystem>().
void MakeInstances(GameRun& run) {
    engine::Engine& engine = run.engine();
    // Made first and so taken down last: the log is still there while the other instances go. The
    // start-up runner also records failing steps in it.
    run.Make<ExceptionLogger>(engine.Module<engine::TaskScheduler>());
    run.Make<LoggerSwitch>();
    run.Make<GameEvents>();
    run.Make<ToggleEventSO>();
    run.Make<SoundManager>();
    // Cutscene, the daily screens and the collection book below are built from fields of these
    // tables, so this line has to stay above them.
    run.Make<GameTables>(engine);
    run.Make<InGameData>();
    run.Make<ScreenSize>();
    run.Make<TimeProvider::Offset>();
    run.Make<WalletLinks>();
    run.Make<InventoryManager>();
    run.Make<BoardOriginItemBehaviour::UnlockSlot>();
    run.Make<HandleInGameTutorial::Settings>();
    run.Make<UIOrderListCell::DeliveryHold>();
    run.Make<GameEffect::RunState>();
    run.Make<LanguageDropBox::RunState>();
    run.Make<StringTables::Lookup>();
    run.Make<TMP_Refresh::Registry>();
    run.Make<UILocalizationRefreshHub::RunState>();
    run.Make<UIIemTouchRestriction::RunState>();
    // ViewController makes its own state from the run it is given; the place of this call still
    // fixes where that state stands in the order.
    ViewController::MakeRunState(run);
    run.Make<GameUnlockContents>();
    // The inner Make is an argument, so it finishes first: GameOpenSequence exists before the
    // OpenSequencer built from it and is taken down after it.
    run.Make<OpenSequencer>(run.Make<GameOpenSequence>());
    run.Make<GameContents::RunState>();
    run.Make<QuestManager::RunState>();
    run.Make<FixedOrderManager::RunState>();
    run.Make<CustomerQuestManager::RunState>();
    run.Make<GameLetterCover::RunState>();
    run.Make<GameMain::RunState>();
    run.Make<WalletStartup>();
    run.Make<OutGameBuilds>();
    run.Make<Cutscene>(run.Get<GameTables>().cutSceneData);
    // MakeAs names the interface first and the class that is made second, so callers can depend on
    // the interface alone.
    run.MakeAs<IBoardLinks, BoardLink>();
    run.MakeAs<IOrderBarLinks, OrderBarLink>();
    run.MakeAs<IEventStockLinks, SeasonEvents>();
    run.Make<UISeasonEvents>();
    run.Make<DailyRoulette>();
    run.Make<GameFeatures>();
    run.Make<SeasonPasses>();
    run.Make<PermanentPasses>();
    run.Make<EventPasses>();
    // The pass tables are read by their owners just above.
    if (!run.Get<GameTables>().damagedTables.empty()) {
        // One damaged table is enough. The list is looked at once, here, so a table first read
        // further down would not set off the hold. It also comes before any start-up step, and so
        // before the save record is loaded.
        run.Get<InGameData>().HoldSaves();
    }
    run.Make<DailyCheckIns>(run.Get<GameTables>().dailyGiftData);
    run.Make<DailyBonusTrack>(run.Get<GameTables>().dailyBonusRewardData);
    run.Make<CollectionBook>(run.Get<GameTables>().itemData, run.Get<GameTables>().characterData);
    run.Make<EverydayScreens>();
    // The reference is kept because the cloud service, the purchases and the SDK initializer are
    // built from it below; being made later, they are taken down before it.
    auto& services = run.Make<PlatformServices>(engine.Module<engine::PlatformModule>());
    run.Make<CloudServiceInstance>(services);
    run.Make<Analytics>(engine);
    run.MakeAs<IGameAnalytics, AnalyticsLink>();
    run.Make<OutGameAnalyticsLink>();
    run.Make<AppNotification>(engine);
    run.Make<IAPController>(engine);
    // PurchaseDesk is made while the arguments are worked out, so it too is older than the
    // InAppPurchase that receives it.
    run.Make<InAppPurchase>(services, run.Make<PurchaseDesk>());
    run.MakeAs<IEventStore, EventStoreLink>();
    run.MakeAs<IPassStore, PassStoreLink>();
    run.Make<LimitedGoods>();
    run.Make<ShopScreens>();
    run.Make<MaxAdsMain>(engine);
    run.Make<OdeeoController>(engine);
    run.Make<FreeCashManager>(engine);
    run.Make<SDKInitializer>(services);
    run.MakeAs<IRewardAdSources, RewardAdSourcesLink>();
    run.Make<PartnerRewardsLink>();
    run.Make<ServiceScreens>();
    run.Make<BoardServicesLink>();
    run.Make<StreetAdsLink>();
    // The list starts empty; MakeRun fills it once this function has returned, when all the
    // instances the steps look up exist.
    run.Make<StartupSteps>();
}

// Start-up, in the order it runs. Each stage runs its list top to bottom; a checkpoint waits one
// frame and moves the loading bar. A new subsystem adds its step where it belongs:
//     steps.Add(Stage::Game, "wallet", [] { Wallet::Instance().Init(); });
// or, for a step that waits, with the bound (real seconds) past which start-up goes on:
//     steps.Add(Stage::Game, "sound", [] { return Sound::Instance().Load(); }, 5);
// The runner logs a failing step, records it in the exception log and goes on.
void AddStartupSteps(StartupSteps& steps) {
    // The splash scene's first frame, before the notification question.
    steps.Add(Stage::Boot, "language", [] { LanguageDropBox::ApplySavedLanguageOnBoot(); });

    // The splash scene once the question is answered; the game scene loads after it.
    steps.Add(Stage::Data, "save record", [] { UserAPI::LoadAllData(); });
    // This lambda returns nothing, so the runner has no task to wait on: later steps can't assume
    // that the player is signed in.
    steps.Add(Stage::Data, "cloud sign-in", [] { CloudServiceInstance::Instance().StartAuth(); });
    steps.Add(Stage::Data, "content managers", [] { GameSplashMain::MakeContents(); });
    steps.Add(Stage::Data, "first title view", [] { GameSplashMain::MarkFirstTitleView(); });
    steps.Add(Stage::Data, "login day", [] { WalletStartup::Get().InitLoginDay(); });
    steps.Add(Stage::Data, "string tables", [] { GameSplashMain::MakeStringTables(); });
    // The lambda returns the task, so the runner waits for it, up to the bound. As the last step
    // of the Data stage it can hold back the game scene by no more than that time.
    steps.Add(
        Stage::Data, "outside services", [] { return GameSplashMain::StartServices(); },
        GameSplashMain::kServicesBoundSeconds);

    // The game scene behind the loading bar; at its end the bar is full and start-up has run.
    steps.AddCheckpoint(Stage::Game, 0);
    // The bar stands at 0 during this wait and moves to 5 at the next checkpoint, whether the
    // store answered or the bound ran out.
    steps.Add(
        Stage::Game, "store", [] { return GameMain::AwaitStore(); }, GameMain::kStoreAnswerSeconds);
    steps.AddCheckpoint(Stage::Game, 5);
    steps.Add(Stage::Game, "tween capacity", [] { engine::Tweens::SetCapacity(500, 125); });
    steps.Add(Stage::Game, "daily check-in", [] { WalletStartup::Get().InitDailyCheckIn(); });
    steps.Add(Stage::Game, "play-time sender", [] { Analytics::AddPlayTimeEventSender(); });
    steps.AddCheckpoint(Stage::Game, 15);
    // The step dereferences GameMain::Instance() unchecked, as several below do: Game steps count
    // on the game scene being loaded, so they can't move to an earlier stage.
    steps.Add(
        Stage::Game, "user controller",
        [] { return WalletStartup::Get().InitUserController(*GameMain::Instance()); },
        WalletStartup::kUserControllerSeconds);
    // Must run before "feature unlocks". The street's unlock rule asks
    // GameFeatures::IsPurchasableAnything, which answers false until the builds are loaded, so the
    // first unlock check would miss a street that is already due.
    steps.Add(Stage::Game, "shop floors", [] { OutGameBuilds::Get().Load(GameTables::Get()); });
    steps.AddCheckpoint(Stage::Game, 20);
    steps.Add(
        Stage::Game, "notifications", [] { return GameMain::StartNotifications(); },
        GameMain::kPlatformAnswerSeconds);
    steps.AddCheckpoint(Stage::Game, 50);
    // The bar's widest gaps lie around this step and the one before: 20 to 50 for notifications,
    // 50 to 80 for the controller and the unlocks. A slow answer here shows as a bar resting at
    // 50.
    steps.Add(
        Stage::Game, "game controller", [] { return GameMain::Instance()->InitGameController(); },
        GameMain::kGameControllerSeconds);
    // Comes after the game controller, which tells the unlocks whether the board or the street is
    // in view; without a controller the answer falls back to the board. A second call to Start
    // returns at once.
    steps.Add(Stage::Game, "feature unlocks",
              [] { GameFeatures::Get().Start(*GameMain::Instance()); });
    steps.AddCheckpoint(Stage::Game, 80);
    steps.Add(Stage::Game, "one-second tick",
              [] { WalletStartup::Get().AddExecuteEverySecond(*GameMain::Instance()); });
    steps.Add(Stage::Game, "season event", [] {
        auto& season = *SeasonEvents::Current();
        // Without contents or a schedule manager the season is not started, but the button and the
        // screen below are still bound, with null where the HUD is missing.
        if (auto* contents = GameContents::Instance();
            contents && contents->EventScheduleManager()) {
            season.Start(*contents->EventScheduleManager(), GameTables::Get());
        }
        auto* ui = InGameUI::Instance();
        season.BindButton(ui ? ui->btnEvent.get() : nullptr);
        UISeasonEvents::Current()->Start(season, ui ? ui->OrderList() : nullptr);
        // A spin the last run left turning is paid now.
        if (DailyRoulette::Current()->HasPending()) {
            DailyRoulette::Current()->Initialize();
        }
        // The roulette's button needs both the views and the HUD, and the lookup by name may still
        // find no screen; in each of these cases the button stays unbound and the step goes on.
        if (auto* views = UIViews::Instance(); views && ui) {
            if (auto* roulette = views->Get<UIRoulette>(UIRoulette::kName)) {
                roulette->BindButton(ui->btnRoulette.get());
            }
        }
        auto* looper = GameMain::Instance()->gameObject().GetComponent<MainLooper>();
        if (looper) {
            // The season holds the handle of its own tick. The callback looks the season up again
            // each second instead of capturing the local reference, so it does nothing once there
            // is no current season.
            season.tick = looper->AddExecuteEverySecond([] {
                if (auto* events = SeasonEvents::Current()) {
                    events->Tick();
                }
            });
        }
    });
    steps.Add(Stage::Game, "season pass", [] {
        auto* contents = GameContents::Instance();
        auto* ui = InGameUI::Instance();
        auto* views = UIViews::Instance();
        // Contents and views are required by all three kinds of pass, so without either none of
        // them starts. The HUD is optional: its buttons and order bar are passed as null.
        if (!contents || !views) {
            return;
        }
        SeasonPasses::Scene scene;
        scene.manager = contents->SeasonPassManager();
        scene.schedule = contents->EventScheduleManager();
        scene.quests = contents->Quest();
        scene.views = views;
        scene.hudButton = ui ? ui->btnSeasonPass.get() : nullptr;
        scene.orderBar = ui ? ui->OrderList() : nullptr;
        // The banner goes under the order list's parent, which makes it a sibling of the list and
        // not one of its entries.
        scene.bannerParent =
            ui && ui->OrderList() ? ui->OrderList()->transform().parent() : nullptr;
        SeasonPasses::Current()->Start(scene);
        // The permanent and event passes are checked separately, so a missing manager for one does
        // not keep the other from starting.
        if (contents->Pass()) {
            PermanentPasses::Current()->Start(*contents->Pass(), *views,
                                              ui ? ui->btnPass.get() : nullptr);
        }
        if (contents->EventPassManager()) {
            EventPasses::Current()->Start(
                {contents->EventPassManager(), views, ui ? ui->OrderList() : nullptr});
        }
    });
    steps.AddCheckpoint(Stage::Game, 85);
    steps.Add(Stage::Game, "cutscenes", [] { Cutscene::Instance().ListenForNewFloors(); });
    steps.AddCheckpoint(Stage::Game, 90);
    steps.Add(Stage::Game, "run timer", [] { WalletStartup::Get().InitRunTimer(); });
    steps.AddCheckpoint(Stage::Game, 95);
    // The task is started here and not returned, so the bar goes on to 100 without waiting for the
    // ID.
    steps.Add(Stage::Game, "offer wall", [] {
        // Owned by the game scene's root, which lasts the run.
        StartTask(*GameMain::Instance(), FreeCashManager::InitializeIDAsync());
    });
    steps.Add(Stage::Game, "sound", [] { SoundManager::Instance().Initialize(); });
    // Keep this the last entry of the Game stage: a step added below it would run behind a bar
    // that is already full.
    steps.AddCheckpoint(Stage::Game, 100);
}

} // namespace

// Leaves a complete but idle run: instances made, steps listed, no scene loaded. The engine holds
// the run; the caller gets a reference to it.
GameRun& GameEntry::MakeRun(engine::Engine& engine) {
    // Every engine module the game stands on is made here, first, so that they outlive the run;
    // the back end or the test driver may have made some already. Then the engine makes no
    // module on first use any more.
    engine.Module<engine::PlatformModule>();
    engine.Module<engine::PrefsModule>();
    engine.Module<engine::ClockModule>();
    engine.Module<engine::Localization>();
    engine.Module<engine::Resources>();
    engine.Module<engine::TaskScheduler>();
    engine.Module<engine::TweenModule>();
    engine.Module<engine::Input>();
    engine.Module<engine::RenderModule>();
    engine.Module<engine::Camera::Registry>();
    engine.Module<engine::AudioModule>();
    engine.Module<engine::Physics2D>();
    engine.Module<engine::SkeletonDataRegistry>();
    engine.Module<engine::CanvasUpdateRegistry>();
    engine.Module<engine::OpenScreens>();
    engine.Module<engine::EventSystem>();
    engine.Module<engine::StateReport>();
    // A module the game newly needs belongs above this call, since first use no longer makes one
    // afterwards.
    engine.SealModules();
    // The run is added explicitly, which the seal still allows, and after the modules its
    // instances take in their constructors.
    auto& run = engine.AddModule<GameRun>();
    MakeInstances(run);
    AddStartupSteps(run.Get<StartupSteps>());
    return run;
}

void GameEntry::Start(engine::Engine& engine, const GameStartOptions& options) {
    engine::PlatformModule::Options platform;
    platform.region = options.region;
    platform.language = options.language;
    // Made and configured ahead of MakeRun, so that instances built on the platform find the asked
    // region and language in place. MakeRun's own request then gets this same module.
    auto& services = engine.Module<engine::PlatformModule>();
    services.Configure(platform);
    auto& run = MakeRun(engine);
    // The settings object is one of the run's instances, so it can be changed only after MakeRun,
    // and must be before the scene loads.
    run.Get<HandleInGameTutorial::Settings>().enabled = options.firstPlayTutorial;
    // With "ko" the run's language is set here, ahead of the Boot step that applies the saved
    // language; an empty text skips this.
    if (!options.language.empty()) {
        LanguageDropBox::SetRunLanguage(options.language);
    }
    // The splash screen shows the build it runs; the build writes it where the screen reads it.
    engine::PlayerPrefs::SetString(GameSplashMain::kBuildVersionKey,
                                   services.device().AppVersion());
    engine::PlayerPrefs::SetString(GameSplashMain::kBundleNoKey, kBundleNumber);
    // Until there is art, every item and icon is painted from the tables.
    GameArt::RegisterPlaceholderArt(run.Get<GameTables>());
    GameScenes::Register(engine);
    // Comes last: the scene has to be registered first, and the splash relies on the run, the two
    // build texts and the placeholder art set up above.
    engine.scenes().LoadSceneNow(GameScenes::kSplash);
}

} // namespace game
