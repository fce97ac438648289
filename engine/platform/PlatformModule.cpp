/*
 * Builds each service at its first request and keeps it, filling in its file path, settings and
 * presenter from the state held here. Services pull in one another: the store, mediation ads,
 * notifications and backend ask device() for region, language or id, and a sign-in at the game
 * service reaches the backend. New settings and presenters are stored for services still to be
 * made and also passed on to those that exist.
 */
#include "engine/platform/PlatformModule.h"

#include "engine/platform/WindowPresenter.h"

namespace engine {

// The load goes through FileOf, which needs engine_; that works because engine_ is declared before
// settings_ and so is set first.
PlatformModule::PlatformModule(Engine& engine)
    : engine_(engine), settings_(ServiceSettings::Load(FileOf("services.json"))),
      presenter_(std::make_shared<WindowPresenter>()) {
    // The audio-icon ad pauses with the application, as the phone's SDK is told to.
    pause_ = engine.onApplicationPause.Subscribe([this](bool paused) {
        // With no audio ad made yet the pause is dropped, rather than creating the service just to
        // tell it.
        if (audioAds_) {
            audioAds_->OnApplicationPause(paused);
        }
    });
}

// Members go in reverse order of declaration: the two subscriptions first, then the services their
// callbacks use, and the device last.
PlatformModule::~PlatformModule() = default;

std::filesystem::path PlatformModule::FileOf(const char* name) const {
    // Without a data directory the path stays empty instead of becoming a bare file name in the
    // working directory. LocalStore takes an empty path to mean memory only.
    return engine_.dataDir().empty() ? std::filesystem::path() : engine_.dataDir() / name;
}

void PlatformModule::Configure(Options options) {
    options_ = std::move(options);
}

void PlatformModule::SetSettings(const ServiceSettings& settings) {
    // This copy is what the getters below give to services made later. The checks use the pointers
    // and not the getters, which would create every service here.
    settings_ = settings;
    if (store_) {
        store_->SetSettings(settings.store);
    }
    if (mediationAds_) {
        mediationAds_->SetSettings(settings.ads);
    }
    if (adNetwork_) {
        adNetwork_->SetSettings(settings.ads);
    }
    if (audioAds_) {
        audioAds_->SetSettings(settings.ads);
    }
    if (gameService_) {
        gameService_->SetSettings(settings.gameService);
    }
    if (backend_) {
        backend_->SetSettings(settings.backend);
    }
    if (notifications_) {
        notifications_->SetSettings(settings.notifications);
    }
    if (device_) {
        device_->SetSettings(settings.device);
    }
}

void PlatformModule::SetPresenter(std::shared_ptr<IPlatformPresenter> presenter) {
    // presenter_ is never left null, so services can be given it without a check. The backend and
    // the game service take no presenter.
    presenter_ = presenter ? std::move(presenter) : std::make_shared<WindowPresenter>();
    if (store_) {
        store_->SetPresenter(presenter_);
    }
    if (mediationAds_) {
        mediationAds_->SetPresenter(presenter_);
    }
    if (adNetwork_) {
        adNetwork_->SetPresenter(presenter_);
    }
    if (audioAds_) {
        audioAds_->SetPresenter(presenter_);
    }
    if (notifications_) {
        notifications_->SetPresenter(presenter_);
    }
    if (device_) {
        device_->SetPresenter(presenter_);
    }
}

LocalDevice& PlatformModule::device() {
    if (!device_) {
        LocalDevice::Options o;
        o.idsFile = FileOf("device.json");
        o.region = options_.region;
        o.language = options_.language;
        o.appVersion = options_.appVersion;
        o.launcher = options_.launcher;
        device_ = std::make_unique<LocalDevice>(std::move(o), presenter_);
        // The constructor takes no settings, so they are passed on here, before any caller gets
        // the device.
        device_->SetSettings(settings_.device);
    }
    return *device_;
}

LocalStore& PlatformModule::store() {
    if (!store_) {
        LocalStore::Options o;
        o.ledgerFile = FileOf("store.json");
        o.prices = PriceList::Load(engine_.assetsDir() / "config" / "store-prices.json");
        // Asked of the device and not taken from options_, where an empty region or language means
        // the locale's. Both are fixed once the store is made.
        o.region = device().RegionCode();
        o.language = device().LanguageCode();
        store_ = std::make_unique<LocalStore>(std::move(o), settings_.store, presenter_);
    }
    return *store_;
}

LocalMediationAds& PlatformModule::mediationAds() {
    if (!mediationAds_) {
        mediationAds_ =
            std::make_unique<LocalMediationAds>(settings_.ads, presenter_, device().RegionCode());
    }
    return *mediationAds_;
}

LocalAdNetwork& PlatformModule::adNetwork() {
    if (!adNetwork_) {
        adNetwork_ = std::make_unique<LocalAdNetwork>(settings_.ads, presenter_);
    }
    return *adNetwork_;
}

LocalAudioAds& PlatformModule::audioAds() {
    if (!audioAds_) {
        audioAds_ = std::make_unique<LocalAudioAds>(settings_.ads, presenter_);
    }
    return *audioAds_;
}

LocalBackend& PlatformModule::backend() {
    if (!backend_) {
        backend_ = std::make_unique<LocalBackend>(engine_.dataDir(), settings_.backend);
        // The records this installation creates (the offer wall's) are its own.
        backend_->localDatabase().SetInstallation(device().UniqueDeviceId());
    }
    return *backend_;
}

LocalGameService& PlatformModule::gameService() {
    if (!gameService_) {
        gameService_ = std::make_unique<LocalGameService>(FileOf("cloud"), settings_.gameService);
        // The database knows the player by the id it signed in with.
        signedIn_ = gameService_->onSignedIn.Subscribe(
            [this](const std::string& id) { backend().localDatabase().ActAs(id); });
    }
    return *gameService_;
}

LocalNotifications& PlatformModule::notifications() {
    if (!notifications_) {
        notifications_ = std::make_unique<LocalNotifications>(settings_.notifications, presenter_,
                                                              options_.desktopNotifications,
                                                              device().LanguageCode());
    }
    return *notifications_;
}

} // namespace engine
