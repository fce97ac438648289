/*
 * Puts the service screens into the view registry and decides which side buttons the player sees.
 * Start builds the screens, wires the buttons' taps, and subscribes to view switches and to the
 * second ad network's readiness; both lead to RefreshButtons, which derives visibility from the
 * mode and the services' rules. The post box differs: RefreshButtons can only hide it, and
 * OnSwitch shows it once the mail database has answered. mode_ holds the last view switched to, so
 * handlers that run later can use it.
 */
#include "game/services/ServiceScreens.h"

#include "engine/core/GameObject.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameRun.h"
#include "game/hud/InGameUI.h"
#include "game/services/AdPopcornListener.h"
#include "game/services/AdPopcornManager.h"
#include "game/services/FreeCashManager.h"
#include "game/services/NPayAppealManager.h"
#include "game/services/PostBoxProcessor.h"
#include "game/services/Quill_Ory.h"
#include "game/services/SDKInitializer.h"
#include "game/services/UIAdPopcornPointBox.h"
#include "game/services/UIFreeCash.h"
#include "game/services/UINaverPoint.h"
#include "game/services/UIPostBox.h"
#include "game/services/UIRateApp.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"
#include "game/unlocks/GameUnlockContents.h"

namespace game {

namespace {

InGameUI* Hud() {
    return InGameUI::Instance();
}

// A side button's caption and tap.
void Hook(engine::GameObject* button, engine::SpritePtr icon, const char* stringId,
          std::function<void()> onTap, engine::SubscriptionSet& subscriptions) {
    // A HUD without this button is accepted: it gets no caption and no tap, and the rest of Start
    // goes on.
    if (button == nullptr) {
        return;
    }
    InGameUI::DecorateSideButton(button, std::move(icon), stringId);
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
    // Set first; a second pass would register the screens and subscribe the taps again.
    started_ = true;
    auto* postBox = UIPostBox::Build(&views.transform());
    views.Add("postBox", postBox);
    postBox_ = postBox;
    auto* freeCash = UIFreeCash::Build(&views.transform());
    views.Add("freeCash", freeCash);
    freeCash_ = freeCash;
    auto* naver = UINaverPoint::Build(&views.transform());
    views.Add("naver", naver);
    // Opened by the screens whose rewarded ads paid (the free diamonds, the daily bonus track).
    views.Add(UIAdPopcornPointBox::kName, UIAdPopcornPointBox::Build(&views.transform()));
    // Opened by the cutscene screen after the second and third cutscenes.
    views.Add("rateApp", UIRateApp::Build(&views.transform()));
    if (outGame != nullptr) {
        Quill_Ory::Build(&outGame->transform())->InitBanner();
    }

    // Without a HUD the button hooks are skipped, but the two subscriptions after this block are
    // still made.
    if (auto* hud = Hud()) {
        // The tap handler holds a Ref and tests it at each tap, so it does nothing when the screen
        // is gone.
        engine::Ref<UIPostBox> box(postBox);
        Hook(
            hud->btnPostBox.get(), GameResLoader::Gold(), "post_box_btn",
            [box] {
                if (box) {
                    box->Open();
                }
            },
            subscriptions_);
        Hook(
            hud->btnNPayAppeal.get(), GameResLoader::Dia(), "npay_appeal_btn",
            [this] {
                NPayAppealManager::OnTap();
                // Decides the button and its badge again at once, rather than at the next view
                // switch.
                RefreshButtons(mode_);
            },
            subscriptions_);
        if (hud->btnNPayAppeal) {
            // RefreshButtons finds the badge by this name, so the two must match.
            auto* badge = UIFactory::Rect("energyBadge", &hud->btnNPayAppeal->transform(), {34, 34},
                                          {30, 30});
            UIFactory::Panel(badge, engine::Color::FromRgba8(230, 110, 100));
        }
        BuildPointIcon(hud, naver);
        engine::Ref<UIFreeCash> wall(freeCash);
        Hook(
            hud->btnFreeCash.get(), GameResLoader::Energy(), "freecash_btn",
            [wall] {
                if (wall) {
                    wall->OpenImmediate();
                }
            },
            subscriptions_);
    }
    subscriptions_ += GameEvents::OnSwitchInOut().Subscribe([this](GameMode m) { OnSwitch(m); });
    // The network may report after the last view switch. Without this refresh the point icon would
    // stay hidden until the next one.
    subscriptions_ += SDKInitializer::OnAdPopcornReady().Subscribe([this](bool ready) {
        if (ready) {
            RefreshButtons(mode_);
        }
    });
}

// Returns before subscribing when the HUD has no rightButtons, leaving pointIcon_ empty;
// RefreshButtons and ShowPointStatus both allow for that.
void ServiceScreens::BuildPointIcon(InGameUI* hud, UINaverPoint* naver) {
    if (!hud->rightButtons) {
        return;
    }
    auto* icon = UIFactory::Rect("naverPointIcon", &hud->rightButtons->transform(),
                                 {InGameUI::kButtonSize, InGameUI::kButtonSize});
    auto* image =
        UIFactory::Panel(icon, engine::Color::FromRgba8(3, 199, 90), GameArt::kHudPanelPath);
    auto* button = icon->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    auto* status = UIFactory::ShrinkToFit(
        UIFactory::Label("status", &icon->transform(), {InGameUI::kButtonSize - 8, 44}, {0, 0}, "",
                         20, engine::Color::FromRgba8(255, 255, 255)),
        12);
    // Keeps the label out of hit tests, so taps go to the button's own image.
    status->SetRaycastTarget(false);
    // The tag: points can still be earned today.
    auto* tag = UIFactory::Rect("tag", &icon->transform(), {30, 30}, {30, 30});
    UIFactory::Panel(tag, engine::Color::FromRgba8(255, 210, 60));
    // Hidden until RefreshButtons sees that the second ad network is ready.
    icon->SetActive(false);
    pointIcon_ = icon;
    engine::Ref<UINaverPoint> page(naver);
    subscriptions_ += button->onClick.Subscribe([page] {
        if (page) {
            page->Open();
        }
    });
    if (auto* popcorn = SDKInitializer::Instance().Popcorn()) {
        subscriptions_ += popcorn->OnGetNaverInformation.Subscribe(
            [this](std::string id, int16_t count, int16_t limit) {
                ShowPointStatus(id, count, limit);
            });
    }
}

// A negative limit or an empty id shows the not-linked text. Otherwise count 2 with limit 5 reads
// "2 / 5", and a negative count is shown as the limit, so -1 with 5 reads "5 / 5".
void ServiceScreens::ShowPointStatus(const std::string& id, int16_t count, int16_t limit) {
    if (!pointIcon_) {
        return;
    }
    std::string text = StringTables::Current().Get("naver_not_linked");
    if (limit >= 0 && !id.empty()) {
        text = std::to_string(count >= 0 ? count : limit) + " / " + std::to_string(limit);
    }
    if (auto* status = pointIcon_->transform().Find("status")) {
        status->gameObject().GetComponent<engine::Text>()->SetText(text);
    }
    auto* popcorn = SDKInitializer::Instance().Popcorn();
    if (auto* tag = pointIcon_->transform().Find("tag")) {
        tag->gameObject().SetActive(popcorn && popcorn->LoginToNaver() &&
                                    !popcorn->OverNaverCampaign());
    }
}

void ServiceScreens::OnSwitch(GameMode mode) {
    // Recorded first because the mail answer below checks it.
    mode_ = mode;
    RefreshButtons(mode);
    if (mode != GameMode::OutGame) {
        return;
    }
    if (auto* processor = SDKInitializer::Instance().PostBoxProcessor()) {
        // The answer may arrive after the player has left the street, so mode_ is read again then,
        // not the mode of this call. An empty box or a failed query hides the button.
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
    // Only hides: showing needs the mail database's answer, which OnSwitch asks for.
    if (!street) {
        ShowPostBoxButton(false);
    }
    if (hud->btnFreeCash) {
        hud->btnFreeCash->SetActive(street && ShowsFreeCashButton());
    }
    if (hud->btnNPayAppeal) {
        hud->btnNPayAppeal->SetActive(street && GameUnlockContents::unlockShop() &&
                                      NPayAppealManager::CanShow());
        if (auto* badge = hud->btnNPayAppeal->transform().Find("energyBadge")) {
            badge->gameObject().SetActive(!NPayAppealManager::HasFirstChecked());
        }
    }
    // The icon follows the network's readiness alone; the mode plays no part in it.
    if (pointIcon_) {
        const bool ready = SDKInitializer::Instance().AdPopcornInitialize();
        pointIcon_->SetActive(ready);
        if (auto* popcorn = SDKInitializer::Instance().Popcorn(); ready && popcorn) {
            const auto& info = popcorn->NaverInformation();
            // Shows the figures already held before asking the listener for new ones; the label
            // changes again when OnGetNaverInformation fires.
            ShowPointStatus(info.iD, info.todayPoint, info.todayLimit);
            if (auto* listener = popcorn->CallBackListener()) {
                listener->GetNaverInformation();
            }
        }
    }
}

} // namespace game
