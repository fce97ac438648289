/*
 * Checks which clock answers DeviceClock's static calls: the one installed in the live engine's
 * ClockModule, or the system clock when there is no engine. A manual clock is installed through
 * the module and moved through the reference it returns.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/time/ClockModule.h"
#include "engine/time/DeviceClock.h"
#include "engine/time/SystemClock.h"

using namespace engine;

TEST(DeviceClockTest, ManualClockStandsStillUntilMoved) {
    Engine engine{EngineOptions{.seed = 1}};
    auto& clock = engine.Module<ClockModule>();
    EXPECT_EQ(clock.manualClock(), nullptr) << "the system clock runs by default";

    // The date passed in has no kind, yet Now() must report it as local time.
    ManualClock& manual = clock.UseManualClock(DateTime(2024, 5, 1, 23, 59, 0));
    EXPECT_EQ(clock.manualClock(), &manual);
    EXPECT_EQ(DeviceClock::Now(), DateTime(2024, 5, 1, 23, 59, 0));
    EXPECT_EQ(DeviceClock::Now().Kind(), DateTimeKind::Local);
    engine.Step(1.0 / 60);
    EXPECT_EQ(DeviceClock::Now(), DateTime(2024, 5, 1, 23, 59, 0)) << "frames do not move it";

    // 23:59:00 plus 90 seconds passes midnight to 00:00:30, so Today() moves to the next date as
    // well.
    manual.AdvanceSeconds(90);
    EXPECT_EQ(DeviceClock::Now(), DateTime(2024, 5, 2, 0, 0, 30));
    EXPECT_EQ(DeviceClock::Today(), DateTime(2024, 5, 2));
    EXPECT_EQ(DeviceClock::UtcNow(), DeviceClock::Now().ToUniversalTime());
    manual.Advance(-TimeSpan::FromDays(1));
    EXPECT_EQ(DeviceClock::Now(), DateTime(2024, 5, 1, 0, 0, 30)) << "it can be turned back";
    manual.Set(DateTime(2030, 1, 1));
    EXPECT_EQ(DeviceClock::Today(), DateTime(2030, 1, 1));

    // Null brings the system clock back; manual is not used after this point.
    clock.SetClock(nullptr);
    EXPECT_EQ(clock.manualClock(), nullptr);
    EXPECT_GT(DeviceClock::Now(), DateTime(2024, 1, 1)) << "back on the system clock";
}

TEST(DeviceClockTest, WithoutAnEngineTheSystemClockAnswers) {
    // The system time is read first so that the device time cannot be earlier. The wide limit of
    // 60 seconds leaves room for a slow machine.
    DateTime system = SystemClock().UtcNow();
    DateTime device = DeviceClock::UtcNow();
    EXPECT_EQ(device.Kind(), DateTimeKind::Utc);
    EXPECT_GE(device, system);
    EXPECT_LT(device - system, TimeSpan::FromSeconds(60));
}
