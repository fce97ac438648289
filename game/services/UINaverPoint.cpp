/*
 * Shows the state of the reward link and today's points, and starts the two steps that set the
 * link up. Opening the screen draws the status the manager already holds, then asks the listener
 * for a new one, whose answer comes back through an event into UpdateState. UpdateState chooses
 * between the linked and unlinked panels and fills in the figures, while UpdateStatus handles just
 * the two step buttons and the stored signed flag. The event handles last from one opening to the
 * next close; the button clicks are hooked up once, in Build.
 */
#include "game/services/UINaverPoint.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/RecordView.h"
#include "game/services/AdPopcornListener.h"
#include "game/services/AdPopcornManager.h"
#include "game/services/SDKInitializer.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {
constexpr engine::Vec2 kPanel{600, 640};
const engine::Color kPanelColor = engine::Color::FromRgba8(255, 248, 236);
const engine::Color kOn = engine::Color::FromRgba8(110, 170, 120);
const engine::Color kDone = engine::Color::FromRgba8(190, 190, 190);
const engine::Color kCloseColor = engine::Color::FromRgba8(200, 120, 110);

// The manager is looked up anew for each use instead of being kept, and every caller tests it for
// null before going on.
AdPopcornManager* Popcorn() {
    return SDKInitializer::Instance().Popcorn();
}

// A finished step turns grey and stops taking taps; an unfinished one gets both back. The image
// and the button are looked up separately, so an object with only one of them is still handled.
void SetDone(engine::GameObject* button, bool done) {
    if (button == nullptr) {
        return;
    }
    if (auto* image = button->GetComponent<engine::Image>()) {
        image->SetColor(done ? kDone : kOn);
    }
    if (auto* b = button->GetComponent<engine::Button>()) {
        b->SetInteractable(!done);
    }
}
} // namespace

void UINaverPoint::OnWillOpen() {
    // Subscribing comes before the request, so an answer that arrives at once is not missed. Until
    // then the held status fills the screen, so it does not open with the figures of the previous
    // showing.
    Subscribe();
    if (auto* popcorn = Popcorn()) {
        const auto& info = popcorn->NaverInformation();
        UpdateState(info.iD, info.todayPoint, info.todayLimit);
        if (auto* listener = popcorn->CallBackListener()) {
            listener->GetNaverInformation();
        }
    }
}

void UINaverPoint::OnClose() {
    // Replacing both handles with empty ones ends the following of events for a closed screen; the
    // next opening subscribes again.
    status_ = {};
    pageClosed_ = {};
}

void UINaverPoint::Subscribe() {
    auto* popcorn = Popcorn();
    if (popcorn == nullptr) {
        return;
    }
    // The handlers keep a Ref and not a bare this, and test it on every call, so an event that
    // finds it empty does nothing.
    engine::Ref<UINaverPoint> self(this);
    status_ = popcorn->OnGetNaverInformation.Subscribe(
        [self](std::string id, int16_t count, int16_t limit) {
            if (self) {
                self->UpdateState(id, count, limit);
            }
        });
    if (auto* listener = popcorn->CallBackListener()) {
        pageClosed_ = listener->OnCloseSetting.Subscribe([self] {
            if (self) {
                self->UpdateStatus();
            }
        });
    }
}

void UINaverPoint::UpdateState(const std::string& id, int16_t progress, int16_t limit) {
    auto* popcorn = Popcorn();
    // Being linked takes both logins and a limit that is not negative. A limit of -1 therefore
    // shows the unlinked panel even when both logins are done.
    const bool linked =
        popcorn && popcorn->LoginToService() && popcorn->LoginToNaver() && limit >= 0;
    if (naverUnSign) {
        naverUnSign->SetActive(!linked);
    }
    if (naverSign) {
        naverSign->SetActive(linked);
    }
    // This runs before the early return because the step buttons belong to the unlinked panel and
    // need their colours there most.
    UpdateStatus();
    if (!linked) {
        return;
    }
    // A negative progress counts as the full limit. With a limit of 20, progress 7 shows "14 P"
    // and "7 / 20", while progress -1 shows "40 P" and "20 / 20".
    const int16_t count = progress < 0 ? limit : progress;
    if (userId) {
        userId->SetText(id);
    }
    if (cumulative) {
        cumulative->SetText(
            fmt::format("{} P", RecordView::GetLogData(AdPopcornManager::CumulativeKey, 0)));
    }
    if (todayProgress) {
        todayProgress->SetText(fmt::format("{} P", int32_t{count} * setRewardValue));
    }
    if (todayLimit) {
        todayLimit->SetText(fmt::format("{} / {}", count, limit));
    }
}

void UINaverPoint::UpdateStatus() {
    auto* popcorn = Popcorn();
    if (popcorn == nullptr) {
        return;
    }
    SetDone(gameServices.get(), popcorn->LoginToService());
    SetDone(naver.get(), popcorn->LoginToNaver());
    // A missing key reads as 0, so the flag is written and saved on the first status that finds
    // the account linked, and later calls skip the disk write. Nothing here sets it back to 0.
    if (popcorn->LoginToNaver() && engine::PlayerPrefs::GetInt(kSignedKey, 0) == 0) {
        engine::PlayerPrefs::SetInt(kSignedKey, 1);
        engine::PlayerPrefs::Save();
    }
}

engine::Task<> UINaverPoint::SignIn() {
    auto* popcorn = Popcorn();
    if (popcorn == nullptr || popcorn->CallBackListener() == nullptr) {
        co_return;
    }
    auto sign = popcorn->CallBackListener()->SignGameService();
    co_await sign;
    // After the wait only the step buttons are redrawn. The change from one panel to the other
    // comes with the next UpdateState.
    UpdateStatus();
}

void UINaverPoint::OnClickGameService() {
    engine::StartTask(*this, SignIn());
}

void UINaverPoint::OnClickNaverService() {
    auto* popcorn = Popcorn();
    // Linking needs the game service login first, so a tap before that does nothing. The null test
    // must stay in front of the calls on the manager.
    if (popcorn == nullptr || !popcorn->LoginToService() || !popcorn->CallBackListener()) {
        return;
    }
    popcorn->CallBackListener()->OpenNaverSetting();
}

UINaverPoint* UINaverPoint::Build(engine::Transform* parent) {
    auto* root = UIFactory::Fill("naver", parent);
    auto* view = root->AddComponent<UINaverPoint>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto* panel = UIFactory::Rect("Panel", &root->transform(), kPanel);
    UIFactory::Panel(panel, kPanelColor, GameArt::kHudPanelPath);
    UIFactory::Label("txtTitle", &panel->transform(), {540, 70}, {0, 250}, "naver_point_title", 38)
        ->SetBold(true);

    auto* sign = UIFactory::Rect("NaverSigned", &panel->transform(), {560, 460}, {0, -40});
    UIFactory::Label("txtDesc", &sign->transform(), {520, 80}, {0, 170}, "naver_linked_desc", 24);
    view->userId = UIFactory::Label("userId", &sign->transform(), {520, 50}, {0, 90}, "", 28);
    view->cumulative =
        UIFactory::Label("cumulative", &sign->transform(), {520, 60}, {0, 20}, "", 40);
    view->todayProgress =
        UIFactory::Label("todayProgress", &sign->transform(), {520, 50}, {0, -50}, "", 28);
    view->todayLimit =
        UIFactory::Label("todayLimit", &sign->transform(), {520, 50}, {0, -110}, "", 28);
    view->naverSign = sign;

    // Both panels take the same place and size, so only one may be active at a time; UpdateState
    // sets them to opposite states.
    auto* unsign = UIFactory::Rect("NaverUnSigned", &panel->transform(), {560, 460}, {0, -40});
    UIFactory::Label("txtDesc", &unsign->transform(), {520, 100}, {0, 150}, "naver_unlinked_desc",
                     24);
    auto* games = UIFactory::Button("gameServices", &unsign->transform(), {320, 90}, {0, 20},
                                    "btn_sign_in", kOn);
    auto* link = UIFactory::Button("naver", &unsign->transform(), {320, 90}, {0, -100},
                                   "btn_link_point", kOn);
    view->gameServices = &games->gameObject();
    view->naver = &link->gameObject();
    view->naverUnSign = unsign;

    auto* close = UIFactory::CloseButton(&panel->transform(), {76, 76},
                                         {kPanel.x / 2 - 30, kPanel.y / 2 - 30}, kCloseColor);
    view->clicks_ += UIFactory::OnClick(games, view, &UINaverPoint::OnClickGameService);
    view->clicks_ += UIFactory::OnClick(link, view, &UINaverPoint::OnClickNaverService);
    view->clicks_ += UIFactory::OnClick(close, view, &UINaverPoint::Close);
    root->SetActive(false);
    return view;
}

} // namespace game
