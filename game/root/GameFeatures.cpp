#include "game/root/GameFeatures.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/board/InGameMain.h"
#include "game/board/PowerMode.h"
#include "game/board/UIGameBottom.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/events/UIEventPage.h"
#include "game/hud/EverydayScreens.h"
#include "game/hud/GameNotificationUI.h"
#include "game/hud/HandleInGameTutorial.h"
#include "game/hud/InGameUI.h"
#include "game/hud/UIThrottleTutorial.h"
#include "game/orders/CustomerQuestManager.h"
#include "game/orders/UICustomerQuest.h"
#include "game/orders/UIFixedOrderStart.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/passes/PassManager.h"
#include "game/root/GameContents.h"
#include "game/root/GameController.h"
#include "game/root/GameMain.h"
#include "game/services/ServiceConfig.h"
#include "game/services/ServiceScreens.h"
#include "game/shop/ShopScreens.h"
#include "game/shop/UIAdRemove.h"
#include "game/ui/UITransition.h"
#include "game/ui/UIViews.h"
#include "game/unlocks/GameUnlockContents.h"
#include "game/unlocks/OpenSequencer.h"

namespace game {

namespace {

// The ad-removal offer comes last of the building view's popups.
constexpr int kAdRemoveRank = 16;
// The power mode's side button while the doubled throw is on.
const engine::Color kPowerOnColor = engine::Color::FromRgba8(232, 144, 64);

GameMode CurrentMode() {
    auto* controller = GameController::Instance();
    return controller && controller->IsOutGameMode() ? GameMode::OutGame : GameMode::InGame;
}

void GoToStreet() {
    if (auto* controller = GameController::Instance()) {
        controller->GoToOutGame();
    }
}

} // namespace

GameFeatures& GameFeatures::Get() {
    return GameRun::Current().Get<GameFeatures>();
}

bool GameFeatures::IsPurchasableAnything() {
    auto& builds = OutGameBuilds::Get();
    if (!builds.IsLoaded()) {
        return false;
    }
    int64_t gold = UserAPI::GetAssetData().Gold;
    for (const auto& build : builds.Builds()) {
        for (const auto* deco : build->GetActiveDecoItems()) {
            if (!deco->Equipped && deco->Cost <= gold) {
                return true;
            }
        }
    }
    return false;
}

void GameFeatures::RegisterBadges() {
    auto* hub = GameNotificationUI::Instance();
    if (hub == nullptr) {
        return;
    }
    auto hudButton = [](engine::Ref<engine::GameObject> InGameUI::*slot) {
        return [slot]() -> engine::GameObject* {
            auto* ui = InGameUI::Instance();
            return ui ? ((*ui).*slot).get() : nullptr;
        };
    };
    // The lasting passes: some reached row with a reward to take, on either line.
    registrations_ +=
        hub->Register({.name = GameNotificationUI::kPass,
                       .button = hudButton(&InGameUI::btnPass),
                       .claimable =
                           [] {
                               // Only once the passes' unlock showed their
                               // button (it stands on the street).
                               auto* ui = InGameUI::Instance();
                               auto* contents = GameContents::Instance();
                               return ui && ui->btnPass && ui->btnPass->activeSelf() && contents &&
                                      contents->Pass() && contents->Pass()->AnyClaimable();
                           },
                       .countsForHome = true});
    // The season's page: its daily gift waits.
    registrations_ +=
        hub->Register({.name = GameNotificationUI::kEvents,
                       .button = hudButton(&InGameUI::btnEvent),
                       .claimable = [] {
                           // Asked only while the season shows its button: the
                           // page's day check starts the day's records.
                           auto* ui = InGameUI::Instance();
                           if (!ui || !ui->btnEvent || !ui->btnEvent->activeInHierarchy()) {
                               return false;
                           }
                           auto* views = UIViews::Instance();
                           auto* page =
                               views ? views->Get<UIEventPage>(UIEventPage::kName) : nullptr;
                           return page && page->CheckDay();
                       }});
}

void GameFeatures::Start(GameMain& main) {
    if (started_) {
        return;
    }
    started_ = true;
    auto& unlocks = GameUnlockContents::Instance();

    engine::Ref<engine::GameObject> board = main.inGame;
    GameUnlockContents::Feature street;
    street.flag = UnLockContent::OutGame;
    street.mode = GameMode::InGame;
    street.due = IsPurchasableAnything;
    // The bottom bar's way to the street; its own tap goes there too.
    street.button = [board]() -> engine::GameObject* {
        auto* view = board ? board->GetComponent<InGameMain>() : nullptr;
        auto* bottom = view ? view->Bottom() : nullptr;
        return bottom && bottom->btnHome ? &bottom->btnHome->gameObject() : nullptr;
    };
    street.tutorial = "outgame";
    street.message = "unlock_msg_outgame";
    street.title = "unlock_title_outgame";
    street.hole = 150;
    // The first-play tutorial leads the first way there itself.
    street.afterFirstPlay = true;
    street.onTap = GoToStreet;
    registrations_ += unlocks.Register(std::move(street));

    // The bag opens at the first level and power mode with the first kettle; each points at
    // its button once. The other level features wait for their screens.
    auto bottomOf = [board]() -> UIGameBottom* {
        auto* view = board ? board->GetComponent<InGameMain>() : nullptr;
        return view ? view->Bottom() : nullptr;
    };
    auto bag = GameUnlockContents::Preset(UnLockContent::Inven);
    bag.button = [bottomOf]() -> engine::GameObject* {
        auto* bottom = bottomOf();
        return bottom && bottom->btnInventory ? &bottom->btnInventory->gameObject() : nullptr;
    };
    bag.onTap = [] {
        if (auto* views = UIViews::Instance()) {
            if (auto* screen = views->Find("inventory")) {
                screen->Open();
            }
        }
    };
    registrations_ += unlocks.Register(std::move(bag));
    auto power = GameUnlockContents::Preset(UnLockContent::PowerMode);
    power.button = []() -> engine::GameObject* {
        auto* ui = InGameUI::Instance();
        return ui && ui->btnPowerMode ? ui->btnPowerMode.get() : nullptr;
    };
    power.onTap = [bottomOf] {
        if (auto* bottom = bottomOf()) {
            bottom->OnClickPowerMode();
        }
    };
    registrations_ += unlocks.Register(std::move(power));
    if (auto* ui = InGameUI::Instance(); ui && ui->btnPowerMode) {
        // The side button shows the generators' doubled throw; lit while it is on.
        InGameUI::DecorateSideButton(ui->btnPowerMode.get(), GameResLoader::Energy(),
                                     "btn_power_mode");
        engine::Ref<engine::Image> face(ui->btnPowerMode->GetComponent<engine::Image>());
        const engine::Color off = face ? face->color() : engine::Color::White();
        auto light = [face, off](bool on) {
            if (face) {
                face->SetColor(on ? kPowerOnColor : off);
            }
        };
        light(PowerMode::IsOn());
        registrations_ += GameEvents::OnChangedPowerMode().Subscribe(light);
        if (auto* button = ui->btnPowerMode->GetComponent<engine::Button>()) {
            registrations_ += button->onClick.Subscribe([bottomOf] {
                if (auto* bottom = bottomOf()) {
                    bottom->OnClickPowerMode();
                }
            });
        }
    }

    // The fixed-order line opens with its introduction, which sets the line's flag itself: the
    // rule opens the popup when it is due and never answers due.
    GameUnlockContents::Feature fixedOrders;
    fixedOrders.flag = UnLockContent::FixedOrder;
    fixedOrders.mode = GameMode::InGame;
    fixedOrders.due = [] {
        UIFixedOrderStart::TryOpen();
        return false;
    };
    registrations_ += unlocks.Register(std::move(fixedOrders));
    // A customer's quest that opens shows its screen at the start.
    if (auto* quests = CustomerQuestManager::Current()) {
        registrations_ += quests->OnQuestOpened.Subscribe([](int32_t characterId) {
            UICustomerQuest::OpenFor(characterId, UICustomerQuest::UIType::StartMode);
        });
    }
    // Back on the board once the street is open, the page about holding a generator, once.
    GameUnlockContents::Feature throttle;
    throttle.flag = UnLockContent::OutGame;
    throttle.mode = GameMode::InGame;
    // The street's own feature opens the flag; this one only follows it.
    throttle.due = [] { return false; };
    throttle.tutorial = "throttle";
    // Back on the board from the street (or started with the street open), not on the way
    // out, and not while the first-play tutorial still leads the player along the street.
    throttleDue_ = GameUnlockContents::unlockOutGame();
    throttle.ready = [this] {
        auto* views = UIViews::Instance();
        if (!throttleDue_ || (views && views->transition && views->transition->isFading())) {
            return false;
        }
        return !HandleInGameTutorial::Enabled() ||
               HandleInGameTutorial::TutorialIdx() >= HandleInGameTutorial::kRestStep;
    };
    registrations_ += GameEvents::OnSwitchInOut().Subscribe([this](GameMode mode) {
        if (mode == GameMode::InGame && !throttleDue_ && GameUnlockContents::unlockOutGame()) {
            throttleDue_ = true;
            GameUnlockContents::Instance().CheckUnlockContents(mode);
        }
    });
    throttle.onTap = [] {
        if (auto* views = UIViews::Instance()) {
            if (auto* page = views->Find(UIThrottleTutorial::kName)) {
                page->Open();
            }
        }
    };
    registrations_ += unlocks.Register(std::move(throttle));

    auto& sequencer = OpenSequencer::Instance();
    if (main.views) {
        const auto config = ServiceConfig::FromAssets();
        ShopScreens::Instance().Start(*main.views,
                                      {.freeDiaPlacement = config.PlacementKey("shop_free_dia"),
                                       .energyShopPlacement = config.PlacementKey("energy_shop"),
                                       .relayBonusPlacement = config.PlacementKey("relay_bonus")});
        auto* offer = UIAdRemove::Build(&main.views->transform());
        main.views->Add("adRemove", offer);
        engine::Ref<UIAdRemove> adRemove(offer);
        registrations_ +=
            sequencer.Add(OpenSequencer::Queue::Arrival,
                          {"adRemove", kAdRemoveRank, [adRemove]() -> ViewController* {
                               return adRemove && UIAdRemove::IsDue() ? adRemove.get() : nullptr;
                           }});
    }

    if (main.views) {
        ServiceScreens::Get().Start(*main.views, main.outGame.get());
        EverydayScreens::Get().Start(*main.views, {.bonusTrackPlacement = "daily_bonus_track"});
    }
    RegisterBadges();

    // The unlocks take each switch of view first: a spotlight they open keeps the popups back.
    unlocks.Init(CurrentMode);
    sequencer.Init();
    sequencer.InitFirstDailyContents();
}

} // namespace game
