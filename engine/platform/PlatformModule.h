#pragma once
// The running engine's outside services, each behind its interface with its local
// implementation, set by services.json in the data directory. Created on first use; the app
// configures it first with what the command line says.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/IPlatformPresenter.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/LocalAudioAds.h"
#include "engine/platform/LocalBackend.h"
#include "engine/platform/LocalDevice.h"
#include "engine/platform/LocalGameService.h"
#include "engine/platform/LocalMediationAds.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/LocalStore.h"
#include "engine/platform/ServiceSettings.h"

namespace engine {

class PlatformModule : public EngineModule {
public:
    struct Options {
        std::string region;   // --region; empty: from the locale
        std::string language; // empty: from the locale
        std::string appVersion = "0.1.0";
        bool desktopNotifications = true;
        // Starts the link handler; empty: xdg-open.
        std::function<bool(const std::string& url)> launcher;
    };

    explicit PlatformModule(Engine& engine);
    ~PlatformModule() override;

    // Takes effect for the services made after it; call it before the first service is used.
    void Configure(Options options);
    const ServiceSettings& settings() const { return settings_; }
    // New behaviour for every service, made or not.
    void SetSettings(const ServiceSettings& settings);
    // The sheets of the services go to this presenter: drawn in the window by default; tests may
    // put an AutoPresenter in its place. Null brings the window back.
    void SetPresenter(std::shared_ptr<IPlatformPresenter> presenter);
    const std::shared_ptr<IPlatformPresenter>& presenter() const { return presenter_; }

    // The services, made on first use.
    LocalStore& store();
    LocalMediationAds& mediationAds();
    LocalAdNetwork& adNetwork();
    LocalAudioAds& audioAds();
    LocalGameService& gameService();
    LocalBackend& backend();
    LocalNotifications& notifications();
    LocalDevice& device();

    // The service files in the data directory (empty paths without one).
    std::filesystem::path FileOf(const char* name) const;

private:
    Engine& engine_;
    Options options_;
    ServiceSettings settings_;
    std::shared_ptr<IPlatformPresenter> presenter_;
    std::unique_ptr<LocalDevice> device_;
    std::unique_ptr<LocalBackend> backend_;
    std::unique_ptr<LocalGameService> gameService_;
    std::unique_ptr<LocalStore> store_;
    std::unique_ptr<LocalMediationAds> mediationAds_;
    std::unique_ptr<LocalAdNetwork> adNetwork_;
    std::unique_ptr<LocalAudioAds> audioAds_;
    std::unique_ptr<LocalNotifications> notifications_;
    Subscription signedIn_;
    Subscription pause_;
};

} // namespace engine
