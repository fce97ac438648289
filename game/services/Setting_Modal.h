#pragma once
// The settings screen: the UI library's Setting_Modal panel (object "setting" under the
// library's controller), opened from the HUD's gear through UI_Controller::OpenSetting and
// closed by the back key, its close button or a tap on its backdrop. It carries the player's
// four switches (stored at once, each silencing its part), the view switch, the cloud copy's
// save, recovery and delete behind the library's confirm modal with their results on the
// waiting spinner, the support mail, the privacy and terms pages, the rewarded social links
// (their badges blink), the player id, purchase restore, the language and the version label
// (the developer tool's tap area).

#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/SettingConfig.h"
#include "game/services/SettingLinks.h"
#include "game/ui/library/UI_Base.h"

namespace game {

class UIViews;
class LanguageDropBox;
class AnimatedLayoutGroup;
class Indicator;
class UIToggleButton;

// One switch: its stored value and the toggle channel it tells. Its look and its press are the
// kit's sliding switch (`slider`, whose on and off backgrounds are `onState` and `offState`).
class ToggleButton : public engine::Component {
public:
    ToggleType type = ToggleType::BGM;
    engine::Ref<engine::GameObject> onState;
    engine::Ref<engine::GameObject> offState;
    engine::Ref<UIToggleButton> slider;
    bool ToggleValue() const { return value_; }
    // Reads the stored value and shows its look.
    void Refresh();
    // The press (the slider's onToggle): takes the new value and tells the channel.
    void OnToggle(bool on);
    // A press from code: flips as a tap on the switch does.
    void OnClick();

private:
    void Show();
    bool value_ = true;
};

class Setting_Modal : public UI_Base {
public:
    // The panel's object, the root of its script paths.
    static constexpr const char* kName = "setting";
    // The gold from which the view switch works before the street was ever opened.
    static constexpr int64_t kGoHomeGold = 450;

    UIType uiType() const override { return UIType::Setting_Modal; }

    // True while the panel is enabled (the board ignores touches meanwhile).
    static bool IsOpenSetting();
    // The game scene's panel, or nullptr.
    static Setting_Modal* Current();

    // Parts, laid out by Build.
    std::array<engine::Ref<ToggleButton>, 4> toggles;
    engine::Ref<engine::Text> goBoardText;
    engine::Ref<engine::Text> txtUserId;
    engine::Ref<engine::Text> txtVersion;
    // The social links' gift badges, and the row that puts the links whose gift was taken last.
    std::array<engine::Ref<Indicator>, 4> socialBadges;
    engine::Ref<AnimatedLayoutGroup> socialRow;
    engine::Ref<LanguageDropBox> language;
    // The partner's point-reward entry and its two regional marks.
    engine::Ref<engine::GameObject> pointBox, npayIcon, paypayIcon;

    // The buttons' actions.
    void OnClickGoHome();
    void OnClickSave();
    void OnClickRecovery();
    void OnClickDelete();
    void OnClickFeedback();
    // 0 privacy, otherwise terms.
    void OnClickPolicy(int type);
    void OnClickSocial(int idx);
    void OnClickRestore();
    // Shows the point-reward entry in the regions that have it ("KR", "JP"), hides it elsewhere.
    void CheckAdPopcorn();
    void ShowPointEntry(const std::string& regionCode);
    void OpenPointPage();

    // The support mail's link with this build, device, player and recent errors.
    static std::string FeedbackLink(const SettingLinks& links);
    // The privacy or terms page with the language's suffix.
    static std::string PolicyLink(const SettingLinks& links, int type);
    // The version label: "ver." + the application version + "_(" + the build number + ")".
    static std::string GameVersionText();

    // Lays the panel out under the library's controller, hidden and registered there, and the
    // gear under `buttonParent`.
    static Setting_Modal* Build(UIViews& views, engine::Transform* buttonParent);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    // The spinner, then the result in the message dialog; `restart` relaunches on its confirm.
    void ShowWaiting();
    void ShowResult(const std::string& text, bool restart);
    void Confirm(const char* titleId, const char* messageId, std::function<void()> next);
    void RefreshLabels();
    void RefreshToggles();
    void RefreshSocialBadges(bool animate = false);

    bool building_ = false;
    bool linksRead_ = false;
    SettingLinks links_;
    SettingConfig config_;
    std::array<bool, 4> socialArmed_{};
    engine::Subscription toggleStore_;
    engine::Subscription mergeGuide_;
    engine::Subscription localeChanged_;
    engine::SubscriptionSet clicks_;
    engine::Subscription report_;
};

} // namespace game
