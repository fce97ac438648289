#include "game/root/GameFeatures.h"

#include "engine/ui/Button.h"
#include "game/board/InGameMain.h"
#include "game/board/UIGameBottom.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/hud/EverydayScreens.h"
#include "game/hud/InGameUI.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/root/GameController.h"
#include "game/root/GameMain.h"
#include "game/services/ServiceConfig.h"
#include "game/services/ServiceScreens.h"
#include "game/shop/ShopScreens.h"
#include "game/shop/UIAdRemove.h"
#include "game/ui/UIViews.h"
#include "game/unlocks/GameUnlockContents.h"
#include "game/unlocks/OpenSequencer.h"

namespace game {

namespace {

// The ad-removal offer comes last of the building view's popups.
constexpr int kAdRemoveRank = 16;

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
        if (auto* button = ui->btnPowerMode->GetComponent<engine::Button>()) {
            registrations_ += button->onClick.Subscribe([bottomOf] {
                if (auto* bottom = bottomOf()) {
                    bottom->OnClickPowerMode();
                }
            });
        }
    }

    auto& sequencer = OpenSequencer::Instance();
    if (main.views) {
        const auto config = ServiceConfig::FromAssets();
        ShopScreens::Instance().Start(*main.views,
                                      {.freeDiaPlacement = config.PlacementKey("shop_free_dia"),
                                       .energyShopPlacement = config.PlacementKey("energy_shop")});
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

    // The unlocks take each switch of view first: a spotlight they open keeps the popups back.
    unlocks.Init(CurrentMode);
    sequencer.Init();
    sequencer.InitFirstDailyContents();
}

} // namespace game
