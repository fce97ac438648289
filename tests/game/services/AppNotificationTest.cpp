/*
 * Checks reminders pushed through AppNotification against a permission answer that each test
 * picks. The fixture loads a small string table and installs a presenter, and Initialize runs the
 * start-up task with the chosen answer before a push is made. The tests then count what the
 * platform's notification service has scheduled and look up a reminder's id in PlayerPrefs.
 */
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/platform/AutoPresenter.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/task/Task.h"
#include "game/services/AppNotification.h"
#include "tests/game/PlatformRunTest.h"

using game::AppNotification;
using ServicesTest = game_test::PlatformRunTest;

namespace {

struct AppNotificationTest : ServicesTest {
    std::shared_ptr<engine::AutoPresenter> presenter = std::make_shared<engine::AutoPresenter>();

    void SetUp() override {
        auto folder = dir.path / "strings";
        std::filesystem::create_directories(folder);
        // The stream is a temporary, so the file is closed and complete before LoadFolder reads
        // it. One text has a bar and the other has none, so both shapes get pushed.
        std::ofstream(folder / "General.json") << R"({
            "ingame_battery_charge": {"en": "{0} is charged|Your {0} is full again"},
            "no_bar": {"en": "Just a title for {0}"}})";
        engine::Localization::Get().LoadFolder(folder);
        platform().SetPresenter(presenter);
    }
    void TearDown() override { platform().SetPresenter(nullptr); }
    void Initialize(bool grant) {
        // The answer is set before the task starts, since the request may be answered within the
        // three frames stepped below.
        presenter->grantPermission = grant;
        auto init = AppNotification::Current().Initialize();
        init.Start();
        Step(3);
    }
    engine::LocalNotifications& notifications() { return platform().notifications(); }
};

} // namespace

TEST_F(AppNotificationTest, WithoutThePermissionNothingIsScheduled) {
    Initialize(false);
    // Capturing starts after Initialize, so the message found below comes from OnPush.
    engine::LogCapture log;
    AppNotification::OnPush("ingame_battery_charge", "Battery", 600);
    EXPECT_FALSE(AppNotification::isNotificationPermissionGranted());
    EXPECT_TRUE(
        log.Contains("Notification permission not granted. Cannot send push notification."));
    EXPECT_EQ(notifications().scheduledCount(), 0u);
    AppNotification::ClearAllNotification();
}

TEST_F(AppNotificationTest, OneReminderPerKeyUntilCleared) {
    Initialize(true);
    ASSERT_TRUE(AppNotification::isNotificationPermissionGranted());
    std::vector<engine::LocalNotification> delivered;
    auto sub = notifications().onDelivered.Subscribe(
        [&](engine::LocalNotification n) { delivered.push_back(n); });

    AppNotification::OnPush("ingame_battery_charge", "Battery", 600);
    AppNotification::OnPush("ingame_battery_charge", "Battery", 3 * 3600 + 5);
    AppNotification::OnPush("no_bar", "Energy", 60);
    EXPECT_EQ(notifications().scheduledCount(), 2u) << "the same key replaces its reminder";
    const std::string key = "Register_Charge_Push_Battery";
    // The fallback of -1 shows whether an id was stored under the prefix joined to the pushed
    // name.
    const int id = engine::PlayerPrefs::GetInt(key, -1);
    ASSERT_NE(id, -1);
    EXPECT_EQ(notifications().CheckScheduledNotificationStatus(id),
              engine::NotificationStatus::Scheduled);

    AppNotification::ClearNotifications(key);
    EXPECT_EQ(notifications().CheckScheduledNotificationStatus(id),
              engine::NotificationStatus::Unknown);
    // Clearing a name that was never pushed leaves the Energy reminder alone: two scheduled, less
    // Battery's, is one.
    AppNotification::ClearNotifications("Register_Charge_Push_Nothing");
    EXPECT_EQ(notifications().scheduledCount(), 1u);
    AppNotification::ClearAllNotification();
    EXPECT_EQ(notifications().scheduledCount(), 0u);
}
