#pragma once
// The in-window sheets of the local services (the sandbox purchase sheet, the test ad, the
// permission dialog, the update dialog, the audio-ad icon). The UI implements it; the services
// only ask and wait for the answer, so they are testable without a window.

#include <functional>
#include <string>

namespace engine {

// The sandbox purchase sheet: the product and its price, with Buy, Pending and Cancel.
struct PurchaseSheet {
    std::string productId;
    std::string title;
    std::string price;
};
enum class PurchaseSheetChoice { Buy, Pending, Cancel };

// A full-window test ad with a countdown and a close button; closing early gives no reward.
struct TestAd {
    std::string network;
    std::string placement;
    double seconds = 5;
    bool rewarded = true;
};

// The runtime notification permission dialog.
struct PermissionDialog {
    std::string permission;
    // The device's language code ("ko", "zh-hant", ...): the dialog is the system's own.
    std::string language;
};

// The native update dialog: a forced one has no "next time" choice.
struct UpdateDialog {
    bool forced = false;
    std::string title;
    std::string message;
    std::string confirm;
    std::string nextTime;
};
enum class UpdateDialogChoice { Confirm, NextTime };

// The audio ad's icon, drawn over the game while its ad plays.
struct AudioIcon {
    std::string placement;
    int position = 0; // AudioIconPosition
    int offsetX = 0;
    int offsetY = 0;
    int size = 0;
};

class IPlatformPresenter {
public:
    virtual ~IPlatformPresenter() = default;

    // Each sheet answers exactly once, on a later frame, through its callback.
    virtual void ShowPurchaseSheet(const PurchaseSheet& sheet,
                                   std::function<void(PurchaseSheetChoice)> answer) = 0;
    virtual void ShowTestAd(const TestAd& ad, std::function<void(bool watchedToEnd)> answer) = 0;
    virtual void ShowPermissionDialog(const PermissionDialog& dialog,
                                      std::function<void(bool granted)> answer) = 0;
    virtual void ShowUpdateDialog(const UpdateDialog& dialog,
                                  std::function<void(UpdateDialogChoice)> answer) = 0;

    // The icon stays until hidden.
    virtual void ShowAudioIcon(const AudioIcon& icon) = 0;
    virtual void HideAudioIcon(const std::string& placement) = 0;
};

} // namespace engine
