#pragma once
// A presenter without a window: it answers every sheet by itself on a later frame, as a player
// who always makes the same choice would. Tests set the choices and read what was shown.

#include <string>
#include <vector>

#include "engine/platform/IPlatformPresenter.h"
#include "engine/platform/ServiceQueue.h"

namespace engine {

class AutoPresenter : public IPlatformPresenter {
public:
    AutoPresenter();

    // The choices it makes. A test ad is watched to its end after its countdown unless
    // closeAdEarly is set, in which case it is closed at once.
    PurchaseSheetChoice purchaseChoice = PurchaseSheetChoice::Buy;
    bool closeAdEarly = false;
    bool grantPermission = true;
    UpdateDialogChoice optionalUpdateChoice = UpdateDialogChoice::NextTime;

    void ShowPurchaseSheet(const PurchaseSheet& sheet,
                           std::function<void(PurchaseSheetChoice)> answer) override;
    void ShowTestAd(const TestAd& ad, std::function<void(bool watchedToEnd)> answer) override;
    void ShowPermissionDialog(const PermissionDialog& dialog,
                              std::function<void(bool granted)> answer) override;
    void ShowUpdateDialog(const UpdateDialog& dialog,
                          std::function<void(UpdateDialogChoice)> answer) override;
    void ShowAudioIcon(const AudioIcon& icon) override;
    void HideAudioIcon(const std::string& placement) override;

    // One line per sheet shown, such as "purchase qz_dia_01" or "ad mediation".
    const std::vector<std::string>& shown() const { return shown_; }
    const std::vector<std::string>& audioIcons() const { return audioIcons_; }

private:
    ServiceQueue queue_{"AutoPresenter"};
    std::vector<std::string> shown_;
    std::vector<std::string> audioIcons_;
};

} // namespace engine
