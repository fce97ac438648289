#pragma once
// Local notifications as the game uses them: the permission, charge and unlock reminders
// scheduled by a text id under a key (a new one replaces the key's earlier reminder), clearing,
// and the cloud-messaging hookup. Reminder ids are kept in the key-value store under their key.

#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"

namespace game {

class AppNotification {
public:
    static constexpr const char* kChargeKeyPrefix = "Register_Charge_Push_";
    static constexpr const char* kPlayTimeChannel = "PlayTime_Alarm";
    static constexpr const char* kMessageChannel = "Notification!";
    // The key-value store's key of the last pushed message's notification: a fixed key, so a
    // message's title never names a key of the store (the save record's among them).
    static constexpr const char* kPushedMessageKey = "Pushed_Message_Notification";

    explicit AppNotification(engine::Engine&) {}
    static AppNotification& Current();

    // Start-up: the permission check (the permission dialog's answer is not waited for; a later
    // grant takes effect when it comes), then the cloud-messaging hookup.
    engine::Task<> Initialize();
    void InitializeMessaging();
    static bool isNotificationPermissionGranted();

    // Reminders
    static void OnPush(const std::string& id, const std::string& itemName, int64_t seconds);
    static void ClearNotifications(const std::string& key);
    static void ClearAllNotification();

private:
    void Granted();
    void Schedule(const std::string& key, const std::string& title, const std::string& body,
                  int64_t seconds);
    void Show(const std::string& title, const std::string& body);

    bool granted_ = false;
    bool ready_ = false;
    engine::SubscriptionSet messaging_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace game
