#pragma once
// The backend's cloud messages: the device's registration token and messages pushed while the
// game runs.

#include <map>
#include <optional>
#include <string>

#include "engine/event/Event.h"

namespace engine {

struct CloudNotification {
    std::string title;
    std::string body;
};

struct CloudMessage {
    std::string messageId;
    std::optional<CloudNotification> notification;
    std::map<std::string, std::string> data;
};

class ICloudMessaging {
public:
    virtual ~ICloudMessaging() = default;

    Event<std::string> onTokenReceived{"tokenReceived"};
    Event<CloudMessage> onMessageReceived{"messageReceived"};
};

} // namespace engine
