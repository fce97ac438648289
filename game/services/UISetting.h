#pragma once
// The settings screen ("setting" in the screen registry), opened from the HUD's gear button
// and closed by the back key like every stacked screen. It carries the player's four switches
// (stored at once, each silencing its part), the view switch, the cloud copy's save, recovery
// and delete behind their confirms, the support mail, the privacy and terms pages, the
// rewarded social links, the player id, purchase restore, the language and the version label
// (the developer tool's tap area).

#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/SettingConfig.h"
#include "game/services/SettingLinks.h"
#include "game/ui/ViewController.h"

namespace game {

class UIViews;
class LanguageDropBox;

// One switch: its stored value, the on and off looks, and the toggle channel it tells.
class ToggleButton : public engine::Component {
public:
    ToggleType type = ToggleType::BGM;
    engine::Ref<engine::GameObject> onState;
    engine::Ref<engine::GameObject> offState;
    bool ToggleValue() const { return value_; }
    // Reads the stored value and shows its look.
    void Refresh();
    // The tap: flips, tells the channel, shows the new look.
    void OnClick();

private:
    void Show();
    bool value_ = true;
};

class UISetting : public ViewController {
public:
    static constexpr const char* kName = "setting";
    // The gold from which the view switch works before the street was ever opened.
    static constexpr int64_t kGoHomeGold = 450;

    // Whether the settings screen is open (the board ignores touches meanwhile).
    static bool IsOpenSetting();
    // Opens it from anywhere; nothing before the game scene has built it.
    static void OpenSetting();

    // Parts, laid out by Build.
    std::array<engine::Ref<ToggleButton>, 4> toggles;
    engine::Ref<engine::Text> goBoardText;
    engine::Ref<engine::Text> txtUserId;
    engine::Ref<engine::Text> txtVersion;
    std::array<engine::Ref<engine::GameObject>, 4> socialBadges;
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

    // Lays the screen out in the registry, hidden, and the gear button under `buttonParent`.
    static UISetting* Build(UIViews& views, engine::Transform* buttonParent);

protected:
    void Init() override;
    void OnWillOpen() override;
    void OnClose() override;
    void OnApplicationPause(bool paused) override;

private:
    // The spinner, then the result in the message dialog; `restart` relaunches on its confirm.
    void ShowWaiting();
    void ShowResult(const std::string& text, bool restart);
    void Confirm(const char* titleId, const char* messageId, std::function<void()> next);
    void RefreshLabels();
    void RefreshSocialBadges();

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
