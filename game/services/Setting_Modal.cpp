/*
 * Builds the settings panel and runs it while it is open. Build lays the parts out once while
 * building_ makes OnEnable and OnDisable return at once, then hides the panel and registers it
 * with the controller if there is one. Each later enable repaints the parts and subscribes to the
 * toggle channel, and each disable drops those subscriptions. A switch press travels from the
 * slider through ToggleButton::OnToggle to the channel, whose listener passes it to config_. Cloud
 * actions run from Confirm through ShowWaiting to ShowResult, testing their Ref at each late step
 * because the panel may be gone by then.
 */
#include "game/services/Setting_Modal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/StateReport.h"
#include "engine/platform/UrlEncode.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/task/Tasks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/board/InGameMessage.h"
#include "game/data/CloudServiceInstance.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameSound.h"
#include "game/data/GameVersion.h"
#include "game/data/PlatformServices.h"
#include "game/data/RecordView.h"
#include "game/data/ToggleEventSO.h"
#include "game/hud/InGameUI.h"
#include "game/outgame/OutGameMessage.h"
#include "game/services/SDKInitializer.h"
#include "game/services/UIDevTool.h"
#include "game/shop/InAppPurchase.h"
#include "game/ui/AnimatedLayoutGroup.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/LanguageDropBox.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UILocalizationRefreshHub.h"
#include "game/ui/UISafeArea.h"
#include "game/ui/UIToggleButton.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewSwitch.h"
#include "game/ui/library/Indicator.h"
#include "game/ui/library/MessageModal.h"
#include "game/ui/library/UI_Controller.h"
#include "game/ui/library/WaitingSpinner.h"

namespace game {

using engine::Color;
using engine::Log;

namespace {

constexpr const char* kSource = "Setting_Modal";
// Set while the panel is enabled.
bool openSetting = false;
// Build places the parts relative to the page's centre, so with these sizes x runs from -330 to
// 330 and y from 590 at the top to -590 at the bottom.
constexpr float kPageWidth = 660;
constexpr float kPageHeight = 1180;
constexpr float kRowHeight = 64;
// Where the follow links' row sits when the point entry stands at its right.
constexpr float kSocialRowBesidePointX = -75;
const Color kInk = Color::FromRgba8(60, 52, 46);
const Color kPaper = Color::FromRgba8(255, 248, 236);
const Color kButton = Color::FromRgba8(250, 226, 180);
const Color kOn = Color::FromRgba8(120, 196, 110);
const Color kOff = Color::FromRgba8(200, 190, 176);

// The ids are string table keys, not shown text. The switch has no default, so the empty id after
// it answers a value outside the four cases.
const char* ToggleLabelId(ToggleType type) {
    switch (type) {
    case ToggleType::BGM:
        return "setting_bgm";
    case ToggleType::SFX:
        return "setting_sfx";
    case ToggleType::VIBE:
        return "setting_vibe";
    case ToggleType::MergeGuide:
        return "setting_merge_guide";
    }
    return "";
}

// Callers test the result for null before they use the spinner.
UIViews* Views() {
    return UIViews::Instance();
}

// Build passes an empty stringId for buttons whose caption is set in code afterwards, such as the
// glyphs and the language names.
engine::Button* SmallButton(const std::string& name, engine::Transform* parent, engine::Vec2 size,
                            engine::Vec2 position, std::string_view stringId) {
    auto* button = UIFactory::Button(name, parent, size, position, stringId, kButton);
    if (auto* label = button->transform().Find("txtLabel")) {
        auto* text = label->gameObject().GetComponent<engine::Text>();
        text->SetFontSize(24);
        text->SetColor(kInk);
    }
    button->gameObject().AddComponent<ButtonPress>();
    return button;
}

} // namespace

// --- the switches ----------------------------------------------------------------------------

void ToggleButton::Refresh() {
    // Takes the stored value without telling the channel, so repainting the switches when the
    // panel opens is not itself a change.
    value_ = SettingConfig::IsOn(type);
    Show();
}

void ToggleButton::OnToggle(bool on) {
    // The value is taken before the channel is told, so a listener that asks ToggleValue() during
    // the call already sees the new state.
    value_ = on;
    ToggleEventSO::Instance().ChangeToggle(type, value_);
    Show();
}

void ToggleButton::OnClick() {
    // With a slider the flip is asked of the slider and value_ is left alone here; Build hooks the
    // slider's onToggle to OnToggle, which takes the new value. Without a slider OnToggle runs
    // directly.
    if (slider) {
        slider->ChangeToggle(!value_);
    } else {
        OnToggle(!value_);
    }
}

void ToggleButton::Show() {
    // The slider draws the whole switch, and Build gives it the same two objects as its
    // backgrounds. The early return therefore leaves their visibility to the slider; the plain on
    // and off swap below serves only a switch that has none.
    if (slider) {
        slider->ShowLook(value_);
        return;
    }
    if (onState) {
        onState->SetActive(value_);
    }
    if (offState) {
        offState->SetActive(!value_);
    }
}

// --- the screen ------------------------------------------------------------------------------

bool Setting_Modal::IsOpenSetting() {
    return openSetting;
}

Setting_Modal* Setting_Modal::Current() {
    // The cast gives nullptr both when the controller finds no panel and when the panel it finds
    // is of another type, so callers need a single test.
    auto* panels = UI_Controller::GetUIController();
    return panels ? dynamic_cast<Setting_Modal*>(panels->Find(UIType::Setting_Modal)) : nullptr;
}

std::string Setting_Modal::GameVersionText() {
    return GameVersion::Text();
}

void Setting_Modal::RefreshToggles() {
    for (auto& toggle : toggles) {
        if (toggle) {
            toggle->Refresh();
        }
    }
}

void Setting_Modal::OnEnable() {
    // Build works on an active object, and a wake during layout must not subscribe, read the links
    // or mark the screen as open while parts are still missing.
    if (building_) {
        return;
    }
    // The links are read on the first real opening and kept for the panel's life. This has to come
    // before RefreshSocialBadges, which looks each reward up by its address in links_.
    if (!linksRead_) {
        links_ = SettingLinks::FromAssets();
        linksRead_ = true;
    }
    if (UI_Base::OnWillOpen) {
        UI_Base::OnWillOpen();
    }
    openSetting = true;
    UI_Base::OnEnable();
    // The stored values are painted before this panel's two listeners are attached, so nothing
    // raised while painting could reach them and be stored again.
    RefreshToggles();
    // Each change is stored and flushed at once while the screen is open.
    toggleStore_ = ToggleEventSO::Instance().ListenToggle(
        [this](ToggleType type, bool isOn) { config_.HandleToggleChange(type, isOn); });
    // A second listener on the same channel, which lets only MergeGuide through. It raises
    // SelectItem first, then shows the guide message on the board's message part or the out-game
    // one, whichever view is in front. With no InGameUI the event is still raised and only the
    // message is dropped.
    mergeGuide_ = ToggleEventSO::Instance().ListenToggle([](ToggleType type, bool isOn) {
        if (type != ToggleType::MergeGuide) {
            return;
        }
        GameEvents::SelectItem().Raise();
        auto* ui = InGameUI::Instance();
        if (!ui) {
            return;
        }
        if (ViewSwitch::IsInGame()) {
            if (auto* msg = ui->GameMsg()) {
                msg->ShowMergeGuideMessage(isOn);
            }
        } else if (auto* msg = ui->OutGameMsg()) {
            msg->ShowMergeGuideMessage(isOn);
        }
    });
    // The callback captures this and is registered under this as its key, so OnDisable must
    // unregister it with the same key. The direct call after it fills the labels for this opening
    // without waiting for a language change.
    UILocalizationRefreshHub::OnRegister(this, [this] { RefreshLabels(); });
    RefreshLabels();
    RefreshSocialBadges();
    CheckAdPopcorn();
}

void Setting_Modal::CheckAdPopcorn() {
    const auto code = SDKInitializer::AdCountryCode();
    Log::Info(kSource, "{}", code);
    ShowPointEntry(code);
}

void Setting_Modal::ShowPointEntry(const std::string& code) {
    if (!pointBox) {
        return;
    }
    // One code drives the box, the row and both marks. "JP" shows the box with the PayPay mark
    // alone and moves the row to x = -75; "US" hides the box and both marks and puts the row back
    // at x = 0. The row's own y is read and kept.
    const bool shown = code == "KR" || code == "JP";
    pointBox->SetActive(shown);
    // The follow links make room for the point entry beside them, and sit centred without it.
    if (socialRow) {
        auto& row = *socialRow->transform().rectTransform();
        row.SetAnchoredPosition({shown ? kSocialRowBesidePointX : 0.f, row.anchoredPosition().y});
    }
    if (npayIcon) {
        npayIcon->SetActive(code == "KR");
    }
    if (paypayIcon) {
        paypayIcon->SetActive(code == "JP");
    }
}

void Setting_Modal::OpenPointPage() {
    PlatformServices::Instance().adNetwork().OpenPointRewardPage("1.5");
}

void Setting_Modal::OnDisable() {
    // Build ends by hiding the panel with building_ still set, and that first hide must not play
    // the closing sound or undo subscriptions that were never made.
    if (building_) {
        return;
    }
    UI_Base::OnDisable();
    // Putting empty subscriptions in place ends both listeners. The next OnEnable makes new ones,
    // so repeated openings do not stack up listeners that would handle one press several times.
    toggleStore_ = {};
    mergeGuide_ = {};
    UILocalizationRefreshHub::OnUnregister(this);
    // The flag is tested before it is cleared, so the sound belongs to a screen that was really
    // open.
    if (openSetting) {
        openSetting = false;
        GameSound::PlayEffect("spawn", 0.5f);
    }
}

void Setting_Modal::OnDestroy() {
    // openSetting is shared by the whole program rather than held per panel, so a panel that is
    // not open leaves it as it is. Resetting report_ then takes the "settings" entry out of the
    // state report.
    if (isOpen()) {
        openSetting = false;
    }
    report_.Reset();
}

void Setting_Modal::RefreshLabels() {
    auto& strings = StringTables::Current();
    if (goBoardText) {
        // The caption names where the button leads, not where the player is: on the board it
        // offers home, elsewhere it offers the board.
        goBoardText->SetText(
            strings.Get(ViewSwitch::IsInGame() ? "setting_home" : "setting_board"));
    }
    if (txtUserId) {
        auto& games = PlatformServices::Instance().gameService();
        // Without a signed-in player the label is not written and keeps the text it had.
        if (games.IsAuthenticated()) {
            txtUserId->SetText(strings.Get("setting_player_id") + ": " + games.LocalPlayerId());
        }
    }
    if (txtVersion) {
        txtVersion->SetText(GameVersionText());
    }
}

void Setting_Modal::RefreshSocialBadges(bool animate) {
    // The first pass sets every badge and collects the taken links that are direct children of the
    // row; the second moves them. The passes stay apart because the second judges the other links
    // by whether their badges are active, which has to be settled for all of them first.
    std::vector<engine::Transform*> taken;
    for (size_t i = 0; i < socialBadges.size(); ++i) {
        if (!socialBadges[i]) {
            continue;
        }
        bool canUse = !SettingLinks::SocialRewardTaken(links_.socialUrls[i]);
        socialBadges[i]->OnIndicator(canUse);
        auto* link = socialBadges[i]->transform().parent();
        if (!canUse && link && socialRow && link->parent() == &socialRow->transform()) {
            taken.push_back(link);
        }
    }
    if (!socialRow) {
        return;
    }
    // The links whose gift was taken go behind the ones that still give one: at once when the
    // panel opens, sliding when a gift was just taken.
    auto& row = socialRow->transform();
    // A taken link moves only if a link that still gives stands after it. With A B C D and B, C
    // taken, B goes last (A C D B), then C (A D B C), so the taken ones keep their order. With
    // only D taken nothing moves, and calling this again leaves a sorted row untouched.
    for (auto* link : taken) {
        bool giverAfter = false;
        for (int i = link->GetSiblingIndex() + 1; i < row.childCount(); ++i) {
            auto* badge = row.GetChild(i)->Find("rewardIndicator");
            giverAfter = giverAfter || (badge && badge->gameObject().activeSelf());
        }
        if (!giverAfter) {
            continue;
        }
        if (animate && socialRow->gameObject().activeInHierarchy()) {
            StartTask(*this, AnimatedLayoutExtensions::AnimatedSetAsLastSibling(*link));
            return; // one slide at a time: the row takes no second request meanwhile
        }
        link->SetAsLastSibling();
    }
}

void Setting_Modal::OnApplicationPause(bool paused) {
    // Back from the browser: an armed link gives its reward once.
    if (paused) {
        // The same callback reports leaving and returning; only the return, with paused false,
        // pays.
        return;
    }
    // More than one link may be armed by the time the game comes back, so all are looked at. The
    // check against paying twice lies in GiveSocialReward, which answers true only when it has
    // paid.
    for (size_t i = 0; i < socialArmed_.size(); ++i) {
        if (!socialArmed_[i]) {
            continue;
        }
        if (links_.GiveSocialReward(links_.socialUrls[i])) {
            socialArmed_[i] = false;
            Log::Info(kSource, "Invoke");
        }
    }
    // Asks for the animated reorder, so the player sees the link that just paid slide behind the
    // others.
    RefreshSocialBadges(true);
}

void Setting_Modal::OnClickGoHome() {
    // The flag is looked up with find, so a content that has no entry yet counts as locked, the
    // same as one stored as false.
    const bool opened = [] {
        const auto& flags = RecordView::GetContentsData().UnLockContents;
        auto it = flags.find(UnLockContent::OutGame);
        return it != flags.end() && it->second;
    }();
    // Either the unlocked street or enough gold is sufficient. While it is locked, 449 gold gives
    // the hint and the "full" sound with the panel left open, and 450 switches the view and closes
    // the panel. The gold is only compared here, not spent.
    if (opened || RecordView::GetAssetData().Gold >= kGoHomeGold) {
        if (ViewSwitch::IsInGame()) {
            ViewSwitch::ToOutGame();
        } else {
            ViewSwitch::ToInGame();
        }
        Close();
        return;
    }
    if (auto* ui = InGameUI::Instance(); ui && ui->GameMsg()) {
        ui->GameMsg()->HomeGuideText();
    }
    GameSound::PlayEffect("full", 0.5f);
}

void Setting_Modal::Confirm(const char* titleId, const char* messageId,
                            std::function<void()> next) {
    auto* panels = UI_Controller::GetUIController();
    auto* modal = panels
                      ? panels->Open<MessageModal>(UIType::MessageModal, UI_Controller::kPopupLayer)
                      : nullptr;
    // When the modal cannot be opened, next is not run, so saving, recovering or deleting never
    // starts without the player's confirmation.
    if (!modal) {
        return;
    }
    engine::Ref<MessageModal> ref(modal);
    modal->SetupMessage(titleId, messageId);
    modal->SetupBtn({{"btn_confirm",
                      [ref, next = std::move(next)] {
                          // The modal is closed before next runs, because the cloud actions open
                          // the waiting spinner straight away and the question should be gone by
                          // then. The Ref is tested since the modal may have been destroyed before
                          // the tap is handled.
                          if (ref) {
                              ref->Close();
                          }
                          next();
                      }},
                     {"btn_cancel", [ref] {
                          if (ref) {
                              ref->Close();
                          }
                      }}});
}

void Setting_Modal::ShowWaiting() {
    if (auto* panels = UI_Controller::GetUIController()) {
        if (auto* spinner = panels->Open<WaitingSpinner>(UIType::WaitingSpinner, "Waiting")) {
            spinner->Message("Waiting");
        }
    }
}

void Setting_Modal::ShowResult(const std::string& text, bool restart) {
    // The result goes on the spinner as it stands; its confirm button restarts the game or
    // closes the spinner.
    auto* views = Views();
    // Works on the spinner kept in the views, since the result may arrive after the player has
    // closed it. In that case it is opened again.
    auto* spinner = views ? views->waitingSpinner.get() : nullptr;
    if (!spinner) {
        return;
    }
    if (!spinner->isOpen()) {
        ShowWaiting();
    }
    // The text has to follow ShowWaiting, which writes "Waiting" on the spinner and would
    // otherwise cover the result.
    spinner->Message(text);
    spinner->ActivateBtn(restart);
}

void Setting_Modal::OnClickSave() {
    // The Ref turns empty when the panel is destroyed. It is tested once when the player confirms
    // and again when the cloud answers, because either can come after the panel has gone.
    engine::Ref<Setting_Modal> self(this);
    Confirm("btn_save", "des_save", [self] {
        if (!self) {
            return;
        }
        self->ShowWaiting();
        // Both outcomes share this helper. It holds its own copy of the Ref, so the cloud service
        // can keep the callbacks after this function has returned.
        auto done = [self](const char* text) {
            if (self) {
                self->ShowResult(text, false);
            }
        };
        CloudServiceInstance::Instance().SaveRecordAndCopy(CloudAction(
            CloudAction::ActionType::Save, [done] { done("Save Complete"); },
            [done] { done("Save Fail"); }));
    });
}

void Setting_Modal::OnClickRecovery() {
    engine::Ref<Setting_Modal> self(this);
    Confirm("btn_recovery", "des_recovery", [self] {
        if (!self) {
            return;
        }
        self->ShowWaiting();
        // The copy is looked at first; without one nothing changes, and the player is told.
        [](engine::Ref<Setting_Modal> screen) -> engine::Task<> {
            // The panel comes in as a parameter because a coroutine keeps its parameters in its
            // own frame. A capture would live in the lambda object, which is a temporary destroyed
            // at the end of the statement while the task may still be waiting.
            auto& cloud = CloudServiceInstance::Instance();
            co_await cloud.IsAuthenticate();
            auto has = co_await cloud.CheckCloudCopy();
            // The panel may have been destroyed during the two waits. Recovery is then not started
            // at all, since nobody could be told the outcome or offered the restart.
            if (!screen) {
                co_return;
            }
            auto& strings = StringTables::Current();
            // The answer has three states: empty means the check itself failed, false means it
            // worked and found no copy, and true lets the recovery go on. Testing has before *has
            // keeps a failed check from being reported as a missing copy.
            if (!has) {
                Log::Error(kSource, "[Google] the cloud copy could not be checked");
                screen->ShowResult("Recovery Fail<br>" + strings.Get("setting_cloud_unreachable"),
                                   false);
                co_return;
            }
            if (!*has) {
                Log::Info(kSource, "[Google] there is no cloud copy");
                screen->ShowResult("Recovery Fail<br>" + strings.Get("setting_no_cloud_copy"),
                                   false);
                co_return;
            }
            // These callbacks may run after the coroutine has ended, so they hold their own Ref
            // and fetch the string table again instead of using the local strings reference. Only
            // success asks for the restart button.
            cloud.Recovery(CloudAction(
                CloudAction::ActionType::Recovery,
                [screen] {
                    if (screen) {
                        screen->ShowResult("Recovery Complete<br>Restart Game", true);
                    }
                },
                [screen] {
                    if (screen) {
                        screen->ShowResult("Recovery Fail<br>" +
                                               StringTables::Current().Get("setting_cloud_damaged"),
                                           false);
                    }
                }));
        }(self)
                                                     .Forget();
    });
}

void Setting_Modal::OnClickDelete() {
    engine::Ref<Setting_Modal> self(this);
    Confirm("btn_delete", "des_delete", [self] {
        if (!self) {
            return;
        }
        self->ShowWaiting();
        // Unlike the save helper this one carries the restart choice: a finished delete offers the
        // restart, a failed one leaves the game running as it was.
        auto done = [self](const char* text, bool restart) {
            if (self) {
                self->ShowResult(text, restart);
            }
        };
        CloudServiceInstance::Instance().Delete(CloudAction(
            CloudAction::ActionType::Delete,
            [done] { done("Delete Complete<br>Restart Game", true); },
            [done] { done("Delete Fail", false); }));
    });
}

std::string Setting_Modal::FeedbackLink(const SettingLinks& links) {
    auto& platform = PlatformServices::Instance();
    auto& device = platform.device();
    std::string info;
    info += "Device Model: " + device.DeviceModel() + "\n";
    info += "Device OS: " + device.OperatingSystem() + "\n";
    info += "Version_Platform: " + device.AppVersion() + "_" + device.PlatformName() + "\n";
    // The level is read only when a record is loaded; before that the line stays in the mail with
    // nothing after its title.
    info += "Level: " +
            (RecordView::IsLoaded() ? std::to_string(RecordView::GetLevelData().Level)
                                    : std::string()) +
            "\n";
    info += "Game: Quillory";
    if (platform.gameService().IsAuthenticated()) {
        info += "User_ID" + platform.gameService().LocalPlayerId();
    }
    std::string subject;
    // The indexes follow the order of subjectNames: 0 Korean, 1 English, 2 Simplified Chinese, 3
    // Japanese. Any other language code takes the English subject.
    switch (LanguageDropBox::CurrentLangCode()) {
    case LangCodes::Kr:
        subject = links.subjectNames[0];
        break;
    case LangCodes::Cn:
        subject = links.subjectNames[2];
        break;
    case LangCodes::Jp:
        subject = links.subjectNames[3];
        break;
    default:
        subject = links.subjectNames[1];
        break;
    }
    std::string body = "\n\n\nDevice Information:\n" + info + "\n\nRecent Exceptions:\n" +
                       ExceptionLogger::GetRecentExceptionsAsString() + "\n";
    // Subject and body are encoded separately, while the separators between them stay raw. An "&"
    // or a line break inside the collected text therefore cannot end its field early.
    return "mailto:" + links.supportMail + "?subject=" + engine::UrlEncode(subject) +
           "&body=" + engine::UrlEncode(body);
}

void Setting_Modal::OnClickFeedback() {
    // Without an address the link would open a mail with no recipient, so the press is logged and
    // dropped.
    if (links_.supportMail.empty()) {
        Log::Warn(kSource, "no support address is set; the mail is not opened");
        return;
    }
    if (!PlatformServices::Instance().device().OpenUrl(FeedbackLink(links_))) {
        Log::Warn(kSource, "the support mail could not be opened");
    }
}

std::string Setting_Modal::PolicyLink(const SettingLinks& links, int type) {
    // The suffix is joined straight to the stored address, so a base ending in "terms" becomes one
    // ending in "terms-kr". Languages other than Japanese and Korean, Chinese included, get the
    // English page.
    const auto& base = type == 0 ? links.privacyUrl : links.termsUrl;
    switch (LanguageDropBox::CurrentLangCode()) {
    case LangCodes::Jp:
        return base + "-jp";
    case LangCodes::Kr:
        return base + "-kr";
    default:
        return base + "-en";
    }
}

void Setting_Modal::OnClickPolicy(int type) {
    if (!PlatformServices::Instance().device().OpenUrl(PolicyLink(links_, type))) {
        Log::Warn(kSource, "the page could not be opened");
    }
}

void Setting_Modal::OnClickSocial(int idx) {
    // The range is checked while idx is still signed; a negative value cast to size_t would turn
    // into a huge index.
    if (idx < 0 || idx >= static_cast<int>(links_.socialUrls.size())) {
        return;
    }
    GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
    const auto& url = links_.socialUrls[static_cast<size_t>(idx)];
    // Armed once; the return to the game gives the reward once and disarms it.
    if (!SettingLinks::SocialRewardTaken(url)) {
        socialArmed_[static_cast<size_t>(idx)] = true;
    }
    if (!PlatformServices::Instance().device().OpenUrl(url)) {
        Log::Warn(kSource, "the link could not be opened");
    }
    RefreshSocialBadges();
}

void Setting_Modal::OnClickRestore() {
    auto* views = Views();
    if (!views || !views->waitingSpinner) {
        return;
    }
    auto* panels = UI_Controller::GetUIController();
    auto* opened =
        panels ? panels->Open<WaitingSpinner>(UIType::WaitingSpinner, "Waiting") : nullptr;
    if (opened == nullptr) {
        return;
    }
    engine::Ref<WaitingSpinner> spinner(opened);
    spinner->Message("Waiting");
    engine::Ref<Setting_Modal> self(this);
    InAppPurchase::GetInstance().Restore([spinner, self](bool ok) {
        // Both are needed from here on: the spinner to show the result and the panel as the owner
        // of the closing task.
        if (!spinner || !self) {
            return;
        }
        spinner->Message(ok ? "Success" : "Fail");
        // Leaves the result readable for one second of real time, which does not depend on the
        // game's time scale. The spinner is passed as a parameter so that it lives in the
        // coroutine's frame, and it is tested again after the wait because it may have been closed
        // or destroyed meanwhile.
        StartTask(*self, [](engine::Ref<WaitingSpinner> s) -> engine::Task<> {
            co_await engine::Tasks::Delay(1, engine::TimeKind::Real);
            if (s && s->isOpen()) {
                s->Close();
            }
        }(spinner));
    });
}

// --- layout ----------------------------------------------------------------------------------

Setting_Modal* Setting_Modal::Build(UIViews& views, engine::Transform* buttonParent) {
    // Without a controller the panel is laid under the views themselves, and the registration at
    // the end is skipped.
    auto* panels = views.uiController.get();
    // The panel lies under the library's controller, beside the other panels; its parts are
    // laid out while it is shown so that their components wake with their sizes, then it is
    // handed to the controller hidden.
    auto* root = UIFactory::Fill(kName, panels ? &panels->transform() : &views.transform());
    auto* view = root->AddComponent<Setting_Modal>();
    view->building_ = true;
    view->tweenType = TweenType::Popup;
    view->useDim = true;
    view->dimClickClose = true;

    auto* page = UIFactory::Rect("Panel", &root->transform(), {kPageWidth, kPageHeight});
    UIFactory::Panel(page, kPaper);
    auto* pt = &page->transform();
    // y is a cursor that each section lowers before placing its parts, so changing one step shifts
    // everything below it. It starts at 590 - 56 = 534, reaches 438 for the switches and 268 for
    // the view switch, and ends at -356 for the language row. The version label is placed from the
    // bottom edge instead.
    float y = kPageHeight / 2 - 56;
    UIFactory::Label("txtTitle", pt, {kPageWidth - 160, 60}, {0, y}, "setting_title", 38, kInk);
    auto* close = UIFactory::Button("btnClose", pt, {64, 64}, {kPageWidth / 2 - 48, y}, "",
                                    Color::FromRgba8(200, 120, 110));
    if (auto* label = close->transform().Find("txtLabel")) {
        label->gameObject().GetComponent<engine::Text>()->SetText("\u2715");
    }
    engine::Ref<Setting_Modal> self(view);
    // Wraps an action so that a click arriving after the panel is destroyed does nothing. Handlers
    // built with it hold a Ref, not the raw pointer.
    auto on = [self](auto action) {
        return [self, action] {
            if (self) {
                action(*self);
            }
        };
    };
    view->clicks_ += close->onClick.Subscribe(on([](Setting_Modal& s) { s.Close(); }));

    // The four switches, two a row.
    y -= 96;
    const ToggleType types[] = {ToggleType::BGM, ToggleType::SFX, ToggleType::VIBE,
                                ToggleType::MergeGuide};
    // i / 2 is an integer division and picks the row, i % 2 the column. Items 0 and 1 lie at y =
    // 438, items 2 and 3 one step of 80 lower at y = 358, with x at -160 and 160.
    for (size_t i = 0; i < 4; ++i) {
        const float x = i % 2 == 0 ? -160.f : 160.f;
        const float rowY = y - static_cast<float>(i / 2) * (kRowHeight + 16);
        const auto name = std::string("toggle_") + std::string(ToggleKey(types[i]));
        auto* cell = UIFactory::Rect(name, pt, {300, kRowHeight}, {x, rowY});
        UIFactory::Label("txtName", &cell->transform(), {170, kRowHeight}, {-60, 0},
                         ToggleLabelId(types[i]), 26, kInk);
        // The kit's sliding switch: a track in the on or off colour with its word, and a knob
        // that sits at the far end of the word.
        auto* button = UIFactory::Rect("btnToggle", &cell->transform(), {120, 52}, {80, 0});
        UIFactory::Panel(button, kOff);
        auto* toggle = cell->AddComponent<ToggleButton>();
        toggle->type = types[i];
        auto* onGo = UIFactory::Rect("onState", &button->transform(), {120, 52});
        UIFactory::Panel(onGo, kOn);
        UIFactory::Label("txtOn", &onGo->transform(), {76, 52}, {-20, 0}, "setting_on", 22,
                         Color::White());
        // The off part has no panel of its own; the track behind it is already painted in the off
        // colour and shows through.
        auto* offGo = UIFactory::Rect("offState", &button->transform(), {120, 52});
        UIFactory::Label("txtOff", &offGo->transform(), {76, 52}, {20, 0}, "setting_off", 22, kInk);
        auto* knob = UIFactory::Rect("handle", &button->transform(), {40, 44});
        // Both anchors lie on the middle of the track's left edge, so the knob's position counts
        // from that edge.
        knob->transform().rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
        UIFactory::Panel(knob, Color::White());
        // The switch measures its parts when it wakes, so they are given before.
        button->SetActive(false);
        auto* slider = button->AddComponent<UIToggleButton>();
        slider->bgOn = onGo;
        slider->bgOff = offGo;
        slider->handle = knob;
        button->SetActive(true);
        toggle->onState = onGo;
        toggle->offState = offGo;
        toggle->slider = slider;
        engine::Ref<ToggleButton> t(toggle);
        // This is the way back from the slider to the stored setting: a press ends in OnToggle,
        // which tells the channel. It holds a Ref because the slider and the switch are separate
        // components.
        slider->onToggle = [t](bool on) {
            if (t) {
                t->OnToggle(on);
            }
        };
        view->toggles[i] = toggle;
    }

    // The view switch.
    y -= 2 * (kRowHeight + 16) + 10;
    auto* home = SmallButton("btnGoHome", pt, {300, kRowHeight}, {0, y}, "");
    // Only the label is kept here; RefreshLabels picks its caption from the view in front each
    // time the panel opens.
    view->goBoardText =
        home->transform().Find("txtLabel")->gameObject().GetComponent<engine::Text>();
    view->clicks_ += home->onClick.Subscribe(on([](Setting_Modal& s) { s.OnClickGoHome(); }));

    // The account: the cloud copy and the player id.
    y -= 90;
    UIFactory::Label("txtAccount", pt, {kPageWidth - 80, 40}, {0, y}, "setting_account", 28, kInk);
    y -= 60;
    auto* save = SmallButton("btnCloudSave", pt, {196, kRowHeight}, {-206, y}, "btn_save");
    auto* recovery = SmallButton("btnRecovery", pt, {196, kRowHeight}, {0, y}, "btn_recovery");
    auto* remove = SmallButton("btnDelete", pt, {196, kRowHeight}, {206, y}, "btn_delete");
    view->clicks_ += save->onClick.Subscribe(on([](Setting_Modal& s) { s.OnClickSave(); }));
    view->clicks_ += recovery->onClick.Subscribe(on([](Setting_Modal& s) { s.OnClickRecovery(); }));
    view->clicks_ += remove->onClick.Subscribe(on([](Setting_Modal& s) { s.OnClickDelete(); }));
    y -= 56;
    view->txtUserId =
        UIFactory::Label("txtUserId", pt, {kPageWidth - 80, 36}, {0, y}, "", 20, kInk);

    // Support, pages and purchases.
    y -= 60;
    auto* feedback =
        SmallButton("btnFeedback", pt, {196, kRowHeight}, {-206, y}, "setting_feedback");
    auto* privacy = SmallButton("btnPrivacy", pt, {196, kRowHeight}, {0, y}, "setting_privacy");
    auto* terms = SmallButton("btnTerms", pt, {196, kRowHeight}, {206, y}, "setting_terms");
    view->clicks_ += feedback->onClick.Subscribe(on([](Setting_Modal& s) { s.OnClickFeedback(); }));
    view->clicks_ += privacy->onClick.Subscribe(on([](Setting_Modal& s) { s.OnClickPolicy(0); }));
    view->clicks_ += terms->onClick.Subscribe(on([](Setting_Modal& s) { s.OnClickPolicy(1); }));
    y -= 80;
    auto* restore = SmallButton("btnRestore", pt, {300, kRowHeight}, {0, y}, "setting_restore");
    view->clicks_ += restore->onClick.Subscribe(on([](Setting_Modal& s) { s.OnClickRestore(); }));

    // The social links, each with its gift badge.
    y -= 80;
    UIFactory::Label("txtSocial", pt, {kPageWidth - 80, 36}, {0, y}, "setting_social", 24, kInk);
    y -= 56;
    const char* glyphs[] = {"\u25B6", "\u25A3", "\u266A", "\u263A"};
    // The links sit in a row whose reordering slides: a link whose gift was taken moves to
    // the row's end, so the ones that still give something come first.
    auto* socialRow =
        UIFactory::Rect("socials", pt, {4 * 110 + 3 * 10, kRowHeight}, {kSocialRowBesidePointX, y});
    // The row is 4 * 110 + 3 * 10 = 470 wide, exactly four buttons with their gaps. The layout
    // group sets their places but not their sizes, so each keeps its 110 by 64.
    auto* rowLayout = socialRow->AddComponent<engine::HorizontalLayoutGroup>();
    rowLayout->SetSpacing(10);
    rowLayout->SetChildAlignment(engine::TextAnchor::MiddleLeft);
    rowLayout->SetChildControlWidth(false);
    rowLayout->SetChildControlHeight(false);
    view->socialRow = socialRow->AddComponent<AnimatedLayoutGroup>();
    for (int i = 0; i < 4; ++i) {
        auto* link = SmallButton("btnSocial_" + std::to_string(i), &socialRow->transform(),
                                 {110, kRowHeight}, {}, "");
        link->transform()
            .Find("txtLabel")
            ->gameObject()
            .GetComponent<engine::Text>()
            ->SetText(glyphs[i]);
        // RefreshSocialBadges finds this object by the name "rewardIndicator" when it decides
        // whether a link still gives something, so both places must use the same name.
        auto* badge = UIFactory::Rect("rewardIndicator", &link->transform(), {26, 26}, {46, 26});
        UIFactory::Panel(badge, Color::FromRgba8(220, 70, 60));
        // Badge and click handler keep the link's original number, which is also its index in
        // socialUrls. Sliding a link to the row's end changes its sibling index but not this
        // number, so it still opens and rewards the right address.
        view->socialBadges[static_cast<size_t>(i)] = badge->AddComponent<Indicator>();
        view->clicks_ += link->onClick.Subscribe(on([i](Setting_Modal& s) { s.OnClickSocial(i); }));
    }

    // The partner's point-reward page, in the regions that have it.
    auto* point = SmallButton("pointBox", pt, {150, 48}, {kPageWidth / 2 - 90, y}, "");
    view->pointBox = &point->gameObject();
    auto* npay = UIFactory::Label("npayIcon", &point->transform(), {140, 40}, {}, "", 20, kInk);
    npay->SetText("N Pay");
    view->npayIcon = &npay->gameObject();
    auto* paypay = UIFactory::Label("paypayIcon", &point->transform(), {140, 40}, {}, "", 20, kInk);
    paypay->SetText("PayPay");
    view->paypayIcon = &paypay->gameObject();
    view->clicks_ += point->onClick.Subscribe(on([](Setting_Modal& s) { s.OpenPointPage(); }));
    // Stays hidden until ShowPointEntry has a country code to judge by, which happens at each
    // opening.
    point->gameObject().SetActive(false);

    // The language.
    y -= 86;
    UIFactory::Label("txtLanguage", pt, {kPageWidth - 80, 36}, {0, y}, "setting_language", 24,
                     kInk);
    y -= 56;
    auto* langRow = UIFactory::Rect("language", pt, {kPageWidth - 40, kRowHeight}, {0, y});
    view->language = langRow->AddComponent<LanguageDropBox>();
    // The position in this list is the number handed to ChangedValue, so the order must match the
    // one the drop box uses.
    const char* languageNames[] = {"English", "한국어", "日本語", "简体中文", "繁體中文"};
    for (int i = 0; i < 5; ++i) {
        // Buttons 118 wide at steps of 124 have their centres at -248, -124, 0, 124 and 248. They
        // span -307 to 307, inside the row's 620.
        auto* lang = SmallButton("btnLang_" + std::to_string(i), &langRow->transform(), {118, 56},
                                 {-248.f + 124.f * static_cast<float>(i), 0}, "");
        lang->transform()
            .Find("txtLabel")
            ->gameObject()
            .GetComponent<engine::Text>()
            ->SetText(languageNames[i]);
        view->clicks_ += lang->onClick.Subscribe(on([i](Setting_Modal& s) {
            if (s.language) {
                s.language->ChangedValue(i);
            }
        }));
    }

    // The version; tapped often enough it offers the developer tool's pad.
    view->txtVersion =
        UIFactory::Label("txtVersion", pt, {400, 36}, {0, -kPageHeight / 2 + 36}, "", 20, kInk);
    UIDevTool::AttachLocker(view->txtVersion->gameObject());

    // The gear that opens the screen.
    if (buttonParent) {
        auto* layer = UIFactory::Fill("settingButton", buttonParent);
        layer->AddComponent<engine::Canvas>()->SetSortingOrder(30);
        layer->AddComponent<UISafeArea>();
        auto* gear = UIFactory::Button("btnSetting", &layer->transform(), {56, 48}, {-40, -100}, "",
                                       kButton);
        gear->transform().rectTransform()->SetAnchors({1, 1}, {1, 1});
        // The position is set again because it is measured from the anchors, which now lie in the
        // top right corner: 40 to the left and 100 down from there.
        gear->transform().rectTransform()->SetAnchoredPosition({-40, -100});
        gear->transform()
            .Find("txtLabel")
            ->gameObject()
            .GetComponent<engine::Text>()
            ->SetText("\u2699");
        // The handler captures nothing and asks for the controller at each press. Its subscription
        // still belongs to the panel's clicks_, so it lasts as long as the panel does.
        view->clicks_ += gear->onClick.Subscribe([] {
            if (auto* controller = UI_Controller::GetUIController()) {
                controller->OpenSetting();
            }
        });
    }

    // The dump's view of the switches and the language.
    view->report_ = engine::StateReport::Add("settings", [] {
        nlohmann::ordered_json out;
        out["BGM"] = SettingConfig::BGM();
        out["SFX"] = SettingConfig::SFX();
        out["VIBE"] = SettingConfig::VIBE();
        out["MergeGuide"] = SettingConfig::MergeGuide();
        out["language"] =
            std::string(LocaleCodeOf(static_cast<int>(LanguageDropBox::CurrentLangCode())));
        return out;
    });

    // The order matters: hiding comes first, while building_ still makes OnDisable return early,
    // then the flag is cleared so that the next enable is a real opening. The controller receives
    // the panel only once it is complete and hidden.
    root->SetActive(false);
    view->building_ = false;
    if (panels) {
        panels->Register(*view);
    }
    return view;
}

} // namespace game
