/*
 * Checks how LocalNotifications asks for permission, keeps channels and schedules, and delivers
 * what falls due. A notification is accepted only after permission is granted and its channel
 * registered; it then waits until an engine step finds the device clock at or past its fire time.
 * The clock is set by hand, so time moves only when a test advances it. Permission, channels and
 * schedule live in PlayerPrefs, which lets a later object, or a restarted engine, carry on from
 * them. A last test covers the quoting of text for the desktop notifier.
 */
#include "PlatformFixture.h"

#include "engine/core/Log.h"
#include "engine/platform/AutoPresenter.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/ClockModule.h"
#include "engine/time/DeviceClock.h"

using namespace engine;
using namespace platform_test;

namespace {

struct NotificationsTest : PlatformTest {
    std::shared_ptr<AutoPresenter> presenter = std::make_shared<AutoPresenter>();
    // Obtained through the current engine, so it must not be used after Restart; the restart test
    // installs a new clock on the new engine instead.
    ManualClock* clock =
        &engine->Module<ClockModule>().UseManualClock(DateTime(2026, 5, 1, 9, 0, 0));

    std::unique_ptr<LocalNotifications> Make(NotificationSettings s = {}) {
        return std::make_unique<LocalNotifications>(s, presenter, false);
    }
    // The first check requires that the answer does not come inside the call. An empty result
    // after three steps means there was no answer at all.
    std::optional<bool> Ask(LocalNotifications& n) {
        std::optional<bool> granted;
        n.RequestPermission([&](bool g) { granted = g; });
        EXPECT_FALSE(granted);
        Step(3);
        return granted;
    }
    LocalNotification Charge(double seconds) {
        LocalNotification n;
        n.title = "Generator charged";
        n.text = "Your Bakery is full again";
        // The fire time is relative to the manual clock, so Charge(60) made at 9:00:00 falls due
        // at 9:01:00.
        n.fireTime = DeviceClock::Now().AddSeconds(seconds);
        return n;
    }
};

} // namespace

TEST_F(NotificationsTest, PermissionIsAskedOnceAndKept) {
    struct Case {
        NotificationSettings::Permission setting;
        bool dialogAnswer;
        bool granted;
        size_t dialogs;
    };
    using P = NotificationSettings::Permission;
    // Only Ask shows a dialog and follows its answer. Grant and Deny decide alone, so their
    // dialogAnswer is set to the opposite to show that it is ignored.
    const Case cases[] = {{P::Ask, true, true, 1},
                          {P::Ask, false, false, 1},
                          {P::Grant, false, true, 0},
                          {P::Deny, true, false, 0}};
    for (const auto& c : cases) {
        // The previous case left its answer in the preferences; without clearing them this case
        // would not begin as NotAsked.
        PlayerPrefs::DeleteAll();
        presenter = std::make_shared<AutoPresenter>();
        presenter->grantPermission = c.dialogAnswer;
        {
            auto n = Make({.permission = c.setting});
            EXPECT_EQ(n->Permission(), NotificationPermission::NotAsked);
            EXPECT_EQ(Ask(*n), c.granted);
            // Asking again repeats the kept answer, and the dialog count below stays at one or
            // zero.
            EXPECT_EQ(Ask(*n), c.granted);
            EXPECT_EQ(presenter->shown().size(), c.dialogs);
        }
        auto again = Make({.permission = c.setting});
        EXPECT_EQ(again->Permission(),
                  c.granted ? NotificationPermission::Granted : NotificationPermission::Denied);
    }
}

TEST_F(NotificationsTest, ScheduledNotificationFallsDueByTheDeviceClock) {
    auto n = Make({.permission = NotificationSettings::Permission::Grant});
    // -1 means the notification was not accepted; a real id is above zero.
    EXPECT_EQ(n->SendNotification(Charge(60), "Register_Charge_Push_Bakery"), -1)
        << "before the permission";
    ASSERT_EQ(Ask(*n), true);
    EXPECT_EQ(n->SendNotification(Charge(60), "Register_Charge_Push_Bakery"), -1)
        << "unknown channel";
    n->RegisterChannel(
        {.id = "Register_Charge_Push_Bakery", .name = "Register_Charge_Push_Bakery"});
    int id = n->SendNotification(Charge(3600), "Register_Charge_Push_Bakery");
    int cancelled = n->SendNotification(Charge(60), "Register_Charge_Push_Bakery");
    ASSERT_GT(id, 0);
    EXPECT_NE(id, cancelled);
    n->CancelNotification(cancelled);

    std::vector<std::string> delivered;
    // The subscription must stay in scope for the whole test, since delivery is seen only through
    // it.
    Subscription sub =
        n->onDelivered.Subscribe([&](const LocalNotification& x) { delivered.push_back(x.title); });
    LogCapture log;
    // 3599 seconds is one short of the fire time, so the status is still Scheduled; the next
    // second reaches 3600 exactly and delivers. The cancelled notification was due at 60 seconds
    // and must not appear in the list.
    clock->AdvanceSeconds(3599);
    Step();
    EXPECT_EQ(n->CheckScheduledNotificationStatus(id), NotificationStatus::Scheduled);
    clock->AdvanceSeconds(1);
    Step();
    EXPECT_EQ(delivered, std::vector<std::string>{"Generator charged"});
    EXPECT_TRUE(log.Contains("Your Bakery is full again"));
    EXPECT_EQ(n->CheckScheduledNotificationStatus(id), NotificationStatus::Delivered);
    EXPECT_EQ(n->CheckScheduledNotificationStatus(cancelled), NotificationStatus::Unknown);
}

TEST_F(NotificationsTest, ScheduleIsKeptInTheKeyValueStoreAcrossRuns) {
    {
        // The object is destroyed at the end of this scope, before the engine it works with is
        // replaced.
        auto n = Make({.permission = NotificationSettings::Permission::Grant});
        Ask(*n);
        n->RegisterChannel({.id = "PlayTime_Alarm", .name = "Play Time Alarm"});
        n->SendNotification(Charge(120), "PlayTime_Alarm");
        n->SendNotification(Charge(240), "PlayTime_Alarm");
    }
    presenter.reset();
    Restart();
    presenter = std::make_shared<AutoPresenter>();
    // The schedule was made at 9:00 for 9:02 and 9:04. Starting at 9:03 leaves the first overdue
    // and the second pending, so the count goes from 2 to 1 at the first step.
    engine->Module<ClockModule>().UseManualClock(DateTime(2026, 5, 1, 9, 3, 0));
    // Default settings are used on purpose for the check: Granted has to come from the store, not
    // from a Grant setting.
    auto n = Make();
    EXPECT_EQ(n->Permission(), NotificationPermission::Granted);
    ASSERT_TRUE(n->GetChannel("PlayTime_Alarm"));
    EXPECT_EQ(n->GetChannel("PlayTime_Alarm")->name, "Play Time Alarm");
    EXPECT_EQ(n->scheduledCount(), 2u);
    Step();
    EXPECT_EQ(n->scheduledCount(), 1u) << "the one due while the game was closed shows at start";
    n->CancelAllScheduled();
    EXPECT_EQ(n->scheduledCount(), 0u);

    // Unreadable stored text costs one log line and starts from an empty state instead of failing
    // the construction.
    PlayerPrefs::SetString(LocalNotifications::kPrefsKey, "{broken");
    LogCapture log;
    auto broken = Make();
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(broken->Permission(), NotificationPermission::NotAsked);
}

TEST(DesktopNotifierTest, TextsAreQuotedAsPlainStrings) {
    EXPECT_EQ(DesktopNotifier::Quoted("Bakery"), "'Bakery'");
    // An apostrophe and a backslash each gain a backslash in front, and the newline becomes a
    // space, so the text stays one quoted string on one line.
    EXPECT_EQ(DesktopNotifier::Quoted("it's \\ done\n"), "'it\\'s \\\\ done '");
}
