/*
 * Two flags set by Granted steer the rest: granted_ lets messages and reminders through, and
 * ready_ lets clearing through. Initialize reaches Granted at once or from the permission dialog's
 * answer, and InitializeMessaging has to come after that, since it returns without subscribing
 * while granted_ is false. OnPush turns a text id into title and body, and Schedule sends them
 * under a key whose stored notification id lets ClearNotifications cancel the reminder later.
 * Pushed messages take their own path through Show and are due immediately.
 */
#include "game/services/AppNotification.h"

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/DeviceClock.h"
#include "game/data/GameRun.h"
#include "game/data/PlatformServices.h"
#include "game/ui/StringTables.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "AppNotification";

engine::INotifications& Notifications() {
    return PlatformServices::Instance().notifications();
}

engine::NotificationChannel Channel(const std::string& id, const std::string& name,
                                    const std::string& description) {
    engine::NotificationChannel channel;
    channel.id = id;
    channel.name = name;
    channel.description = description;
    channel.importance = 3;
    channel.canBypassDnd = true;
    channel.canShowBadge = true;
    channel.enableLights = true;
    channel.enableVibration = true;
    channel.vibrationPattern = {100, 200, 300};
    return channel;
}
} // namespace

AppNotification& AppNotification::Current() {
    return GameRun::Current().Get<AppNotification>();
}

bool AppNotification::isNotificationPermissionGranted() {
    return Current().granted_;
}

engine::Task<> AppNotification::Initialize() {
    auto& notifications = Notifications();
    if (notifications.Permission() == engine::NotificationPermission::Granted) {
        Granted();
        co_return;
    }
    // The answer can arrive after this object is gone, so the callback holds a weak reference to
    // alive_ and touches the object only while that still locks.
    std::weak_ptr<bool> alive = alive_;
    notifications.RequestPermission([this, alive](bool granted) {
        if (alive.lock() && granted) {
            Granted();
        }
    });
    co_return;
}

void AppNotification::Granted() {
    granted_ = true;
    // Channel setup and clearing run once per instance; a repeated grant only sets granted_ again.
    if (ready_) {
        return;
    }
    // Has to be set before ClearAllNotification below, which returns early while ready_ is false.
    // That call also removes scheduled reminders, so the ones still wanted must be scheduled after
    // the grant.
    ready_ = true;
    Notifications().RegisterChannel(
        Channel(kPlayTimeChannel, "Play Time Alarm", "Channel for Play Time notifications"));
    // Messages pushed while the game runs are shown on their own channel.
    Notifications().RegisterChannel(
        Channel(kMessageChannel, kMessageChannel, "Channel for pushed messages"));
    ClearAllNotification();
}

void AppNotification::InitializeMessaging() {
    if (!granted_) {
        Log::Info(kLog, "Notification permission not granted; cloud messaging not started");
        return;
    }
    auto& backend = PlatformServices::Instance().backend();
    std::weak_ptr<bool> alive = alive_;
    backend.CheckAndFixDependencies([this, alive, &backend](engine::DependencyStatus status) {
        if (!alive.lock()) {
            return;
        }
        if (status != engine::DependencyStatus::Available) {
            Log::Error(kLog, "cloud messaging unavailable: {}", engine::ToString(status));
            return;
        }
        auto& messaging = backend.messaging();
        // Logs only that a token arrived, not the token itself.
        messaging_ += messaging.onTokenReceived.Subscribe(
            [](std::string) { Log::Info(kLog, "a cloud-messaging registration token arrived"); });
        messaging_ += messaging.onMessageReceived.Subscribe([this](engine::CloudMessage message) {
            if (!message.notification) {
                Log::Warn(kLog, "a pushed message without a notification part was ignored");
                return;
            }
            if (!granted_) {
                Log::Info(kLog, "a pushed message cannot be shown without the permission");
                return;
            }
            // One non-empty text is enough: a message with a title and no body is still shown.
            if (message.notification->title.empty() && message.notification->body.empty()) {
                Log::Info(kLog, "Both notification title and body are empty");
                return;
            }
            Show(message.notification->title, message.notification->body);
        });
    });
}

void AppNotification::Show(const std::string& title, const std::string& body) {
    auto& notifications = Notifications();
    // Granted has registered this channel already, so this is a fallback for when it cannot be
    // found.
    if (!notifications.GetChannel(kMessageChannel)) {
        notifications.RegisterChannel(
            Channel(kMessageChannel, kMessageChannel, "Channel for pushed messages"));
    }
    engine::LocalNotification n;
    n.title = title;
    n.text = body;
    n.smallIcon = "icon_0";
    n.largeIcon = "icon_1";
    n.fireTime = engine::DeviceClock::Now();
    const int id = notifications.SendNotification(n, kMessageChannel);
    // Each message overwrites the id of the one before, so the store knows only the latest pushed
    // notification.
    engine::PlayerPrefs::SetInt(kPushedMessageKey, id);
    engine::PlayerPrefs::Save();
}

void AppNotification::OnPush(const std::string& id, const std::string& itemName, int64_t seconds) {
    auto& self = Current();
    if (!self.granted_) {
        Log::Info(kLog, "Notification permission not granted. Cannot send push notification.");
        return;
    }
    const std::string text = StringTables::Current().Get(id);
    // The first bar splits the text: for "Ready|Come back" it is at 5, giving the title "Ready"
    // and the body "Come back". Without a bar, substr(0, npos) takes the whole text as the title
    // and the body stays empty.
    const auto bar = text.find('|');
    if (bar == std::string::npos) {
        Log::Warn(kLog, "the text of {} has no \"|\" between title and body", id);
    }
    const engine::FormatArg args[] = {itemName};
    // The split comes before the item name is filled in, so a bar inside the name cannot move the
    // border between title and body.
    const std::string title = engine::Localization::FormatText(text.substr(0, bar), args);
    const std::string body = bar == std::string::npos
                                 ? std::string()
                                 : engine::Localization::FormatText(text.substr(bar + 1), args);
    // For an item named "energy" the key is Register_Charge_Push_energy. It serves as both the
    // channel id and the PlayerPrefs key, so reminders for the same item name replace each other.
    self.Schedule(kChargeKeyPrefix + itemName, title, body, seconds);
}

void AppNotification::Schedule(const std::string& key, const std::string& title,
                               const std::string& body, int64_t seconds) {
    auto& notifications = Notifications();
    // An existing channel means the key may already have a reminder. It is cancelled before the
    // new id is stored below, because that write overwrites the only record of the old id.
    if (notifications.GetChannel(key)) {
        ClearNotifications(key);
        Log::Info(kLog, "Exist Channel ID : {}", key);
    } else {
        notifications.RegisterChannel(Channel(key, key, "Channel for full charge notifications"));
        Log::Info(kLog, "New Channel ID : {}", key);
    }
    engine::LocalNotification n;
    n.title = title;
    n.text = body;
    n.smallIcon = "icon_0";
    n.largeIcon = "icon_1";
    n.group = "notification_group";
    n.fireTime = engine::DeviceClock::Now().AddSeconds(static_cast<double>(seconds));
    const int id = notifications.SendNotification(n, key);
    Log::Info(kLog, "Notification Time : {}", n.fireTime.ToString());
    engine::PlayerPrefs::SetInt(key, id);
    engine::PlayerPrefs::Save();
    Log::Info(kLog, "Register Notification - {}", key);
}

void AppNotification::ClearNotifications(const std::string& key) {
    if (!Current().ready_) {
        return;
    }
    // -1 stands for no stored id. The entry stays in the store after the cancel, so a second call
    // cancels the same id again.
    const int id = engine::PlayerPrefs::GetInt(key, -1);
    if (id != -1) {
        Notifications().CancelNotification(id);
    }
}

void AppNotification::ClearAllNotification() {
    if (!Current().ready_) {
        return;
    }
    Notifications().CancelAllDisplayed();
    Notifications().CancelAllScheduled();
}

} // namespace game
