#pragma once
// The device and native calls: where and in which language the player is, what the device is,
// the advertising ids, opening links, relaunching, the native update dialog and haptics.

#include <functional>
#include <string>

#include "engine/platform/IPlatformPresenter.h"

namespace engine {

enum class HapticKind { Light, Medium, Heavy, Selection };

class IDevice {
public:
    virtual ~IDevice() = default;

    // ISO 3166 region of the device's settings ("KR"), and the system language as an ISO 639
    // code ("ko") and as a name ("Korean").
    virtual std::string RegionCode() const = 0;
    virtual std::string LanguageCode() const = 0;
    virtual std::string SystemLanguage() const = 0;

    // What the device is, for support mails and backend records.
    virtual std::string DeviceModel() const = 0;
    virtual std::string DeviceName() const = 0;
    virtual std::string OperatingSystem() const = 0;
    virtual std::string PlatformName() const = 0;
    virtual std::string AppVersion() const = 0;
    virtual std::string AppIdentifier() const = 0;
    virtual std::string UniqueDeviceId() const = 0;

    // The advertising and app-set ids, made once and kept; answered later.
    virtual void
    RequestAdvertisingId(std::function<void(std::string id, bool limitTracking)> answer) = 0;
    virtual void RequestAppSetId(std::function<void(std::string id)> answer) = 0;

    // Opens an http, https or mailto link in the desktop's handler; false when refused.
    virtual bool OpenUrl(const std::string& url) = 0;
    // Ends this run and starts the game again, the player's store saved first.
    virtual void Relaunch() = 0;
    // The native update dialog, shown in the window.
    virtual void ShowUpdateDialog(const UpdateDialog& dialog,
                                  std::function<void(UpdateDialogChoice)> answer) = 0;
    // Haptics are counted; a desktop stays silent.
    virtual void Vibrate(HapticKind kind) = 0;
};

} // namespace engine
