#pragma once
// Local notifications: the runtime permission, channels, and notifications scheduled at a
// local time and cancelled by id.

#include <functional>
#include <optional>
#include <string>

#include "engine/platform/NotificationTypes.h"

namespace engine {

class INotifications {
public:
    virtual ~INotifications() = default;

    // The platform's API level; the runtime permission exists from level 33.
    virtual int ApiLevel() const = 0;
    // The runtime permission: asking shows the dialog, once; the answer comes later and is
    // kept, so later asks answer at once (on a later frame) with the kept answer.
    virtual NotificationPermission Permission() const = 0;
    virtual void RequestPermission(std::function<void(bool granted)> answer) = 0;

    // Channels stay registered.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual std::optional<NotificationChannel> GetChannel(const std::string& id) const = 0;

    // Schedules a notification on a registered channel; returns its id, or -1 when refused
    // (no permission, unknown channel).
    virtual int SendNotification(const LocalNotification& notification,
                                 const std::string& channelId) = 0;
    virtual NotificationStatus CheckScheduledNotificationStatus(int id) const = 0;
    virtual void CancelNotification(int id) = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void CancelAllDisplayed() = 0;
};

} // namespace engine
