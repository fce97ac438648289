/*
 * Turns a press or slide over five stars into one of two actions, the store page or a support
 * mail. The stars report to OnPressDown, OnSelect and OnPressUp; OnSelect lights them and sets
 * mode_, and OnClickBtn later acts on that mode. A wait started at each opening offers a way out
 * if no star is touched, and waitSerial_ tells a wait that still counts from a stale one. Only the
 * store and mail choices are recorded.
 */
#include "game/services/UIRateApp.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/platform/UrlEncode.h"
#include "engine/task/Tasks.h"
#include "engine/ui/Button.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/PlatformServices.h"
#include "game/services/RatePrompt.h"
#include "game/services/ServiceConfig.h"
#include "game/ui/LanguageDropBox.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {
constexpr engine::Vec2 kPanel{600, 560};
constexpr engine::Vec2 kStar{90, 90};
const engine::Color kPanelColor = engine::Color::FromRgba8(255, 248, 236);
const engine::Color kStarOn = engine::Color::FromRgba8(245, 190, 60);
const engine::Color kStarOff = engine::Color::FromRgba8(200, 200, 200);
const engine::Color kButtonOn = engine::Color::FromRgba8(110, 170, 120);
const engine::Color kButtonOff = engine::Color::FromRgba8(190, 190, 190);
const engine::Color kCloseColor = engine::Color::FromRgba8(200, 120, 110);
} // namespace

void UIRateAppCell::SetCheck(bool on) {
    if (auto* image = gameObject().GetComponent<engine::Image>()) {
        image->SetColor(on ? kStarOn : kStarOff);
    }
}

// Calling an empty std::function throws, so each pointer handler tests its callback first. Init
// sets all three.
void UIRateAppCell::OnPointerDown(engine::PointerEventData&) {
    if (onPressDown) {
        onPressDown(idx);
    }
}

// A pointer can enter a star without being pressed, and that is passed on too; OnSelect sorts it
// out through pressDown_.
void UIRateAppCell::OnPointerEnter(engine::PointerEventData&) {
    if (onSelect) {
        onSelect(idx);
    }
}

void UIRateAppCell::OnPointerUp(engine::PointerEventData&) {
    if (onPressUp) {
        onPressUp(idx);
    }
}

bool UIRateApp::IsRated() {
    return RatePrompt::IsRated();
}

bool UIRateApp::IsDueAfterCutScene(int cutSceneId) {
    return (cutSceneId == 2 || cutSceneId == 3) && !IsRated();
}

// Creates the stars under rootCell, so that field must be set before this runs.
void UIRateApp::Init() {
    engine::Ref<UIRateApp> self(this);
    for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
        // The stars are 102 apart and centred on the third: x is -204, -102, 0, 102 and 204 for i
        // from 0 to 4.
        auto* star = UIFactory::Rect("star" + std::to_string(i), &rootCell->transform(), kStar,
                                     {(i - 2) * (kStar.x + 12), 0});
        UIFactory::Panel(star, kStarOff);
        auto* cell = star->AddComponent<UIRateAppCell>();
        cell->idx = i;
        cell->onSelect = [self](int idx) {
            if (self) {
                self->OnSelect(idx);
            }
        };
        cell->onPressDown = [self](int idx) {
            if (self) {
                self->OnPressDown(idx);
            }
        };
        cell->onPressUp = [self](int idx) {
            if (self) {
                self->OnPressUp(idx);
            }
        };
        cell->SetCheck(false);
        cells_[i] = cell;
    }
    // The device details are gathered once here and reused in every mail body.
    auto& device = PlatformServices::Instance().device();
    deviceInfo_ = fmt::format("Device Model: {}\nDevice OS: {}\nVersion_Platform: {}_{}",
                              device.DeviceModel(), device.OperatingSystem(), device.AppVersion(),
                              device.PlatformName());
}

void UIRateApp::OnWillOpen() {
    if (btn) {
        btn->SetActive(false);
    }
    for (auto& cell : cells_) {
        if (cell) {
            cell->SetCheck(false);
        }
    }
    mode_ = None;
    pressDown_ = false;
    // The view is reused, so each opening takes a new serial. A wait left over from an earlier
    // opening holds a smaller number and cannot bring up the button in this one.
    engine::StartTask(*this, IdleWait(++waitSerial_));
}

engine::Task<> UIRateApp::IdleWait(int serial) {
    auto wait = engine::Tasks::Delay(kIdleSeconds);
    co_await wait;
    // If the wait began with serial 1 and a star was touched meanwhile, waitSerial_ is 2 and the
    // wait ends without effect, leaving the player's choice in place.
    if (serial != waitSerial_) {
        co_return;
    }
    ShowButton("rate_app_btn_3", false);
    mode_ = TimedOut;
}

// The enabled argument only picks the colour; the button keeps taking taps. In the timed-out state
// a tap therefore still reaches OnClickBtn, which closes the prompt and records nothing, so the
// player can be asked again.
void UIRateApp::ShowButton(const char* stringId, bool enabled) {
    if (txtBtn) {
        txtBtn->SetText(StringTables::Current().Get(stringId));
    }
    if (btn) {
        if (auto* image = btn->GetComponent<engine::Image>()) {
            image->SetColor(enabled ? kButtonOn : kButtonOff);
        }
        btn->SetActive(true);
    }
}

void UIRateApp::OnPressDown(int idx) {
    // The flag must be set before OnSelect, which ignores calls made without it.
    pressDown_ = true;
    OnSelect(idx);
}

void UIRateApp::OnSelect(int idx) {
    if (!pressDown_) {
        return;
    }
    ++waitSerial_; // the idle wait stops
    for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
        if (cells_[i]) {
            cells_[i]->SetCheck(i <= idx);
        }
    }
    // The index counts from 0, so idx 2 is three stars and leads to the mail, while idx 3 is four
    // stars and leads to the store. Sliding back changes the choice again.
    if (idx + 1 > 3) {
        ShowButton("rate_app_btn_2", true);
        mode_ = Store;
    } else {
        ShowButton("rate_app_btn_1", true);
        mode_ = Mail;
    }
}

// Only the slide ends here; the lit stars, the mode and the button stay as the last selection left
// them.
void UIRateApp::OnPressUp(int) {
    pressDown_ = false;
}

void UIRateApp::OnClickBtn() {
    // The mode is copied before Close, so the choice does not depend on anything closing may
    // change.
    const int mode = mode_;
    Close();
    if (mode == Store) {
        RatePrompt::Remember(Store);
        OpenRateUI();
    } else if (mode == Mail) {
        Contact();
        RatePrompt::Remember(Mail);
    }
}

void UIRateApp::OpenRateUI() {
    auto& device = PlatformServices::Instance().device();
    // The id is appended with "?", so the configured address must not carry a query of its own.
    device.OpenUrl(ServiceConfig::FromAssets().storeDetailsUrl +
                   "?id=" + engine::UrlEncode(device.AppIdentifier()));
}

std::string UIRateApp::GetSubject() const {
    const auto subjects = ServiceConfig::FromAssets().mailSubjects;
    // These indices fix the order of the configured subjects: Korean, the default for other
    // languages, Chinese, Japanese. A list that is too short gives an empty subject: with three
    // entries, Japanese asks for index 3 and gets none.
    size_t index = 1;
    switch (LanguageDropBox::CurrentLangCode()) {
    case LangCodes::Kr:
        index = 0;
        break;
    case LangCodes::Jp:
        index = 3;
        break;
    case LangCodes::Cn:
        index = 2;
        break;
    default:
        index = 1;
        break;
    }
    return index < subjects.size() ? subjects[index] : std::string();
}

std::string UIRateApp::GetEmailBody() const {
    return fmt::format("\n\n\nDevice Information:\n{}\n\nRecent Exceptions:\n{}\n", deviceInfo_,
                       ExceptionLogger::GetRecentExceptionsAsString());
}

void UIRateApp::Contact() {
    // Subject and body are encoded separately because a raw "&" or line break in the error text
    // would cut the link short or start another field.
    PlatformServices::Instance().device().OpenUrl(
        "mailto:" + ServiceConfig::FromAssets().supportMail + "?subject=" +
        engine::UrlEncode(GetSubject()) + "&body=" + engine::UrlEncode(GetEmailBody()));
}

UIRateApp* UIRateApp::Build(engine::Transform* parent) {
    auto* root = UIFactory::Fill("rateApp", parent);
    auto* view = root->AddComponent<UIRateApp>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto* panel = UIFactory::Rect("Panel", &root->transform(), kPanel);
    UIFactory::Panel(panel, kPanelColor, GameArt::kHudPanelPath);
    UIFactory::ShrinkToFit(UIFactory::Label("txtTitle", &panel->transform(), {540, 70}, {0, 200},
                                            "rate_app_title", 38),
                           26)
        ->SetBold(true);
    UIFactory::Label("txtDesc", &panel->transform(), {520, 60}, {0, 120}, "rate_app_desc", 26);
    // Only the empty row is made here; Init adds the stars to it.
    view->rootCell = UIFactory::Rect("rootCell", &panel->transform(), {520, 100}, {0, 20});
    auto* action =
        UIFactory::Button("btn", &panel->transform(), {360, 100}, {0, -170}, "", kButtonOff);
    view->btn = &action->gameObject();
    // The label is found by its child name and used unchecked, so the button must have a child
    // called "txtLabel". Its text stays empty until ShowButton sets it.
    view->txtBtn = action->transform().Find("txtLabel")->gameObject().GetComponent<engine::Text>();
    auto* close = UIFactory::CloseButton(&panel->transform(), {76, 76},
                                         {kPanel.x / 2 - 30, kPanel.y / 2 - 30}, kCloseColor);
    view->clicks_ += UIFactory::OnClick(action, view, &UIRateApp::OnClickBtn);
    view->clicks_ += UIFactory::OnClick(close, view, &UIRateApp::Close);
    root->SetActive(false);
    return view;
}

} // namespace game
