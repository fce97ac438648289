#pragma once
// Local notifications of a desktop. The permission answer, the channels and the schedule are
// kept in the key-value store; a notification that falls due is logged and shown through the
// desktop's notification service when one runs.

#include <memory>
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/platform/DesktopNotifier.h"
#include "engine/platform/INotifications.h"
#include "engine/platform/IPlatformPresenter.h"
#include "engine/platform/ServiceQueue.h"
#include "engine/platform/ServiceSettings.h"

namespace engine {

class LocalNotifications : public INotifications {
public:
    // The key-value store key that holds the state.
    static constexpr const char* kPrefsKey = "platform.notifications";

    // deviceLanguage: the language the system's permission dialog speaks.
    LocalNotifications(NotificationSettings settings, std::shared_ptr<IPlatformPresenter> presenter,
                       bool desktop = true, std::string deviceLanguage = "en");

    int ApiLevel() const override { return 33; }
    NotificationPermission Permission() const override { return permission_; }
    void RequestPermission(std::function<void(bool granted)> answer) override;
    void RegisterChannel(const NotificationChannel& channel) override;
    std::optional<NotificationChannel> GetChannel(const std::string& id) const override;
    int SendNotification(const LocalNotification& notification,
                         const std::string& channelId) override;
    NotificationStatus CheckScheduledNotificationStatus(int id) const override;
    void CancelNotification(int id) override;
    void CancelAllScheduled() override;
    void CancelAllDisplayed() override;

    void SetSettings(NotificationSettings settings) { settings_ = settings; }
    void SetPresenter(std::shared_ptr<IPlatformPresenter> presenter) {
        presenter_ = std::move(presenter);
    }
    // Raised when a notification falls due, after it was logged.
    Event<LocalNotification> onDelivered{"notificationDelivered"};
    size_t scheduledCount() const { return scheduled_.size(); }

private:
    struct Scheduled {
        int id;
        std::string channel;
        LocalNotification notification;
    };
    void CheckDue();
    void Load();
    void Keep() const;

    NotificationSettings settings_;
    std::shared_ptr<IPlatformPresenter> presenter_;
    std::string deviceLanguage_;
    NotificationPermission permission_ = NotificationPermission::NotAsked;
    bool asking_ = false;
    std::vector<std::function<void(bool)>> waiting_;
    std::vector<NotificationChannel> channels_;
    std::vector<Scheduled> scheduled_;
    std::vector<int> displayed_;
    int nextId_ = 1;
    std::unique_ptr<DesktopNotifier> desktop_;
    ServiceQueue queue_{"LocalNotifications"};
    Subscription hook_;
};

} // namespace engine
