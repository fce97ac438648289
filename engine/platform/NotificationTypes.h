#pragma once
// What local notifications deal in: channels, notifications with a fire time, and the state of
// the runtime permission.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/time/DateTime.h"

namespace engine {

// A channel the notifications are posted on, with how they alert.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
    bool canBypassDnd = false;
    bool canShowBadge = true;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<int64_t> vibrationPattern;
    int lockScreenVisibility = 1; // public
    std::string group;
};

// One notification; it shows when the device's local time reaches fireTime.
struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::string group;
    DateTime fireTime;
    int number = 0;
    bool shouldAutoCancel = true;
    bool usesStopwatch = false;
};

enum class NotificationStatus { Unknown, Scheduled, Delivered };
enum class NotificationPermission { NotAsked, Granted, Denied };

} // namespace engine
