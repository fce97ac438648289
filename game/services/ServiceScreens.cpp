#include "game/services/ServiceScreens.h"

#include "engine/core/GameObject.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/hud/InGameUI.h"
#include "game/services/FreeCashManager.h"
#include "game/services/PostBoxProcessor.h"
#include "game/services/Quill_Ory.h"
#include "game/services/SDKInitializer.h"
#include "game/services/UIFreeCash.h"
#include "game/services/UIPostBox.h"
#include "game/services/UIRateApp.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"
#include "game/unlocks/GameUnlockContents.h"

namespace game {

namespace {

InGameUI* Hud() {
    return InGameUI::Instance();
}

// A side button's caption and tap.
void Hook(engine::GameObject* button, const char* stringId, std::function<void()> onTap,
          engine::SubscriptionSet& subscriptions) {
    if (button == nullptr) {
        return;
    }
    if (button->transform().Find("txtLabel") == nullptr) {
        auto* label = UIFactory::Label("txtLabel", &button->transform(),
                                       {InGameUI::kButtonSize, 40}, {0, -30}, stringId, 18);
        label->SetRaycastTarget(false);
    }
    if (auto* tap = button->GetComponent<engine::Button>()) {
        subscriptions += tap->onClick.Subscribe(std::move(onTap));
    }
}

} // namespace

ServiceScreens& ServiceScreens::Get() {
    return GameRun::Current().Get<ServiceScreens>();
}

bool ServiceScreens::ShowsFreeCashButton() {
    return GameUnlockContents::unlockShop() && FreeCashManager::CanShow();
}

void ServiceScreens::Start(UIViews& views, engine::GameObject* outGame) {
    if (started_) {
        return;
    }
    started_ = true;
    auto* postBox = UIPostBox::Build(&views.transform());
    views.Add("postBox", postBox);
    postBox_ = postBox;
    auto* freeCash = UIFreeCash::Build(&views.transform());
    views.Add("freeCash", freeCash);
    freeCash_ = freeCash;
    // Opened by the cutscene screen after the second and third cutscenes.
    views.Add("rateApp", UIRateApp::Build(&views.transform()));
    if (outGame != nullptr) {
        Quill_Ory::Build(&outGame->transform())->InitBanner();
    }

    if (auto* hud = Hud()) {
        engine::Ref<UIPostBox> box(postBox);
        Hook(hud->btnPostBox.get(), "post_box_btn", [box] {
            if (box) {
                box->Open();
            }
        }, subscriptions_);
        engine::Ref<UIFreeCash> wall(freeCash);
        Hook(hud->btnFreeCash.get(), "freecash_btn", [wall] {
            if (wall) {
                wall->OpenImmediate();
            }
        }, subscriptions_);
    }
    subscriptions_ += GameEvents::OnSwitchInOut().Subscribe([this](GameMode m) { OnSwitch(m); });
    subscriptions_ += SDKInitializer::OnAdPopcornReady().Subscribe([this](bool ready) {
        if (ready) {
            RefreshButtons(mode_);
        }
    });
}

void ServiceScreens::OnSwitch(GameMode mode) {
    mode_ = mode;
    RefreshButtons(mode);
    if (mode != GameMode::OutGame) {
        return;
    }
    if (auto* processor = SDKInitializer::Instance().PostBoxProcessor()) {
        processor->AccessPostDatabase(
            [this] {
                auto* p = SDKInitializer::Instance().PostBoxProcessor();
                ShowPostBoxButton(mode_ == GameMode::OutGame && p && !p->inBoxData().empty());
            },
            [this] { ShowPostBoxButton(false); });
    }
}

void ServiceScreens::ShowPostBoxButton(bool show) {
    if (auto* hud = Hud(); hud && hud->btnPostBox) {
        hud->btnPostBox->SetActive(show);
    }
}

void ServiceScreens::RefreshButtons(GameMode mode) {
    auto* hud = Hud();
    if (hud == nullptr) {
        return;
    }
    const bool street = mode == GameMode::OutGame;
    if (!street) {
        ShowPostBoxButton(false);
    }
    if (hud->btnFreeCash) {
        hud->btnFreeCash->SetActive(street && ShowsFreeCashButton());
    }
}

} // namespace game
