#pragma once
// The device of a desktop: the region and language from the locale (or the command line), the
// machine's names, ids kept in device.json, links opened with xdg-open without a shell, and a
// relaunch that the app performs once the engine is down.

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/IDevice.h"
#include "engine/platform/KeptIds.h"
#include "engine/platform/ServiceQueue.h"
#include "engine/platform/ServiceSettings.h"

namespace engine {

class LocalDevice : public IDevice {
public:
    struct Options {
        std::filesystem::path idsFile; // device.json; empty keeps the ids in memory
        std::string region;            // --region; empty: from the locale
        std::string language;          // empty: from the locale
        std::string appVersion = "0.1.0";
        std::string appIdentifier = "com.quillory.game";
        // Starts the link handler; by default xdg-open, without a shell.
        std::function<bool(const std::string& url)> launcher;
    };
    LocalDevice(Options options, std::shared_ptr<IPlatformPresenter> presenter);

    void SetSettings(DeviceSettings settings) { settings_ = settings; }
    // Every link opened this run, in order (the dump's "device").
    const std::vector<std::string>& openedLinks() const { return openedLinks_; }

    std::string RegionCode() const override { return region_; }
    std::string LanguageCode() const override { return language_; }
    std::string SystemLanguage() const override;
    std::string DeviceModel() const override;
    std::string DeviceName() const override;
    std::string OperatingSystem() const override;
    std::string PlatformName() const override { return "LinuxPlayer"; }
    std::string AppVersion() const override { return options_.appVersion; }
    std::string AppIdentifier() const override { return options_.appIdentifier; }
    std::string UniqueDeviceId() const override;
    void RequestAdvertisingId(std::function<void(std::string, bool)> answer) override;
    void RequestAppSetId(std::function<void(std::string)> answer) override;
    bool OpenUrl(const std::string& url) override;
    void Relaunch() override;
    void ShowUpdateDialog(const UpdateDialog& dialog,
                          std::function<void(UpdateDialogChoice)> answer) override;
    void Vibrate(HapticKind kind) override;

    void SetPresenter(std::shared_ptr<IPlatformPresenter> presenter) {
        presenter_ = std::move(presenter);
    }
    int hapticCount(HapticKind kind) const { return haptics_[static_cast<size_t>(kind)]; }
    int hapticCount() const;
    bool relaunchRequested() const { return relaunchRequested_; }

    // Whether a link has an allowed scheme and nothing that could be read as an option.
    static bool IsAllowedLink(const std::string& url);
    // Region and language of a locale text such as "ko_KR.UTF-8".
    static std::string RegionOfLocale(const std::string& locale);
    static std::string LanguageOfLocale(const std::string& locale);
    // Replaces this process by a new run of the game with the same command line; returns only
    // when that failed. The app calls it after the engine is down.
    static void ExecSelf(const std::vector<std::string>& arguments);
    // The process's locale text (LC_ALL, LC_MESSAGES, then LANG), or "".
    static std::string Locale();

private:
    Options options_;
    std::shared_ptr<IPlatformPresenter> presenter_;
    std::string region_;
    std::string language_;
    mutable KeptIds ids_;
    std::array<int, 4> haptics_{};
    bool relaunchRequested_ = false;
    DeviceSettings settings_;
    std::vector<std::string> openedLinks_;
    Subscription report_;
    ServiceQueue queue_{"LocalDevice"};
};

} // namespace engine
